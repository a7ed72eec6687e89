#pragma once
// The betting countdown: "Start Betting : Ns" once a second down to zero,
// then "Free Time"; the closing-seconds sound below 4 s, and the stop banner
// at every tick below one second.
#include "games/common/countdown.h"
#include "games/common/named.h"

class DT_Timer : public gamekit::Named<DT_Timer, gamekit::Countdown> {
public:
    DT_Timer();
};
