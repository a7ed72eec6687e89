#pragma once
// The Crash scene's event hub: the table games' six static multicast lists.
// Only the chip choice (_DT_BetSelect) has listeners in Crash; the others
// keep the pattern the table games share and are never raised here.
// Subscribing returns a token whose destruction unsubscribes.
#include <string>

#include "games/table/hub.h"
#include "platform/event.h"
#include "platform/json/json.h"

class Crash_EventSetup {
public:
    static tv::Event<const std::string&> _DT_BetSelect;  // a chip box was touched: its name
    static tv::Event<const std::string&> _DT_CHAAL;      // a player bet: the player id
    static tv::Event<const std::string&> _DT_LEAVE;      // a player left: the player id
    static tv::Event<const Json&> _DT_SEAT;              // a player took a seat
    static tv::Event<> _DT_PFB_COIN_KILL;
    static tv::Event<> _DT_PFB_COIN_WIN_MOVE;

    static void SelectedBET_DT(const std::string& box) { _DT_BetSelect.Invoke(box); }
    static void BET_CHAAL(const std::string& id) { _DT_CHAAL.Invoke(id); }
    static void USER_LEAVE(const std::string& id) { _DT_LEAVE.Invoke(id); }
    static void USER_SEAT(const Json& seat) { _DT_SEAT.Invoke(seat); }
    static void PFB_COIN_DT() { _DT_PFB_COIN_KILL.Invoke(); }
    static void PFB_COIN_DT_WIN_MOVE() { _DT_PFB_COIN_WIN_MOVE.Invoke(); }

    // Empties every list at once: leaving the game, and the return from the
    // background inside it. Tokens held by live objects become no-ops.
    static void CLEAR_EVENT_DATA();

    // The same lists, for the table kit's pieces.
    static const tablekit::Hub& Hub();
};
