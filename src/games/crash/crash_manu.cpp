#include "games/crash/crash_manu.h"

#include "games/crash/crash_event_setup.h"
#include "games/crash/crash_sound_manager.h"
#include "platform/tween/tween.h"
#include "session/socket_event_manager.h"

namespace {

gamekit::MenuPolicy MenuPolicy() {
    gamekit::MenuPolicy p;
    p.switchesWhenMissing = 1;
    p.secondaryFollowsSound = true;
    p.openAnchor = "SettingDestination";
    p.closeAnchor = "SettingSource";
    p.slideSeconds = 0.3f;
    p.closeEase = tv::Ease::InExpo;
    p.openToggles = true;
    p.hideRulesUntilTop = true;
    return p;
}

gamekit::LeavePolicy LeavePolicy() {
    gamekit::LeavePolicy p;
    p.click = crash_sfx::kClick;
    p.clearHub = Crash_EventSetup::CLEAR_EVENT_DATA;
    p.closeRequest = [] { return SocketEventManager::Inst ? SocketEventManager::Inst->CRASH_CLOSE_GAME() : Json(); };
    p.lobbyAtOnce = false;
    return p;
}

}  // namespace

Crash_Manu::Crash_Manu() : Named(MenuPolicy()) {}

Crash_Exit::Crash_Exit() : Named(LeavePolicy()) {}

void Crash_ScaleInOutAnim::OnEnable() {
    if (started_) return;
    started_ = true;
    tv::Tweens().Scale(node, {0.9f, 0.9f}, 0.5f)->SetLoops(-1, tv::LoopType::Yoyo).SetEase(tv::Ease::InOutSine);
}
