#pragma once
// The win ring around a seat: shown for three seconds, turning while shown.
#include "platform/scene/node.h"

class DT_Circle_Anim : public tv::Behaviour {
public:
    tv::Image* preloader = nullptr;  // the ring picture (this node's image)

    void Awake() override;
    void Update(float dt) override;
    void Show();
    void Stop_Loader();
    bool Showing() const { return preloader && preloader->enabled; }
};
