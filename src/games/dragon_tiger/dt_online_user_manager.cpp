/*
 * Sets up the kit's user panel for this table: event prefix, click effects and the list request.
 */
#include "games/dragon_tiger/dt_online_user_manager.h"

#include "games/dragon_tiger/dt_sound_manager.h"
#include "session/socket_event_manager.h"

DT_Online_User_Manager::DT_Online_User_Manager()
    : Named({.events = "DRAGON_TIGER", .open = dt_sfx::kClick, .close = dt_sfx::kClick, .request = [] {
                 // Without a socket manager the request yields a default Json instead of
                 // dereferencing null.
                 return SocketEventManager::Inst ? SocketEventManager::Inst->DRAGON_TIGER_JOINED_USER_LISTS() : Json();
             }}) {}
