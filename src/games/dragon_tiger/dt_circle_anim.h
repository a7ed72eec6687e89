#pragma once
// The win ring around a seat (the kit's): shown for three seconds, turning
// while shown.
#include "games/table/win_ring.h"

class DT_Circle_Anim : public tablekit::WinRing {};
