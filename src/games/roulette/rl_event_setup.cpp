/*
 * Defines the table's static events and empties them together: CLEAR_EVENT_DATA clears five
 * through the kit's hub and the other two directly.
 */
#include "games/roulette/rl_event_setup.h"

tv::Event<const std::string&> Roullate_EventSetup::_Roullate_BetSelect;
tv::Event<const std::string&> Roullate_EventSetup::_Roullate_BetSelect_SEND;
tv::Event<const std::string&> Roullate_EventSetup::_Roullate_CHAAL;
tv::Event<const std::string&> Roullate_EventSetup::_Roullate_LEAVE;
tv::Event<> Roullate_EventSetup::_RESET_ALL_GLOW;
tv::Event<> Roullate_EventSetup::_ROULLATE_PFB_COIN_KILL;
tv::Event<> Roullate_EventSetup::_ROULLATE_PFB_COIN_WIN_MOVE;

void Roullate_EventSetup::CLEAR_EVENT_DATA() {
    Hub().Clear();
    // Hub() doesn't list these two, so a new event must join its list or be cleared here.
    _Roullate_BetSelect_SEND.Clear();
    _RESET_ALL_GLOW.Clear();
}

const tablekit::Hub& Roullate_EventSetup::Hub() {
    static const tablekit::Hub hub{&_Roullate_BetSelect, &_Roullate_CHAAL, &_Roullate_LEAVE, &_ROULLATE_PFB_COIN_KILL,
                                   &_ROULLATE_PFB_COIN_WIN_MOVE};
    return hub;
}
