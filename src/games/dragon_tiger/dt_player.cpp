/*
 * Ties the kit's seat to this table's event hub.
 */
#include "games/dragon_tiger/dt_player.h"

#include "games/dragon_tiger/dt_event_setup.h"

DT_Player::DT_Player() : Seat(tablekit::SeatPolicy{&DT_EventSetup::Hub(), "DT_Player"}) {}
