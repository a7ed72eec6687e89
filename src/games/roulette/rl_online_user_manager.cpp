/*
 * Configures the kit's user panel for Roulette; the list request is built on call and is a default
 * Json without a socket manager.
 */
#include "games/roulette/rl_online_user_manager.h"

#include "games/roulette/rl_sound_manager.h"
#include "session/socket_event_manager.h"

Roullate_Online_User_Manager::Roullate_Online_User_Manager()
    : Named({.events = "ROULETTE", .open = {rl_sfx::Payout, true}, .request = [] {
                 return SocketEventManager::Inst ? SocketEventManager::Inst->ROULETTE_JOINED_USER_LISTS() : Json();
             }}) {}
