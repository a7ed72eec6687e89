/*
 * Shows the player's deposit, withdrawal and other records a page at a time. A tab or the page
 * stepper sends a RECORDS request with a filter and a page number; the answer reaches
 * SET_RECORD_DATA, which rebuilds the rows and updates the counters the stepper checks. The tab
 * strip's picture remembers the chosen tab, and Filter reads it back from there.
 */
#include "lobby/records/shop_record.h"

#include "lobby/lobby_screen.h"
#include "lobby/sound/sound_manager.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/services.h"
#include "session/socket_event_manager.h"
#include "session/socket_handler.h"
#include "session/state.h"
#include "ui/labels.h"
#include "ui/popup.h"
#include "ui/scroll_list.h"

Shop_Record* Shop_Record::Inst = nullptr;

namespace {

// Indexed by Tab together with BG_List, so both need the same order.
constexpr const char* kFilters[] = {"deposit", "withdraw", "other"};

}  // namespace

void PFB_Record::SET_DATA(int order, const std::string& time, const std::string& amount, const std::string& status) {
    lobby::SetText(TxtOrder, std::to_string(order));
    lobby::SetText(TxtTime, time);
    lobby::SetText(TxtAmount, amount);
    lobby::SetText(TxtStatus, status);
}

Shop_Record::~Shop_Record() {
    if (Inst == this) Inst = nullptr;
}

void Shop_Record::Awake() { Inst = this; }

void Shop_Record::OPEN_RECORD() {
    // Going through the tab's handler selects the picture and also requests the first page.
    BTN_Payment();
    labels::SetScreenLabels("Shop_Record", node, tv::PrefStore().GetInt(prefkey::LNG, 0));
    ui::Open(node);
}

void Shop_Record::OPEN_WITHDRAW_RECORD() {
    BTN_Withdraw();
    labels::SetScreenLabels("Shop_Record", node, tv::PrefStore().GetInt(prefkey::LNG, 0));
    ui::Open(node);
}

void Shop_Record::CLOSE_RECORD() {
    lobby::Click();
    ui::Close(node);
}

void Shop_Record::Tab(int index) {
    lobby::Click();
    if (IMG_BG) IMG_BG->Img().sprite = BG_List[index];
    lobby::Send(lobby::Requests().RECORDS(kFilters[index], 1));
}

void Shop_Record::BTN_Payment() { Tab(0); }
void Shop_Record::BTN_Withdraw() { Tab(1); }
void Shop_Record::BTN_Other() { Tab(2); }

std::string Shop_Record::Filter() const {
    const std::string shown = IMG_BG && IMG_BG->image ? IMG_BG->image->sprite : std::string();
    // "lobby/records_tab_withdraw.svg" stands for "withdraw".
    for (const char* f : {"withdraw", "deposit", "other"})
        if (shown.find(f) != std::string::npos) return f;
    // Without a strip picture to read, the stepper falls back to the tab the screen opens on.
    return "deposit";
}

void Shop_Record::SET_RECORD_DATA(const Json& data) {
    // A counter missing from the answer keeps its former value.
    if (auto total = jv::Int(data, "total_page", "RECORDS")) TotalPage = *total;
    if (auto page = jv::Int(data, "page", "RECORDS")) currentPage = *page;
    lobby::SetText(TxtPageNo, std::to_string(currentPage));
    if (!DataParent) return;
    DataParent->SetScrolling(false);
    DataParent->Clear();
    // Taken from the answer, not from the tab now shown, so the rows are read with the keys of
    // their own list even if the player has switched since.
    const bool deposit = jv::StrOr(data, "filter") == "deposit";
    int shown = 0;
    if (auto rows = jv::Arr(data, "record_lists", "RECORDS")) {
        for (const Json& entry : *rows) {
            tv::Node* row = DataParent->Append(entry);
            if (PFB_Record* r = row ? row->GetBehaviour<PFB_Record>() : nullptr) {
                // Numbered from 1 on every page.
                r->SET_DATA(++shown, jv::StrOr(entry, "create_date"),
                            jv::StrOr(entry, deposit ? "amount" : "trnx_amount"),
                            jv::StrOr(entry, deposit ? "status" : "trnx_type_txt"));
            }
        }
    }
    if (TxtEmpty) TxtEmpty->SetActive(shown == 0);
    DataParent->SetScrolling(true);
}

void Shop_Record::BTN_PreviouseAndNext(const std::string& p_n) {
    lobby::Click();
    if (p_n == "n") {
        // On page 3 of 3 "n" stops here and sends nothing, as "p" does on page 1.
        if (currentPage >= TotalPage) return;
        ++currentPage;
    } else {
        if (currentPage < 2) return;
        --currentPage;
    }
    // Shown at once; the page in the answer then replaces it.
    lobby::SetText(TxtPageNo, std::to_string(currentPage));
    lobby::Send(lobby::Requests().RECORDS(Filter(), currentPage));
}

namespace lobby {

modules::Screen RecordsModule() {
    modules::Screen s{"Shop_Record", BuildRecordsScreen, {}};
    s.routes = {{"RECORDS", modules::Call(&Shop_Record::SET_RECORD_DATA)}};
    return s;
}

}  // namespace lobby
