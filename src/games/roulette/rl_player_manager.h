#pragma once
// The six seats, the player's own panel and the bet broadcast that draws
// every chip on the table (the kit's seat manager), over the table's bet
// spots.
//
// Roulette's chips land on the spot the bet names, within half a scene unit
// of its chip point (off the spot's caption), and take 1.5 s to get there;
// other players' chips vanish 1.1 s after they were drawn, the player's stay.
// The panel's result plays at every payout flight until the table clears.
#include <string>

#include "games/common/named.h"
#include "games/table/seat.h"
#include "games/table/seat_manager.h"

// One seat at the Roulette table (the kit's seat on Roullate_EventSetup, with
// no win ring).
class Roullate_Player : public tablekit::Seat {
public:
    Roullate_Player();
};

class Roullate_PlayerManager : public gamekit::Named<Roullate_PlayerManager, tablekit::SeatManager> {
public:
    // One scene unit of the felt in layout pixels.
    static constexpr float kSceneUnit = 4.f;

    Roullate_PlayerManager();

    // The names the Part gives the player's panel (the kit's fields).
    tv::Node*& TxtUserName() { return Txt_MyUserName; }
    tv::Node*& TxtUserChips() { return Txt_MyUser_Chips; }

    // The spot a bet id names ("7" -> the node "7_b"); nullptr for none.
    tv::Node* AreaOf(const std::string& side) const override;
    // The spot's "ChipPoint", or the spot itself without one.
    tv::Node* LandingPoint(const std::string& side, bool fromSeat) const override;

protected:
    void ShowTotals(const jv::Ref& bet) override;
};
