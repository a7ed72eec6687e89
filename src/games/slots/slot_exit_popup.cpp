#include "games/slots/slot_exit_popup.h"

#include "session/socket_event_manager.h"
#include "ui/labels.h"

namespace {
gamekit::LeavePolicy Policy() {
    gamekit::LeavePolicy p;
    p.closeRequest = [] { return SocketEventManager::Inst ? SocketEventManager::Inst->SLOT_CLOSE_GAME() : Json(); };
    p.lobbyAtOnce = true;
    return p;
}
}  // namespace

Slot_Exit_Popup::Slot_Exit_Popup() : Named(Policy()) {}

void Slot_Exit_Popup::Start() { labels::SetScreenLabels("Slot_Exit_Popup", node, labels::PlayersLanguage()); }
