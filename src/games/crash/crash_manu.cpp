/*
 * Sets the options that turn the shared menu and leave dialog into Crash's own, and runs an
 * endless pulse on a node.
 */
#include "games/crash/crash_manu.h"

#include "games/crash/crash_event_setup.h"
#include "games/crash/crash_sound_manager.h"
#include "platform/tween/tween.h"
#include "session/socket_event_manager.h"

Crash_Manu::Crash_Manu()
    : Named({.switchesWhenMissing = 1,
             .secondaryFollowsSound = true,
             .openAnchor = "SettingDestination",
             .openToggles = true,
             .hideRulesUntilTop = true}) {}

// Without a socket manager the close request is an empty Json.
Crash_Exit::Crash_Exit()
    : Named({.click = crash_sfx::kClick,
             .clearHub = Crash_EventSetup::CLEAR_EVENT_DATA,
             .closeRequest =
                 [] { return SocketEventManager::Inst ? SocketEventManager::Inst->CRASH_CLOSE_GAME() : Json(); },
             .lobbyAtOnce = false}) {}

void Crash_ScaleInOutAnim::OnEnable() {
    // Later enables stop here; otherwise each would add another endless tween on the same scale.
    if (started_) return;
    started_ = true;
    tv::Tweens().Scale(node, {0.9f, 0.9f}, 0.5f)->SetLoops(-1, tv::LoopType::Yoyo).SetEase(tv::Ease::InOutSine);
}
