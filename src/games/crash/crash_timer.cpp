/*
 * Runs the betting countdown frame by frame. StartTimerAnim clears the old state, starts the
 * flight screen's timer and sets the clock going; Update then takes the frame time off and hands
 * the rest to DisplayTime, which writes the text and submits the bet. They share isCashInCalled,
 * set on submission and cleared at each start and end.
 */
#include "games/crash/crash_timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "games/crash/crash_controller.h"
#include "games/crash/crash_ui_manager.h"

namespace {
void ShowText(const std::string& text) {
    if (CrashController::Instance && CrashController::Instance->gameStartInText)
        CrashController::Instance->gameStartInText->Txt().text = text;
}
}  // namespace

std::string Crash_Timer::Format(float secondsLeft) {
    // A frame may take the time below zero; it shows as the end.
    const float t = std::max(0.f, secondsLeft);
    // Minutes are dropped: 65.25 s shows as "05:25s".
    const int whole = static_cast<int>(std::floor(std::fmod(t, 60.f)));
    // For 9.456 s this is 945.6 modulo 100, so 45.6, cut to 45.
    const int hundredths = static_cast<int>(std::floor(std::fmod(t * 100.f, 100.f)));
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02ds", whole, hundredths);
    return buf;
}

void Crash_Timer::reset_turn_timer() {
    CancelInvoke();
    ShowText("0s");
    Timer_flag = check = false;
    End_Ammount = TimerCountEndAmount = Current_Ammount = 0;
    speed = 1;
}

void Crash_Timer::StartTimerAnim(float startTimer, float endTimer, bool rejoin) {
    // Has to come first, as it zeroes the amounts and the flag set below.
    reset_turn_timer();
    Timer_flag = true;
    TimerCountEndAmount = startTimer;
    End_Ammount = rejoin ? endTimer : startTimer;
    if (CrashController::Instance) CrashController::Instance->GameStartTimer(static_cast<int>(std::trunc(startTimer)));
    timeRemaining = startTimer;
    timerIsRunning = true;
    // Each countdown submits the armed bet once, whatever became of the last.
    isCashInCalled = false;
}

void Crash_Timer::Update(float dt) {
    if (!timerIsRunning) return;
    if (timeRemaining > 0) {
        timeRemaining -= dt;
        // Checked again after the subtraction, so the frame that crosses zero goes straight on to
        // the end.
        if (timeRemaining > 0) {
            DisplayTime(timeRemaining);
            return;
        }
    }
    timeRemaining = 0;
    timerIsRunning = false;
    isCashInCalled = false;
    ShowText("0s");
}

void Crash_Timer::DisplayTime(float timeToDisplay) {
    ShowText(Format(timeToDisplay));
    const int whole = static_cast<int>(std::floor(std::fmod(std::max(0.f, timeToDisplay), 60.f)));
    // Whole second 1 of the last minute: the text's seconds go round at 60.
    if (whole == 1 && timeToDisplay < 60 && !isCashInCalled) {
        // Set before the call, because the whole second stays 1 for many frames.
        isCashInCalled = true;
        if (CrashController::Instance) CrashController::Instance->CashInEvent();
        if (Crash_UI_Manager::Inst) Crash_UI_Manager::Inst->ShowFullLock(true);
    }
}
