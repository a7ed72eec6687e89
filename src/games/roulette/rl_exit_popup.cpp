#include "games/roulette/rl_exit_popup.h"

#include "games/roulette/rl_event_setup.h"
#include "games/roulette/rl_sound_manager.h"
#include "session/socket_event_manager.h"

namespace {
gamekit::LeavePolicy Policy() {
    gamekit::LeavePolicy p;
    p.click = rl_sfx::kClick;
    p.stopMusic = false;
    p.clearHub = Roullate_EventSetup::CLEAR_EVENT_DATA;
    p.closeRequest = [] { return SocketEventManager::Inst ? SocketEventManager::Inst->ROULETTE_CLOSE_GAME() : Json(); };
    p.lobbyAtOnce = true;
    return p;
}
}  // namespace

Roullate_Exit_Popup::Roullate_Exit_Popup() : Named(Policy()) {}
