/*
 * Chooses the banner by the screen text and plays its animation, doing nothing when that banner is
 * missing.
 */
#include "games/common/round_banners.h"

#include "platform/scene/animator.h"

namespace gamekit {

void PlayRoundBanner(tv::Node* startBanner, tv::Node* stopBanner, const std::string& screen) {
    tv::Node* banner = screen == "sb" ? startBanner : stopBanner;
    if (banner) banner->Anim().Play(*banner, "StartBet_Anim");
}

}  // namespace gamekit
