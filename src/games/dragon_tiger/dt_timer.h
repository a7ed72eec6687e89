#pragma once
// The betting countdown: "Start Betting : Ns" once a second down to zero,
// then "Free Time".
#include "platform/scene/node.h"

class DT_Timer : public tv::Behaviour {
public:
    static DT_Timer* Inst;

    float TimerCountEndAmount = 0;  // seconds left
    bool Last3Sec = false;          // the closing-seconds sound was started
    tv::Node* TXT_Timer_Counter = nullptr;

    ~DT_Timer() override;
    void Awake() override;

    // Replaces any running countdown.
    void StartTimer(float seconds);
    void ShowFreeTime();

private:
    void Tick();
    void Show(const std::string& text);
};
