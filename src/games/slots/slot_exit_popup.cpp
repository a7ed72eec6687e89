/*
 * Gives the kit's leave dialog its closing request, an empty Json if there is no socket manager,
 * and its labels.
 */
#include "games/slots/slot_exit_popup.h"

#include "session/socket_event_manager.h"
#include "ui/labels.h"

Slot_Exit_Popup::Slot_Exit_Popup()
    : Named({.closeRequest = [] {
          return SocketEventManager::Inst ? SocketEventManager::Inst->SLOT_CLOSE_GAME() : Json();
      }}) {}

void Slot_Exit_Popup::Start() { labels::SetScreenLabels("Slot_Exit_Popup", node, labels::PlayersLanguage()); }
