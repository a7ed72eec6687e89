/*
 * Turns result texts into coloured chips and boxes. Both displays read a result through Multiplier
 * and judge it with IsHigh, so they agree on what is high. The full history travels from SET_DATA
 * through the scheduled Fill to the SET_DATA of each row; that sequence runs under the name
 * "SET_DATA" and has to be stopped before the rows are cleared or filled anew. The rows take their
 * pictures from the Crash_HistoryManager instance, so results appear in them only while one
 * exists.
 */
#include "games/crash/crash_history_manager.h"

#include "games/common/server.h"
#include "games/crash/crash_sound_manager.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "session/socket_event_manager.h"
#include "ui/popup.h"

namespace crash_history {

std::optional<float> Multiplier(const Json& result) {
    std::string text = jv::Text(result);
    const size_t bar = text.find('|');
    // Without a bar the whole text is parsed, so "2.00|a" and "2.00" both give 2.
    if (bar != std::string::npos) text.resize(bar);
    auto m = jv::ParseFloat(text);
    if (!m) tv::log::Line("Crash history: result \"" + jv::Text(result) + "\" skipped");
    return m;
}

}  // namespace crash_history

namespace {

const Crash_HistoryManager* Looks() { return Crash_HistoryManager::Inst; }

void SetBox(tv::Node* box, const std::string& sprite, const std::string& value) {
    if (!box) return;
    // An empty sprite name keeps the picture the box has; Reset relies on this when there is no
    // manager to ask.
    if (!sprite.empty()) box->Img().sprite = sprite;
    if (tv::Node* label = box->FindChild("Value")) label->Txt().text = value;
}

}  // namespace

void Crash_HistoryManager::SET_HISTO(const Json& lastWinCards) {
    // Anything but an array counts as zero results, which hides the whole strip.
    const size_t n = lastWinCards.is_array() ? lastWinCards.size() : 0;
    for (size_t i = 0; i < HIST_LIST.size(); ++i) {
        tv::Node* chip = HIST_LIST[i];
        if (!chip) continue;
        if (i >= n) {
            chip->SetActive(false);
            continue;
        }
        auto m = crash_history::Multiplier(lastWinCards[i]);
        if (!m) continue;
        const bool high = crash_history::IsHigh(*m);
        chip->SetActive(true);
        chip->Img().color = high ? histColorGreen : histColorGray;
        if (tv::Node* t = chip->FindChild("Text")) t->Txt().text = jv::ShortestFloat(*m);
        if (tv::Node* g = chip->FindChild("green")) g->SetActive(!high);
        if (tv::Node* r = chip->FindChild("red")) r->SetActive(high);
    }
}

// ---- the full history -----------------------------------------------------------------

void Crash_Hist_Annal::Start() {
    // The boxes as laid out, in child order, when none were given.
    if (!Boxes_List.empty()) return;
    // Child order matters: box k shows result k.
    for (auto& c : node->children) Boxes_List.push_back(c.get());
}

void Crash_Hist_Annal::SET_DATA(const Json& report) {
    const Json results = jv::Arr(report, "result", "CRASH_RESULT_HISTORY").value_or(Json::array());
    for (size_t k = 0; k < Boxes_List.size() && k < 5 && k < results.size(); ++k) {
        auto m = crash_history::Multiplier(results[k]);
        if (!m || !Looks()) continue;
        SetBox(Boxes_List[k], crash_history::IsHigh(*m) ? Looks()->red_Hist_Sprite : Looks()->green_Hist_Sprite,
               jv::ShortestFloat(*m) + "x");
    }
}

void Crash_Hist_Annal::Reset() {
    for (tv::Node* box : Boxes_List) SetBox(box, Looks() ? Looks()->normalBoxSprite : std::string(), "");
}

void Crash_Full_HistoryManager::Open_Full_History() {
    ui::Open(Full_History_Screen);
    if (SocketEventManager::Inst)
        gamekit::Send(SocketEventManager::Inst->CRASH_RESULT_HISTORY(), "Crash_Full_HistoryManager");
}

void Crash_Full_HistoryManager::Close_Full_History() {
    ui::Close(Full_History_Screen, 0.3f);
    // Stopped before the reset, or the next step of a fill still under way would write results
    // into rows just emptied.
    tv::Sched().StopSequences(owner(), "SET_DATA");
    for (Crash_Hist_Annal* row : Annal_Box_List)
        if (row) row->Reset();
}

void Crash_Full_HistoryManager::SET_DATA(const Json& data) {
    const Json report = jv::Arr(data, "report", "CRASH_RESULT_HISTORY").value_or(Json::array());
    // A newer answer replaces a running fill, so two reports never write into the rows in turns.
    tv::Sched().StopSequences(owner(), "SET_DATA");
    tv::Sched().Start(owner(), Fill(report), "SET_DATA");
}

// The report is taken by value because the coroutine runs on after SET_DATA has returned and its
// local copy is gone.
tv::Task Crash_Full_HistoryManager::Fill(Json report) {
    for (size_t i = 0; i < Annal_Box_List.size() && i < report.size(); ++i) {
        co_await tv::Wait{0.01};
        if (Annal_Box_List[i]) Annal_Box_List[i]->SET_DATA(report[i]);
    }
}
