#include "games/dragon_tiger/dt_online_user_manager.h"

#include "games/dragon_tiger/dt_sound_manager.h"
#include "session/socket_event_manager.h"

namespace {
tablekit::OnlineUsersPolicy Policy() {
    tablekit::OnlineUsersPolicy p;
    p.events = "DRAGON_TIGER";
    p.open = dt_sfx::kClick;
    p.close = dt_sfx::kClick;
    p.request = [] {
        return SocketEventManager::Inst ? SocketEventManager::Inst->DRAGON_TIGER_JOINED_USER_LISTS() : Json();
    };
    return p;
}
}  // namespace

DT_Online_User_Manager::DT_Online_User_Manager() : Named(Policy()) {}
