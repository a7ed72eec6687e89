#include "games/roulette/rl_online_user_manager.h"

#include "games/roulette/rl_sound_manager.h"
#include "session/socket_event_manager.h"

namespace {
tablekit::OnlineUsersPolicy Policy() {
    tablekit::OnlineUsersPolicy p;
    p.events = "ROULETTE";
    p.open = {rl_sfx::Payout, true};
    p.request = [] {
        return SocketEventManager::Inst ? SocketEventManager::Inst->ROULETTE_JOINED_USER_LISTS() : Json();
    };
    return p;
}
}  // namespace

Roullate_Online_User_Manager::Roullate_Online_User_Manager() : Named(Policy()) {}
