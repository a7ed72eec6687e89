/*
 * Runs the withdrawal screen and the payout account form, and ties both to the server's answers.
 * Opening the screen or choosing a kind sends WITHDRAW_INFO; the answer fills the balances and the
 * account card, and enables the withdraw button only if an account is saved. screenName holds the
 * chosen kind and goes with each refresh and withdrawal. The form sends the typed fields, and once
 * its save is answered it closes and has the withdrawal screen ask again. The two reach each other
 * through their Inst pointers, which are set in Awake and checked before use.
 */
#include "lobby/withdraw/withdraw.h"

#include "lobby/lobby_screen.h"
#include "lobby/sound/sound_manager.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/services.h"
#include "session/overlays.h"
#include "session/socket_event_manager.h"
#include "session/socket_handler.h"
#include "session/state.h"
#include "ui/labels.h"
#include "ui/popup.h"
#include "ui/text_field.h"

Withdraw* Withdraw::Inst = nullptr;
AddBank* AddBank::Inst = nullptr;

namespace {

// Stands in both account lines when nothing is saved. The layout spells the same words for the
// first look, so change them together.
constexpr const char* kNothing = "Nothing at all";

void Show(tv::Node* n, bool on) {
    if (n) n->SetActive(on);
}

// Sets the state and the look together, so a button that cannot be pressed is never drawn at full
// strength.
void Interactable(tv::Node* button, bool on) {
    if (!button) return;
    button->Btn().interactable = on;
    // A disabled button looks it.
    button->alpha = on ? 1.f : 0.45f;
}

int Language() { return tv::PrefStore().GetInt(prefkey::LNG, 0); }

}  // namespace

// ---- withdrawal -----------------------------------------------------------------------------

Withdraw::~Withdraw() {
    // Clears the pointer only if it still names this object, so destroying an old screen after a
    // new one has awoken leaves the new one reachable.
    if (Inst == this) Inst = nullptr;
}

void Withdraw::Awake() { Inst = this; }

// Each opening starts on the bank kind, whatever was chosen last time: screenName, the marker and
// the request all go back to it.
void Withdraw::OPEN_Withdraw() {
    lobby::Click();
    screenName = "bank";
    labels::SetScreenLabels("Withdraw", node, Language());
    ui::Open(node);
    if (GreenSelection && IMG_Bank) GreenSelection->position = IMG_Bank->position;
    lobby::Send(lobby::Requests().WITHDRAW_INFO("bank"));
}

void Withdraw::CLOSE_Withdraw() {
    lobby::Click();
    ui::Close(node);
}

// The card is emptied and the withdraw button disabled before the request goes out, so the account
// of the kind just left does not stay on show while the answer is on its way.
void Withdraw::ChooseKind(const std::string& kind, tv::Node* tab) {
    lobby::Click();
    NoAccount(kind);
    screenName = kind;
    lobby::Send(lobby::Requests().WITHDRAW_INFO(kind));
    if (GreenSelection && tab) GreenSelection->SetWorldPosition(tab->WorldPosition());
}

void Withdraw::OPEN_BANK() { ChooseKind("bank", IMG_Bank); }
void Withdraw::OPEN_UPI() { ChooseKind("upi", IMG_Upi); }

// The state without a saved account: no withdrawal, no edit button, and the add button of the
// given kind. Anything but "bank" counts as UPI.
void Withdraw::NoAccount(const std::string& kind) {
    lobby::SetText(TxtAccounterName_Text, kNothing);
    lobby::SetText(Txt_AccountDetails_Text, kNothing);
    Interactable(Button_Withdraw, false);
    Show(Plus_Bank_BTN, kind == "bank");
    Show(Plus_Upi_BTN, kind != "bank");
    Show(EDIT_Bank_BTN, false);
    Show(EDIT_Upi_BTN, false);
}

// Each balance is replaced only if its field could be read; otherwise the old figure stays. The
// type in the answer then picks the account to look for, and a saved one returns early from its
// branch.
void Withdraw::SET_WITHDRAW_INFO(const Json& data) {
    // Balances are money: read as doubles and shown to the paisa.
    if (auto chips = jv::Money(data, "chips", "WITHDRAW_INFO")) lobby::SetText(TxtTotalBalance, jv::FormatN2(*chips));
    if (auto w = jv::Money(data, "withdrawable_chips", "WITHDRAW_INFO"))
        lobby::SetText(TxtWithdrawBalance, jv::FormatN2(*w));
    const std::string type = jv::StrOr(data, "type");
    if (type == "bank") {
        // A missing bank_info becomes an empty object, so its account number reads as empty and
        // the code falls through to NoAccount, just as for a player who never saved one.
        const Json bank = jv::Obj(data, "bank_info", "WITHDRAW_INFO").value_or(Json::object());
        const std::string account = jv::StrOr(bank, "account_no");
        if (!account.empty()) {
            Interactable(Button_Withdraw, true);
            Show(Plus_Bank_BTN, false);
            Show(Plus_Upi_BTN, false);
            Show(EDIT_Upi_BTN, false);
            Show(EDIT_Bank_BTN, true);
            lobby::SetText(TxtAccounterName_Text, jv::StrOr(bank, "bank_name"));
            lobby::SetText(Txt_AccountDetails_Text, account);
            return;
        }
    } else {
        const Json upi = jv::Obj(data, "upi_info", "WITHDRAW_INFO").value_or(Json::object());
        const std::string id = jv::StrOr(upi, "upi_id");
        if (!id.empty()) {
            Interactable(Button_Withdraw, true);
            Show(Plus_Bank_BTN, false);
            Show(Plus_Upi_BTN, false);
            Show(EDIT_Bank_BTN, false);
            Show(EDIT_Upi_BTN, true);
            lobby::SetText(Txt_AccountDetails_Text, id);
            // Only upi_id is read from a UPI account, so the name line gets a fixed word.
            lobby::SetText(TxtAccounterName_Text, "UPI");
            return;
        }
    }
    NoAccount(type == "bank" ? "bank" : "upi");
}

