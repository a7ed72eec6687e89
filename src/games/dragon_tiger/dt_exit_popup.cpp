#include "games/dragon_tiger/dt_exit_popup.h"

#include "games/dragon_tiger/dt_event_setup.h"
#include "games/dragon_tiger/dt_sound_manager.h"
#include "session/socket_event_manager.h"

namespace {
gamekit::LeavePolicy Policy() {
    gamekit::LeavePolicy p;
    p.click = dt_sfx::kClick;
    p.stopMusic = true;
    p.clearHub = DT_EventSetup::CLEAR_EVENT_DATA;
    p.closeRequest = [] {
        return SocketEventManager::Inst ? SocketEventManager::Inst->DRAGON_TIGER_CLOSE_GAME() : Json();
    };
    p.lobbyAtOnce = true;
    return p;
}
}  // namespace

DT_Exit_Popup::DT_Exit_Popup() : Named(Policy()) {}
