/*
 * Runs the shop pop-up: it switches between the tabs, sends the requests for packs, support and
 * deposits, and fills the screen from the answers. Opening the shop leads to the Deposit tab,
 * whose request is answered in SET_DEPOSIT_DATA; that builds the pack rows, and the chosen row
 * writes the plan and the amounts back into Shop for BTN_ADD_CHIPS to send. Rows and tabs learn of
 * each other's taps through the static events defined here, so old rows must be unsubscribed
 * before new ones are built.
 */
#include "lobby/shop/shop.h"

#include "lobby/lobby_screen.h"
#include "lobby/shop/pfb_shop.h"
#include "lobby/sound/sound_manager.h"
#include "platform/device/device.h"
#include "platform/http/http.h"
#include "platform/json/value.h"
#include "platform/prefs/prefs.h"
#include "platform/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "session/overlays.h"
#include "session/socket_event_manager.h"
#include "session/socket_handler.h"
#include "session/state.h"
#include "ui/labels.h"
#include "ui/popup.h"
#include "ui/scroll_list.h"
#include "ui/text_field.h"

Shop* Shop::Inst = nullptr;
tv::Event<const std::string&> Comen_Event_Setup::_Shop_UPI;
tv::Event<int> Comen_Event_Setup::_Shop_PFB;

namespace {

constexpr const char* kDepositHint = "Please select the amount! कृपया राशि का चयन करें!";
// Shows or hides a node and accepts null, so ShowTab works even when a box has not been set.
void Show(tv::Node* n, bool on) {
    if (!n) return;
    if (on)
        n->Show();
    else
        n->Hide();
}

}  // namespace

// ---- hub ----------------------------------------------------------------------------------

void Comen_Event_Setup::Selected_Shop_UPI(const std::string& nameselected) {
    if (_Shop_UPI.HasSubscribers()) _Shop_UPI.Invoke(nameselected);
}

void Comen_Event_Setup::Selected_Shop_PFB(int index) {
    if (_Shop_PFB.HasSubscribers()) _Shop_PFB.Invoke(index);
}

// Drops every pack row's subscription at once, without waiting for each row to be disabled.
void Comen_Event_Setup::Clear_Shop_PFB() { _Shop_PFB.Clear(); }

// ---- screen -------------------------------------------------------------------------------

Shop::~Shop() {
    *alive_ = false;
    // Requests made in this shop's name are cancelled so that their answers do not reach a
    // destroyed object.
    tv::HttpClient().CancelOwner(this);
    // Inst is cleared only if it still points here; a newer shop that has taken it over stays
    // registered.
    if (Inst == this) Inst = nullptr;
}

void Shop::Awake() { Inst = this; }

void Shop::OPEN_SHOP() {
    lobby::Click();
    // What the last visit left behind is cleared first, and OPEN_DEPOSIT comes last because it
    // picks the tab and asks for fresh packs.
    lobby::SetText(Selected_SS_Path, "Select Image");
    lobby::SetText(Txt_Withdraw_Amount, "");
    FilePath.clear();
    lobby::SetText(TxtShop_Balanch, jv::FormatN2(GS::Inst ? GS::Inst->_userData.Chips : 0));
    labels::SetScreenLabels("Shop", node, tv::PrefStore().GetInt(prefkey::LNG, 0));
    ui::Open(node);
    OPEN_DEPOSIT();
}

void Shop::CLOSE_SHOP() {
    lobby::Click();
    ui::Close(node);
}

void Shop::ShowTab(tv::Node* box) {
    // The box passed in is matched by pointer, so showing one hides the other two.
    Show(Deposit_Box, box == Deposit_Box);
    Show(Support_Box, box == Support_Box);
    Show(ManualPayment_Box, box == ManualPayment_Box);
}

void Shop::OPEN_DEPOSIT() {
    lobby::Click();
    lobby::SetText(Header_Text_MSG, kDepositHint);
    ShowTab(Deposit_Box);
    // The picture shown and the picture sent are the same one: leaving the
    // manual payment lets go of the pick.
    lobby::SetText(Selected_SS_Path, "Select Image");
    FilePath.clear();
    // Local positions can be copied here because the marker and the button share a parent, and so
    // do the frame and the first method tab below.
    if (GreenSelection && Deposit_BTN) GreenSelection->position = Deposit_BTN->position;
    if (tv::Node* first = node->Find("BTN_UPI-11"); first && Select_Upi_header)
        Select_Upi_header->position = first->position;
    lobby::Send(lobby::Requests().DEPOSIT_LISTS(""));
}

void Shop::UPI_HEADER_CLICK(tv::Node* Upi_OBJ) {
    lobby::Click();
    if (!Upi_OBJ) return;
    if (Select_Upi_header) Select_Upi_header->SetWorldPosition(Upi_OBJ->WorldPosition());
    // The tab's first child is its label, and the label's text is sent as the method. The captions
    // are therefore request data, not just decoration.
    tv::Node* label = Upi_OBJ->children.empty() ? nullptr : Upi_OBJ->children.front().get();
    lobby::Send(lobby::Requests().DEPOSIT_LISTS(lobby::TextOf(label)));
}

