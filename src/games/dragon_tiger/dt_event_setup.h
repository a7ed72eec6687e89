#pragma once
// The Dragon Tiger scene's event hub: static multicast events that the
// table's objects raise and hear among themselves. Subscribing returns a
// token; objects keep theirs while they are active, so a destroyed object is
// never called.
#include <string>

#include "games/table/hub.h"
#include "platform/event.h"

class DT_EventSetup {
public:
    // A chip button was touched; the argument is the button's name.
    static tv::Event<const std::string&> _DT_BetSelect;
    // A seated user bet; the argument is the user id.
    static tv::Event<const std::string&> _DT_CHAAL;
    // A user left the table; the argument is the user id.
    static tv::Event<const std::string&> _DT_LEAVE;
    // Every chip on the table destroys itself.
    static tv::Event<> _DT_PFB_COIN_KILL;
    // Every chip on the table starts its payout flight.
    static tv::Event<> _DT_PFB_COIN_WIN_MOVE;

    static void BetSelect(const std::string& chipName) { _DT_BetSelect.Invoke(chipName); }
    static void CHAAL(const std::string& userId) { _DT_CHAAL.Invoke(userId); }
    static void LEAVE(const std::string& userId) { _DT_LEAVE.Invoke(userId); }
    static void PFB_COIN_DT() { _DT_PFB_COIN_KILL.Invoke(); }
    static void PFB_COIN_WIN_MOVE() { _DT_PFB_COIN_WIN_MOVE.Invoke(); }

    // Empties every event at once (leaving the table, return from the
    // background). Tokens held by live objects become no-ops.
    static void CLEAR_EVENT_DATA();

    // The same events, for the table kit.
    static const tablekit::Hub& Hub();
};