// Serves the refresh button and also AddBank::Saved, which calls it to bring a new account onto
// the card.
void Withdraw::UPDATE_DETAILS() {
    lobby::Click();
    lobby::Send(lobby::Requests().WITHDRAW_INFO(screenName));
}

void Withdraw::BTN_ADD_BANK() {
    lobby::Click();
    if (AddBank::Inst) AddBank::Inst->OPEN_ADD_ACCOUNY("b");
}

void Withdraw::BTN_ADD_UPI() {
    lobby::Click();
    if (AddBank::Inst) AddBank::Inst->OPEN_ADD_ACCOUNY("u");
}

void Withdraw::BTN_Withdraw() {
    lobby::Click();
    // Only an empty field or a single space is stopped here. Other entries go to the server as
    // text, with the kind they are to be paid to.
    const std::string amount = ui::FieldText(Input_Amount);
    if (amount.empty() || amount == " ") {
        lobby::Toast("AMOUNT ERROR", "Please enter proper withdrawal amount.!");
        return;
    }
    lobby::Send(lobby::Requests().WITHDRAW_PLACE(screenName, amount));
}

void Withdraw::WITHDRAW_PLACE(const Json& data) {
    CLOSE_Withdraw();
    lobby::Toast("WITHDRAW PLACE", jv::Str(data, "msg", "WITHDRAW_PLACE").value_or(""));
}

// ---- the account form -----------------------------------------------------------------------

AddBank::~AddBank() {
    if (Inst == this) Inst = nullptr;
}

void AddBank::Awake() { Inst = this; }

// "b" shows the bank fields; any other value shows the UPI fields. Both boxes are set each time,
// since the form keeps the state of its last opening.
void AddBank::OPEN_ADD_ACCOUNY(const std::string& Bank_upi) {
    lobby::Click();
    labels::SetScreenLabels("AddBank", node, Language());
    ui::Open(node);
    const bool bank = Bank_upi == "b";
    if (BankBox_OBJ) bank ? BankBox_OBJ->Show() : BankBox_OBJ->Hide();
    if (UPIBox_OBJ) bank ? UPIBox_OBJ->Hide() : UPIBox_OBJ->Show();
}

void AddBank::CLOSE_ADD_ACCOUNT() {
    lobby::Click();
    ui::Close(node, 0.3f);
}

void AddBank::BTN_SAVE_BANK() {
    lobby::Click();
    // The request takes the holder's name second and the IFSC code third, which is not the order
    // of the fields on the form.
    lobby::Send(lobby::Requests().BANK_ADD(ui::FieldText(Input_Account_NO), ui::FieldText(Input_BankUser_Name),
                                           ui::FieldText(Input_IFSC), ui::FieldText(Input_BankName),
                                           ui::FieldText(Input_Email)));
}

void AddBank::BTN_SAVE_UPI() {
    lobby::Click();
    lobby::Send(lobby::Requests().UPI_ADD(ui::FieldText(Input_UpiUserName), ui::FieldText(Input_UPI),
                                          ui::FieldText(Input_Mobile)));
}

// header serves both as the toast's title and as the label for reading msg. Without a msg the
// toast has an empty text, and the form still closes and refreshes the card.
void AddBank::Saved(const std::string& header, const Json& data) {
    lobby::Toast(header, jv::Str(data, "msg", header).value_or(""));
    CLOSE_ADD_ACCOUNT();
    if (Withdraw::Inst) Withdraw::Inst->UPDATE_DETAILS();
}

// ---- module ---------------------------------------------------------------------------------

namespace lobby {

modules::Screen WithdrawModule() {
    modules::Screen s{"Withdraw", BuildWithdrawScreen, {}};
    s.routes = {
        {"WITHDRAW_INFO", modules::Call(&Withdraw::SET_WITHDRAW_INFO)},
        {"WITHDRAW_PLACE", modules::Call(&Withdraw::WITHDRAW_PLACE)},
    };
    return s;
}

modules::Screen AddBankModule() {
    modules::Screen s{"AddBank", BuildAddBankScreen, {}};
    // Saved needs a title besides the data, so each route gets its own small handler. header
    // points to a string literal, which outlives the handler. With no form alive the handler
    // returns false instead of true.
    auto saved = [](const char* header) -> modules::Handler {
        return [header](const Json& data) {
            if (!AddBank::Inst) return false;
            AddBank::Inst->Saved(header, data);
            return true;
        };
    };
    s.routes = {{"BANK_ADD", saved("ADD BANK")}, {"UPI_ADD", saved("ADD UPI")}};
    return s;
}

}  // namespace lobby
