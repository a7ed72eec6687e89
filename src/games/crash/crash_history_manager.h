#pragma once
// The results of past flights. Every result the server sends is a text whose
// part before the first "|" is the crash multiplier ("2.00|..."); a result of
// 2x or more counts as high. A result whose multiplier is not a number is
// skipped, and results beyond the chips or rows there are stay unshown.
//
// Crash_HistoryManager: the strip of recent results at the top, one chip
// each in plain number form (1.5, 2, 12.34), tinted green when high, grey
// otherwise; a chip's child "red" shows for a high result, "green" for the
// others. Chips without a result hide.
//
// Crash_Full_HistoryManager: the full history pop-up, opened with a request
// for the history ("CRASH_RESULT_HISTORY"); its rows (Crash_Hist_Annal) fill
// one by one, 0.01 s apart, each showing up to its first five results as
// boxes (high: red_Hist_Sprite, other: green_Hist_Sprite) with the value on
// them. Closing resets every box to the empty picture.
#include <optional>
#include <string>
#include <vector>

#include "games/common/named.h"
#include "platform/json/json.h"
#include "platform/math.h"
#include "platform/scene/node.h"
#include "platform/timer/scheduler.h"

namespace crash_history {
// The multiplier of a result text, or nullopt when its first part is not a number.
std::optional<float> Multiplier(const Json& result);
inline bool IsHigh(float multiplier) { return multiplier >= 2; }
}  // namespace crash_history

class Crash_HistoryManager : public gamekit::Named<Crash_HistoryManager, tv::Behaviour> {
public:
    std::vector<tv::Node*> HIST_LIST;  // the strip's chips, in order
    tv::Color histColorGreen = tv::Color::Rgb(0x1f9e4f);
    tv::Color histColorGray = tv::Color::Rgb(0x4a4f68);
    std::string normalBoxSprite, red_Hist_Sprite, green_Hist_Sprite;

    void SET_HISTO(const Json& lastWinCards);
};

class Crash_Hist_Annal : public tv::Behaviour {
public:
    std::vector<tv::Node*> Boxes_List;  // the row's boxes, each with a "Value" label
    void Start() override;
    void SET_DATA(const Json& report);
    void Reset();
};

class Crash_Full_HistoryManager : public gamekit::Named<Crash_Full_HistoryManager, tv::Behaviour> {
public:
    tv::Node* Full_History_Screen = nullptr;
    std::vector<Crash_Hist_Annal*> Annal_Box_List;

    void Open_Full_History();
    void Close_Full_History();
    void SET_DATA(const Json& data);

private:
    tv::Task Fill(Json report);
};
