#include "games/dragon_tiger/dt_circle_anim.h"

void DT_Circle_Anim::Awake() {
    if (!preloader) preloader = &node->Img();
}

void DT_Circle_Anim::Update(float) {
    if (Showing()) node->rotation -= 5;
}

void DT_Circle_Anim::Show() {
    if (!preloader) return;
    preloader->enabled = true;
    node->scale = {1, 1};
    // An earlier pending stop is kept: the ring goes three seconds after it
    // was first shown.
    Invoke("Stop_Loader", 3.0, [this] { Stop_Loader(); });
}

void DT_Circle_Anim::Stop_Loader() {
    if (preloader) preloader->enabled = false;
    node->scale = {0, 0};
    CancelInvoke("Stop_Loader");
}
