/*
 * Defines the table's static events and gathers their addresses in one hub.
 */
#include "games/dragon_tiger/dt_event_setup.h"

tv::Event<const std::string&> DT_EventSetup::_DT_BetSelect;
tv::Event<const std::string&> DT_EventSetup::_DT_CHAAL;
tv::Event<const std::string&> DT_EventSetup::_DT_LEAVE;
tv::Event<> DT_EventSetup::_DT_PFB_COIN_KILL;
tv::Event<> DT_EventSetup::_DT_PFB_COIN_WIN_MOVE;

void DT_EventSetup::CLEAR_EVENT_DATA() { Hub().Clear(); }

const tablekit::Hub& DT_EventSetup::Hub() {
    // Built on the first call and then reused; it points to the events, so the kit raises the same
    // ones.
    static const tablekit::Hub hub{&_DT_BetSelect, &_DT_CHAAL, &_DT_LEAVE, &_DT_PFB_COIN_KILL, &_DT_PFB_COIN_WIN_MOVE};
    return hub;
}
