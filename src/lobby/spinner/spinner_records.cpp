/*
 * Runs the records screen. Opening it or pressing a tab marks the tab and asks the server for that
 * list; the answer comes later through SET_RECORD_DATA and replaces the rows of the one list both
 * tabs share. Live wins take a separate path: each is appended to the second list, whether the
 * screen is open or not.
 */
#include "lobby/spinner/spinner_records.h"

#include "lobby/lobby_screen.h"
#include "platform/json/value.h"
#include "session/socket_event_manager.h"
#include "ui/labels.h"
#include "ui/popup.h"
#include "ui/scroll_list.h"
#include "ui/tab_bar.h"

Spinner_Records* Spinner_Records::Inst = nullptr;

void PFB_SPIN_BIG_WIN::SET_DATA(const Json& r) {
    // A field the server leaves out shows as empty text, so one incomplete record does not stop
    // the row from being built.
    const char* where = "spinner record";
    lobby::SetText(Txt_Time, jv::Str(r, "create_date", where).value_or(""));
    lobby::SetText(TxtName, jv::Str(r, "name", where).value_or(""));
    lobby::SetText(TxtType, jv::Str(r, "type", where).value_or(""));
    lobby::SetText(TxtPrice, jv::Str(r, "win_amount", where).value_or(""));
}

void PFB_LIVE_SPIN_RECORD::SET_DATA(const Json& w) {
    const char* where = "SPINNER_CURRENT_WINS";
    lobby::SetText(Txt_Message, jv::Str(w, "msg", where).value_or(""));
    lobby::SetText(TxtAmount, jv::Str(w, "win_amount", where).value_or(""));
}

Spinner_Records::~Spinner_Records() {
    // Inst is cleared only if it still points here, since a newer screen may have taken it over in
    // its Awake.
    if (Inst == this) Inst = nullptr;
}

void Spinner_Records::Awake() { Inst = this; }

void Spinner_Records::ShowTab(int tab) {
    lobby::SetSprite(IMG_BG, BG_List[static_cast<size_t>(tab)]);
    if (Tabs) Tabs->Select(tab, false);
}

void Spinner_Records::OPEN_BIG_RECORD() {
    lobby::Click();
    ShowTab(0);
    // The screen opens without waiting for the answer, so rows from the last visit stay until it
    // arrives.
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->SPINNER_BIG_WINS());
    ui::Open(node);
    labels::SetScreenLabels("Spinner_Records", node, labels::PlayersLanguage());
}

void Spinner_Records::CLOSE_RECORD() {
    lobby::Click();
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->SPINNER_RECORD_CLOSE());
    ui::Close(node);
}

void Spinner_Records::BTN_BIG_RECORD() {
    lobby::Click();
    ShowTab(0);
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->SPINNER_BIG_WINS());
}

void Spinner_Records::BTN_RECORD() {
    lobby::Click();
    ShowTab(1);
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->SPINNER_RECORDS());
}

void Spinner_Records::SET_RECORD_DATA(const Json& data) {
    if (!DataParent) return;
    auto records = jv::Arr(data, "record_lists", "spinner records");
    // Without record_lists the list is refilled from an empty value, so old rows do not linger
    // under the newly picked tab.
    DataParent->Refill(records ? *records : Json());
    if (EmptyRecords) EmptyRecords->SetActive(DataParent->Rows().empty());
}

// With 30 rows kept, the 31st win pushes out the first. The trimming loop ends only because
// Destroy() takes the row out of Rows() at once.
void Spinner_Records::SET_CURRENT_WIN_RECORD_DATA(const Json& data) {
    if (!DataParent2) return;
    DataParent2->Append(data);
    if (EmptyLive) EmptyLive->SetActive(false);
    // The oldest rows go first once the feed is full.
    while (DataParent2->Rows().size() > kLiveRowsKept) DataParent2->Rows().front()->Destroy();
    // The newest row, at the end, in view.
    DataParent2->Layout();
    if (DataParent2->node->scroll) DataParent2->node->scroll->ScrollTo(DataParent2->ContentLength());
}

void Spinner_Records::Clear_OLD_LIVE_RECORD() {
    if (DataParent2) DataParent2->Clear();
    if (EmptyLive) EmptyLive->SetActive(true);
}

size_t Spinner_Records::RecordRows() const { return DataParent ? DataParent->Rows().size() : 0; }
size_t Spinner_Records::LiveRows() const { return DataParent2 ? DataParent2->Rows().size() : 0; }