void Shop::ClearRows() {
    // The subscriptions go before the rows do, so no event can reach a row that is being removed.
    // Both lists are emptied whichever answer arrives; the packs come back with the next deposit
    // request.
    Comen_Event_Setup::Clear_Shop_PFB();
    if (DataParent) DataParent->Clear();
    if (DataParent_SUPPORT) DataParent_SUPPORT->Clear();
}

void Shop::SET_DEPOSIT_DATA(const Json& data) {
    if (DataParent) DataParent->SetScrolling(false);
    // This must precede the Append calls below, since it would also unsubscribe rows that were
    // just built.
    ClearRows();
    const std::string code = jv::StrOr(data, "refferal_code");
    if (InputRefralCode) {
        ui::SetFieldText(InputRefralCode, code);
        // A code that came with the answer is shown but locked; the player can type one only when
        // the answer has none.
        if (InputRefralCode->input) InputRefralCode->input->interactable = code.empty();
    }
    if (auto store = jv::Obj(data, "store_details", "DEPOSIT_LISTS")) {
        selected_ID = jv::StrOr(*store, "_id");
        if (auto titles = jv::Arr(data, "titles", "DEPOSIT_LISTS")) {
            // The shorter of the two lists sets the limit. With five titles and four tabs the
            // first four are used and the surplus is logged; with two titles the other tabs keep
            // their text.
            for (size_t i = 0; i < titles->size() && i < LBL_UPI_LIST.size(); ++i)
                lobby::SetText(LBL_UPI_LIST[i], jv::Text((*titles)[i]));
            if (titles->size() > LBL_UPI_LIST.size())
                tv::log::Line("DEPOSIT_LISTS: " + std::to_string(titles->size()) + " methods, the shop has " +
                              std::to_string(LBL_UPI_LIST.size()) + " tabs");
        }
        if (auto stores = jv::Arr(*store, "stores", "DEPOSIT_LISTS"); stores && DataParent) {
            int i = 0;
            for (const Json& pack : *stores) {
                tv::Node* row = DataParent->Append(pack);
                // The row factory only builds an empty row, so the data and the index are given
                // here. Index 0 makes that row select itself. The count goes on even if a row
                // could not be made, so an index is still the pack's place in the answer.
                if (PFB_SHOP* p = row ? row->GetBehaviour<PFB_SHOP>() : nullptr) p->SET_DATA(pack, i);
                ++i;
            }
        }
    }
    if (DataParent) DataParent->SetScrolling(true);
}

void Shop::BTN_ADD_CHIPS() {
    lobby::Click();
    // A second tap before the answer would buy the pack twice.
    if (PreeLoader::Inst) PreeLoader::Inst->Show();
    // The store's id comes from the last deposit answer and the plan from the pack last selected.
    lobby::Send(lobby::Requests().SUCCESS_DEPOSIT(selected_ID, selected_Plan, ui::FieldText(InputRefralCode)));
}

void Shop::Add_Chips_Success(const Json& data) {
    ui::Close(node);
    std::string amount, extra;
    // The message takes its figures from the first entry of the answer, not from the pack selected
    // on screen.
    if (auto stores = jv::Arr(data, "stores", "SUCCESS_DEPOSIT"); stores && !stores->empty()) {
        amount = jv::StrOr((*stores)[0], "amount");
        extra = jv::StrOr((*stores)[0], "extra_per");
    }
    if (CommenMSG::Inst)
        CommenMSG::Inst->MSG("SUCCESS DEPOSIT",
                             "Deposit successful with amount Rs." + amount + " with extra bonus " + extra);
}

void Shop::OPEN_SUPPORT() {
    lobby::Click();
    lobby::SetText(Header_Text_MSG, kSupportHint);
    lobby::SetText(Txt_Support_UserID, GS::Inst ? GS::Inst->_userData.UID : "");
    ShowTab(Support_Box);
    if (GreenSelection && Support_BTN) GreenSelection->SetWorldPosition(Support_BTN->WorldPosition());
    lobby::Send(lobby::Requests().SUPPORTS());
}

void Shop::SET_SUPPORT_DATA(const Json&) {
    // Two fixed rows, whatever the answer holds.
    if (DataParent_SUPPORT) DataParent_SUPPORT->SetScrolling(false);
    ClearRows();
    if (DataParent_SUPPORT) {
        const std::pair<const char*, std::string> rows[] = {{"Telegram Personal Support", supportLink},
                                                            {"Telegram Group", supportGroupLink}};
        for (const auto& [caption, link] : rows) {
            tv::Node* row = DataParent_SUPPORT->Append(Json::object());
            // The caption fills the visible link line, while the address itself is kept for the
            // tap.
            if (PFB_SUPPORT* s = row ? row->GetBehaviour<PFB_SUPPORT>() : nullptr) s->Fill("Tavorin", caption, link);
        }
        DataParent_SUPPORT->SetScrolling(true);
    }
}

void Shop::BTN_Copy_Support_ID() {
    lobby::Click();
    tv::Dev().SetClipboard(GS::Inst ? GS::Inst->_userData.UID : "");
    if (Cop_Alert) Cop_Alert->Show();
    // The alert takes itself away after half a second.
    Invoke("CL_ALT", 0.5, [this] { CL_ALT(); });
}

void Shop::CL_ALT() {
    if (Cop_Alert) Cop_Alert->Hide();
}
