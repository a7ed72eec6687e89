#pragma once
// A betting countdown on a label: shows the seconds it is given, then ticks
// once a second, the first tick one second after the start. Each tick takes
// a second off and shows what is left; a tick that finds no time left shows
// the game's "over" text and stops ticking. Numbers are the server's,
// printed in their shortest form, never rounded. A new countdown replaces a
// running one.
//
// In a betting countdown the closing seconds have a sound: the first tick
// whose seconds left fall below `closingBelow` plays it, and every tick below
// one second stops the secondary source (where that sound plays) and runs
// `closed`. A plain countdown (Roulette's "N") only counts.
//
// Policy (CountdownPolicy):
// - counting: the label while counting (DT: "Start Betting : 15s").
// - over: the label once the time has run out (DT: "Free Time").
// - closingBelow, closing: the closing-seconds sound (DT: below 4, effect 7
//   on the secondary source; Roulette: below 6, effect 41).
// - closed: every tick below one second (DT and Roulette: the stop banner).
// - ticked: after every tick of a betting countdown, with the seconds left,
//   the last one included (Roulette's 3-2-1 pop-up).
#include <functional>
#include <string>

#include "games/common/sound_manager.h"
#include "platform/scene/node.h"

namespace gamekit {

struct CountdownPolicy {
    std::function<std::string(float secondsLeft)> counting = {};
    std::string over = "Free Time";
    float closingBelow = 4;
    Effect closing = {};
    std::function<void()> closed = {};
    std::function<void(float secondsLeft)> ticked = {};
};

class Countdown : public tv::Behaviour {
public:
    float TimerCountEndAmount = 0;  // seconds left
    bool Last3Sec = false;          // the closing-seconds sound was started
    tv::Node* TXT_Timer_Counter = nullptr;

    explicit Countdown(CountdownPolicy policy);

    // Replaces any running countdown.
    void StartTimer(float seconds, bool betting = true);
    // Shows the "over" text; a running countdown keeps ticking.
    void ShowFreeTime();

private:
    void Tick();
    void Show(const std::string& text);
    CountdownPolicy policy_;
    bool betting_ = true;
};

}  // namespace gamekit
