#pragma once
// The betting countdown's text: the seconds left with their hundredths
// ("09:45s"), every frame, down to "0s". When the whole seconds left first
// read 1 (between 2 and 1 s before the end) it hands the armed bet to the
// betting panel, once per countdown, and shows the full betting lock; a
// countdown shorter than a second never gets there. The ring and the end of
// the countdown belong to the flight screen (CrashController::GameStartTimer),
// which runs beside it.
//
// Its own piece rather than the kit's countdown: the kit ticks once a second
// and prints the server's numbers, this one follows the clock every frame.
#include <string>

#include "games/common/named.h"
#include "platform/scene/node.h"

class Crash_Timer : public gamekit::Named<Crash_Timer, tv::Behaviour> {
public:
    float timeRemaining = 0;  // seconds
    bool timerIsRunning = false;
    bool isCashInCalled = false;  // the bet went in this countdown
    // Bookkeeping of a countdown's start; the live countdown does not use it.
    bool Timer_flag = false, check = false;
    float End_Ammount = 0, TimerCountEndAmount = 0, Current_Ammount = 0, speed = 1;

    void Update(float dt) override;

    // A new countdown of `startTimer` seconds (the server's "timer").
    void StartTimerAnim(float startTimer, float endTimer, bool rejoin);
    void reset_turn_timer();
    void DisplayTime(float timeToDisplay);

    // "09:45s" for 9.456 s left.
    static std::string Format(float secondsLeft);
};
