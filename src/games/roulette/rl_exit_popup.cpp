/*
 * Sets up the shared leave dialog with this table's click sound, event clearing and close request.
 */
#include "games/roulette/rl_exit_popup.h"

#include "games/roulette/rl_event_setup.h"
#include "games/roulette/rl_sound_manager.h"
#include "session/socket_event_manager.h"

Roullate_Exit_Popup::Roullate_Exit_Popup()
    : Named({.click = rl_sfx::kClick, .clearHub = Roullate_EventSetup::CLEAR_EVENT_DATA, .closeRequest = [] {
                 // Without a socket manager the request yields a default Json.
                 return SocketEventManager::Inst ? SocketEventManager::Inst->ROULETTE_CLOSE_GAME() : Json();
             }}) {}
