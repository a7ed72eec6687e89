#pragma once
// The Roulette scene's event hub: static multicast events that the table's
// objects raise and hear among themselves. Subscribing returns a token;
// objects keep theirs while they are active, so a destroyed object is never
// called.
#include <string>

#include "games/table/hub.h"
#include "platform/event.h"

class Roullate_EventSetup {
public:
    // A chip button was touched; the argument is the button's name.
    static tv::Event<const std::string&> _Roullate_BetSelect;
    // A bet spot was touched; the argument is the spot's node name ("7_b").
    static tv::Event<const std::string&> _Roullate_BetSelect_SEND;
    // A seated user bet; the argument is the user id.
    static tv::Event<const std::string&> _Roullate_CHAAL;
    // A user left the table; the argument is the user id.
    static tv::Event<const std::string&> _Roullate_LEAVE;
    // Every bet spot hides its highlight.
    static tv::Event<> _RESET_ALL_GLOW;
    // Every chip on the table destroys itself.
    static tv::Event<> _ROULLATE_PFB_COIN_KILL;
    // Every chip on the table starts its payout flight.
    static tv::Event<> _ROULLATE_PFB_COIN_WIN_MOVE;

    static void BetSelect(const std::string& chipName) { _Roullate_BetSelect.Invoke(chipName); }
    static void BetSelect_SEND(const std::string& spotName) { _Roullate_BetSelect_SEND.Invoke(spotName); }
    static void CHAAL(const std::string& userId) { _Roullate_CHAAL.Invoke(userId); }
    static void LEAVE(const std::string& userId) { _Roullate_LEAVE.Invoke(userId); }
    static void RESET_ALL_GLOW() { _RESET_ALL_GLOW.Invoke(); }
    static void PFB_COIN_ROULLATE() { _ROULLATE_PFB_COIN_KILL.Invoke(); }
    static void PFB_COIN_WIN_MOVE() { _ROULLATE_PFB_COIN_WIN_MOVE.Invoke(); }

    // Empties every event at once (leaving the table, return from the
    // background). Tokens held by live objects become no-ops.
    static void CLEAR_EVENT_DATA();

    // The same events, for the table kit.
    static const tablekit::Hub& Hub();
};
