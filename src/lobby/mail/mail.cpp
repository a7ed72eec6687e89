/*
 * Shows the inbox and the pop-up of a single mail. Opening the inbox or a folder requests a list,
 * and SET_MAIL_LIST refills the rows from the answer. Opening a row blanks the pop-up and requests
 * the mail's details, which SET_POPUP_DATA fills in. Popup_Claim_ID links the steps: it is set
 * when the pop-up opens, sent with a claim and used afterwards to find the row.
 */
#include "lobby/mail/mail.h"

#include "lobby/lobby_screen.h"
#include "platform/json/value.h"
#include "session/socket_event_manager.h"
#include "ui/labels.h"
#include "ui/popup.h"
#include "ui/scroll_list.h"

Mail* Mail::Inst = nullptr;

// ---- a row -----------------------------------------------------------------------

void PFB_MAIL::SET_DATA(const Json& m) {
    // Label passed to the JSON readers along with the key. Missing values fall back to empty text
    // or false, so an incomplete mail still gives a row.
    const char* where = "mail";
    Mail_ID = jv::Str(m, "_id", where).value_or("");
    lobby::SetText(TxtMessage, jv::Str(m, "title", where).value_or(""));
    lobby::SetText(TxtDateTime, jv::Str(m, "create_time", where).value_or(""));
    const bool bonus = jv::Bool(m, "is_bonus", where).value_or(false);
    if (BonusBox) BonusBox->SetActive(bonus);
    if (bonus) lobby::SetText(Txt_Bonus, jv::Str(m, "bonus", where).value_or(""));
    if (jv::Member(m, "is_readed") && jv::Bool(m, "is_readed", where).value_or(false)) MarkRead();
    // A bonus still to claim would go with the mail: no delete button while
    // the server says it is unclaimed.
    if (DeleteButton && bonus && jv::Member(m, "is_claim"))
        DeleteButton->SetActive(jv::Bool(m, "is_claim", where).value_or(true));
}

void PFB_MAIL::MarkRead() {
    // The list may contain null entries, for parts the row does not have.
    for (tv::Node* t : {TxtMessage, TxtDateTime, Txt_Bonus})
        if (t) t->Txt().color = kRead;
}

// The read state is held in the colour of the message text and nowhere else, so recolouring that
// text also changes the answer here.
bool PFB_MAIL::Read() const { return TxtMessage && TxtMessage->text && TxtMessage->text->color == kRead; }

void PFB_MAIL::OPEN_MAIL() {
    lobby::ShowBusy();
    // The pop-up is opened and blanked before the request goes out, so the answer cannot be wiped
    // by it. The row is marked read at once, without waiting for the server.
    if (Mail::Inst) Mail::Inst->OPEN_MAIL_POPUP(Mail_ID);
    MarkRead();
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->MAIL_INFO(Mail_ID));
}

void PFB_MAIL::DELETE_MAIL() {
    lobby::ShowBusy();
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->MAIL_REMOVE(Mail_ID));
    // Gone from the list at once; the next refresh shows what the server kept.
    node->Destroy();
}

// ---- the inbox -------------------------------------------------------------------

Mail::~Mail() {
    if (Inst == this) Inst = nullptr;
}

void Mail::Awake() { Inst = this; }

void Mail::OPEN_MAIL() {
    lobby::Click();
    ui::Open(node);
    const int lng = labels::PlayersLanguage();
    for (tv::Node* n : {node, OBJ_Mail_Popup}) labels::SetScreenLabels("Mail", n, lng);
    if (GreenSelection && IMG_SYSTEM) GreenSelection->position = IMG_SYSTEM->position;
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->MAIL_LISTS("system"));
}

void Mail::CLOSE_MAIL() {
    lobby::Click();
    ui::Close(node);
}

void Mail::Folder(const char* type, tv::Node* tab) {
    lobby::Click();
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->MAIL_LISTS(type));
    // Uses world positions, so the marker lands on the tab even if the two have different parents.
    if (GreenSelection && tab) GreenSelection->SetWorldPosition(tab->WorldPosition());
}

void Mail::OPEN_SYSTEM_MAIL() { Folder("system", IMG_SYSTEM); }
void Mail::OPEN_PERSIONAL_MAIL() { Folder("personal", IMG_PERSONAL); }
void Mail::OPEN_CHANNEL_MAIL() { Folder("Channel", IMG_CHANNEL); }

void Mail::SET_MAIL_LIST(const Json& data) {
    if (!DataParent) return;
    auto mails = jv::Arr(data, "mail_lists", "MAIL_LISTS");
    // An answer without a readable list refills with a null value, rather than keeping the rows of
    // the previous folder on purpose.
    DataParent->Refill(mails ? *mails : Json());
}

void Mail::OPEN_MAIL_POPUP(const std::string& id) {
    lobby::Click();
    Popup_Claim_ID = id;
    // Filled when the answer comes; until then it shows nothing stale.
    lobby::SetText(Txt_Popup_Header, "");
    lobby::SetText(Txt_Popup_FullMSG, "");
    lobby::SetText(Txt_Popup_Bonus, "");
    // Starts with the OK button, so nothing can be claimed before the details have arrived.
    ShowClaim(false);
    ui::Open(OBJ_Mail_Popup);
}

void Mail::SET_POPUP_DATA(const Json& data) {
    const char* where = "MAIL_INFO";
    lobby::SetText(Txt_Popup_Header, jv::Str(data, "title", where).value_or(""));
    lobby::SetText(Txt_Popup_FullMSG, jv::Str(data, "discription", where).value_or(""));
    // A missing is_claim counts as not yet claimed: is_bonus true without is_claim shows the claim
    // button, while is_bonus false shows OK whatever is_claim says.
    const bool claimable =
        jv::Bool(data, "is_bonus", where).value_or(false) && !jv::Bool(data, "is_claim", where).value_or(false);
    ShowClaim(claimable);
    lobby::SetText(Txt_Popup_Bonus, claimable ? jv::Str(data, "bonus", where).value_or("") : "");
}

void Mail::ShowClaim(bool claimable) {
    if (BTN_Mail_POPUP_CLAIM) BTN_Mail_POPUP_CLAIM->SetActive(claimable);
    // Switches the parent of the bonus text, so whatever surrounds the amount disappears with it.
    // Claim and OK are opposites: one of the two is active at a time.
    if (Txt_Popup_Bonus && Txt_Popup_Bonus->parent) Txt_Popup_Bonus->parent->SetActive(claimable);
    if (BTN_Mail_POPUP_OK) BTN_Mail_POPUP_OK->SetActive(!claimable);
}

void Mail::CLAIM_POPUP_MAIL() {
    lobby::Click();
    ui::Close(OBJ_Mail_Popup);
    // The id outlives the closed pop-up, because BONUS_CLAIMED needs it when the answer comes.
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->MAIL_BONUS_CLAIM(Popup_Claim_ID));
}

void Mail::CLOSE_MAIL_POPUP() {
    lobby::Click();
    ui::Close(OBJ_Mail_Popup);
}

void Mail::BONUS_CLAIMED(const Json& data) {
    lobby::Toast("BONUS CLAIM", jv::Str(data, "msg", "MAIL_BONUS_CLAIM").value_or(""));
    if (!DataParent) return;
    // Once the bonus is claimed, the delete button that SET_DATA hid comes back on the matching
    // row, without a new list from the server.
    for (tv::Node* row : DataParent->Rows())
        if (auto* m = row->GetBehaviour<PFB_MAIL>(); m && m->Mail_ID == Popup_Claim_ID && m->DeleteButton)
            m->DeleteButton->SetActive(true);
}
