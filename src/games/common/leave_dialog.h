#pragma once
// A game's leave-table dialog. It opens and closes with the shared pop-up
// animation (closing in 0.3 s). Yes empties the game's event hub before the
// close request goes, so nothing of the table hears the table's last events,
// and then returns to the lobby (modules::kLobby) at once, without waiting
// for the answer; a game whose answer brings the lobby waits for it.
//
// Policy (LeavePolicy):
// - click: on opening, closing and yes (DT: effect 0; Roulette: 38; Crash:
//   2; Slots: none).
// - stopMusic: the music stops before leaving (DT only).
// - clearHub: the game's hub clean-up (DT_EventSetup::CLEAR_EVENT_DATA;
//   Slots has no hub).
// - closeRequest: the game's close request ("DRAGON_TIGER_CLOSE_GAME").
// - lobbyAtOnce: false when the close answer loads the lobby (Crash).
#include <functional>

#include "games/common/sound_manager.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"

namespace gamekit {

struct LeavePolicy {
    Effect click = {};
    bool stopMusic = false;
    std::function<void()> clearHub = {};
    std::function<Json()> closeRequest = {};
    bool lobbyAtOnce = true;
};

class LeaveDialog : public tv::Behaviour {
public:
    explicit LeaveDialog(LeavePolicy policy);

    void Open_Popup();
    void Close_Popup();
    void BTN_YES();

private:
    LeavePolicy policy_;
};

}  // namespace gamekit
