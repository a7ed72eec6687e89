/*
 * Gives the kit's leave dialog this game's click, hub clearing and closing message. Without a
 * socket manager the request is an empty Json.
 */
#include "games/dragon_tiger/dt_exit_popup.h"

#include "games/dragon_tiger/dt_event_setup.h"
#include "games/dragon_tiger/dt_sound_manager.h"
#include "session/socket_event_manager.h"

DT_Exit_Popup::DT_Exit_Popup()
    : Named(
          {.click = dt_sfx::kClick, .stopMusic = true, .clearHub = DT_EventSetup::CLEAR_EVENT_DATA, .closeRequest = [] {
               return SocketEventManager::Inst ? SocketEventManager::Inst->DRAGON_TIGER_CLOSE_GAME() : Json();
           }}) {}
