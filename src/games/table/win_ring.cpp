#include "games/table/win_ring.h"

namespace tablekit {

void WinRing::Awake() {
    if (!preloader) preloader = &node->Img();
}

void WinRing::Update(float) {
    if (Showing()) node->rotation -= 5;
}

void WinRing::Show() {
    if (!preloader) return;
    preloader->enabled = true;
    node->scale = {1, 1};
    // An earlier pending stop is kept: the ring goes three seconds after it
    // was first shown.
    Invoke("Stop_Loader", 3.0, [this] { Stop_Loader(); });
}

void WinRing::Stop_Loader() {
    if (preloader) preloader->enabled = false;
    node->scale = {0, 0};
    CancelInvoke("Stop_Loader");
}

}  // namespace tablekit
