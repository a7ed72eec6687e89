/*
 * Holds the scene's static event lists, and clears them or lends them to the shared table code.
 */
#include "games/crash/crash_event_setup.h"

tv::Event<const std::string&> Crash_EventSetup::_DT_BetSelect;
tv::Event<const std::string&> Crash_EventSetup::_DT_CHAAL;
tv::Event<const std::string&> Crash_EventSetup::_DT_LEAVE;
tv::Event<const Json&> Crash_EventSetup::_DT_SEAT;
tv::Event<> Crash_EventSetup::_DT_PFB_COIN_KILL;
tv::Event<> Crash_EventSetup::_DT_PFB_COIN_WIN_MOVE;

void Crash_EventSetup::CLEAR_EVENT_DATA() {
    Hub().Clear();
    // The seat list is not part of the hub, so it has to be emptied separately.
    _DT_SEAT.Clear();
}

const tablekit::Hub& Crash_EventSetup::Hub() {
    static const tablekit::Hub hub{&_DT_BetSelect, &_DT_CHAAL, &_DT_LEAVE, &_DT_PFB_COIN_KILL, &_DT_PFB_COIN_WIN_MOVE};
    return hub;
}
