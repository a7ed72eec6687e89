#pragma once
// The start and stop banners of a table's betting phase (Dragon Tiger's and
// Roulette's NEW_ROUND_START_STOP): the screen text "sb" plays the start
// banner, anything else the stop banner; both play their state
// "StartBet_Anim". The action number the server's flow passes has no effect.
#include <string>

#include "platform/scene/node.h"

namespace gamekit {

void PlayRoundBanner(tv::Node* startBanner, tv::Node* stopBanner, const std::string& screen);

}  // namespace gamekit
