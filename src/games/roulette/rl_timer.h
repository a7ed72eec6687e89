#pragma once
// The table's countdown (the kit's): the seconds on the digits label, a
// status label above them, and the 3-2-1 pop-up.
//
// Two kinds: "M", the betting countdown, plays the closing-seconds sound
// when fewer than 6 s are left, pops up each of the last three seconds and
// plays the stop banner below one second; "N", a plain countdown, only
// counts. Both show "0" once the time has run out.
#include <string>

#include "games/common/countdown.h"
#include "games/common/named.h"

class Roullate_Timer : public gamekit::Named<Roullate_Timer, gamekit::Countdown> {
public:
    std::string _TimerType = "N";
    tv::Node* TXT_Timer_Counter_Pro = nullptr;  // the digits
    tv::Node* Txt_Timer_Status = nullptr;       // "Start Betting", "Free Time", "Open Time"
    tv::Node* Obj_Last3Sec = nullptr;           // the 3-2-1 pop-up
    tv::Node* Tmp_Last3Sec = nullptr;           // its digit

    Roullate_Timer();
    void Awake() override;

    // Replaces any running countdown; `type` "M" or "N".
    void START_TIMER(float seconds, const std::string& type);
    void SetStatus(const std::string& status);
    // After every tick of a betting countdown, with the seconds left.
    void Last3Sec_POP(float secondsLeft);
};
