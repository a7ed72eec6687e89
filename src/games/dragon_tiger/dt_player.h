#pragma once
// One seat at the Dragon Tiger table (the kit's seat on DT_EventSetup).
#include "games/table/seat.h"

class DT_Player : public tablekit::Seat {
public:
    DT_Player();
};
