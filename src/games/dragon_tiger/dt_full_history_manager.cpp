/*
 * Opens and closes the results history panel and fills it from the server's data. Opening shows
 * the panel and sends the history request at once, without waiting for an answer; SET_DATA then
 * spreads the data over labels, share bar, list, recent winners and columns. Each section reads
 * its own key and falls back to an empty value, so a missing one doesn't stop the rest.
 */
#include "games/dragon_tiger/dt_full_history_manager.h"

#include <algorithm>

#include "games/common/server.h"
#include "games/dragon_tiger/dt_assets.h"
#include "games/dragon_tiger/dt_history_manager.h"
#include "games/dragon_tiger/dt_pfb_hist_fight.h"
#include "games/dragon_tiger/dt_sound_manager.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "session/socket_event_manager.h"
#include "session/state.h"
#include "ui/scroll_list.h"

DT_Full_HistoryManager* DT_Full_HistoryManager::Inst = nullptr;

namespace {
constexpr const char* kWhere = "DRAGON_TIGER_RESULT_HISTORY";

// Any text other than "dragon" or "tiger", empty text included, counts as a tie.
std::string ResultSprite(const std::string& winner) {
    if (winner == "dragon") return DT_Asset("history_dragon.svg");
    if (winner == "tiger") return DT_Asset("history_tiger.svg");
    return DT_Asset("history_tie.svg");
}

void SetText(tv::Node* label, const Json& obj, const char* key) {
    if (!label) return;
    // When the key gives no text, the label keeps what it showed.
    if (auto v = jv::Str(obj, key, kWhere)) label->Txt().text = *v;
}
}  // namespace

DT_Full_HistoryManager::~DT_Full_HistoryManager() {
    // Clears the pointer only if it is still this object's, so a later instance that has taken
    // over stays reachable.
    if (Inst == this) Inst = nullptr;
}

void DT_Full_HistoryManager::Awake() { Inst = this; }

void DT_Full_HistoryManager::Open_Full_History() {
    gamekit::PlaySFX(dt_sfx::Click);
    if (GS::Inst && Panel) GS::Inst->iTwin_Open(Panel);
    if (SocketEventManager::Inst) gamekit::Send(SocketEventManager::Inst->DRAGON_TIGER_RESULT_HISTORY(), "DT history");
}

void DT_Full_HistoryManager::Close_Full_History() {
    gamekit::PlaySFX(dt_sfx::Click);
    if (GS::Inst && Panel) GS::Inst->iTwin_Close(Panel, 0.3f);
}

void DT_Full_HistoryManager::SET_DATA(const Json& data) {
    // 1, 2: shares and counts.
    Json summary = jv::Obj(data, "summanry", kWhere).value_or(Json::object());
    SetText(Dragon_Percentage, summary, "dragon_per");
    SetText(Tiger_Percentage, summary, "tiger_per");
    Json sums = jv::Arr(data, "result_sums", kWhere).value_or(Json::array());
    // Only the first entry of the array is shown.
    if (!sums.empty() && sums[0].is_object()) {
        SetText(Total_Dragon, sums[0], "dragon");
        SetText(Total_Tie, sums[0], "tie");
        SetText(Total_Tiger, sums[0], "tiger");
        SetText(Total_Count, sums[0], "total");
    }
    if (Percentage_Filler)
        if (auto per = jv::Float(summary, "dragon_per", kWhere))
            Percentage_Filler->Img().fillAmount = std::clamp(*per / 100.f, 0.f, 1.f);

    // 3: the list, newest entry of the array last, so shown first.
    Json fights = jv::Arr(data, "figth", kWhere).value_or(Json::array());
    // Scrolling stays off while the rows are replaced and comes back on after the last one.
    if (List) List->SetScrolling(false);
    for (tv::Node* row : CellList)
        if (row) row->Destroy();
    // Drops the pointers to the destroyed rows before new ones are added.
    CellList.clear();
    if (PFB_FIGHT && DataParent)
        for (auto it = fights.rbegin(); it != fights.rend(); ++it) {
            tv::Node* row = PFB_FIGHT(DataParent);
            // A row that couldn't be made is skipped, so CellList holds no null from here.
            if (!row) continue;
            if (auto* r = row->GetBehaviour<DT_PFB_HIST_FIGHT>()) r->SET_DATA(jv::Text(*it));
            CellList.push_back(row);
        }
    if (List) List->SetScrolling(true);

    // 4: the last 20 winners.
    const size_t top = std::min(fights.size(), Uper_20_Card_Hist_List.size());
    for (size_t i = 0; i < top; ++i)
        if (Uper_20_Card_Hist_List[i])
            Uper_20_Card_Hist_List[i]->SetSprite(ResultSprite(DT_Winner(jv::Text(fights[i]))));

    // 5: the columns.
    Json annal = jv::Arr(data, "annal", kWhere).value_or(Json::array());
    // Both loops stop at the shorter of data and boxes, so extra columns or results from the
    // server are ignored.
    for (size_t i = 0; i < annal.size() && i < Annal_Box_List.size(); ++i) {
        Json results = jv::Arr(annal[i], "result", kWhere).value_or(Json::array());
        auto& boxes = Annal_Box_List[i].Boxes_List;
        for (size_t j = 0; j < results.size() && j < boxes.size(); ++j)
            if (boxes[j]) boxes[j]->SetSprite(ResultSprite(jv::Text(results[j])));
    }
}
