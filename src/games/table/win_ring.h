#pragma once
// The win ring around a seat or the player's picture: shown for three
// seconds from the first time it is shown, turning while shown. Roulette has
// none (its seats leave the ring empty).
#include "platform/scene/node.h"

namespace tablekit {

class WinRing : public tv::Behaviour {
public:
    tv::Image* preloader = nullptr;  // the ring picture (this node's image)

    void Awake() override;
    void Update(float dt) override;
    void Show();
    void Stop_Loader();
    bool Showing() const { return preloader && preloader->enabled; }
};

}  // namespace tablekit
