/*
 * Slides the winner banner in, fills it from the server's message and starts a timer that slides
 * it out. The banner is moved between two marker nodes and not hidden, so one node serves every
 * win.
 */
#include "lobby/noty_popup/noty_popup.h"

#include "lobby/lobby_screen.h"
#include "platform/json/value.h"
#include "platform/tween/tween.h"
#include "session/overlays.h"
#include "session/state.h"
#include "ui/labels.h"

NotyPopup* NotyPopup::Inst = nullptr;

NotyPopup::~NotyPopup() {
    if (Inst == this) Inst = nullptr;
}

void NotyPopup::Awake() { Inst = this; }

// Each win cancels the pending close before starting its own: a second win 2 s after the first
// closes at 5 s, not 3.
void NotyPopup::SET_NOTY_DATA(const Json& data) {
    const char* where = "USER_WINNER_POPUP";
    if (Anim_Destination)
        tv::Tweens().MoveWorld(node, Anim_Destination->WorldPosition(), kSlideIn)->SetEase(tv::Ease::OutExpo);
    // A later win keeps the banner up for its own 3 s.
    CancelInvoke("Close_Noty_Popup");
    labels::SetScreenLabels("NotyPopup", node, labels::PlayersLanguage());
    Invoke("Close_Noty_Popup", kShown, [this] { Close_Noty_Popup(); });

    // Fields are independent: one that is missing keeps what the previous win showed.
    if (auto name = jv::Str(data, "user_name", where)) lobby::SetText(TxtName, *name);
    if (auto game = jv::Str(data, "cta", where)) lobby::SetText(TxtGameName, *game);
    if (auto amount = jv::Str(data, "winning_amount", where)) lobby::SetText(TxtChips, *amount);
    if (auto pic = jv::Str(data, "profile_url", where); pic && Pic) Pic->LoadIMG(*pic, false, false);
    if (auto level = jv::Int(data, "vip_level", where); level && GS::Inst)
        lobby::SetSprite(Vip_Ring, lobby::LevelPicture(GS::Inst->VIP_RING_LIST, *level));
}

void NotyPopup::Close_Noty_Popup() {
    if (Anim_Sourc) tv::Tweens().MoveWorld(node, Anim_Sourc->WorldPosition(), kSlideOut)->SetEase(tv::Ease::OutExpo);
}
