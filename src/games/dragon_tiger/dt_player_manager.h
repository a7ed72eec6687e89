#pragma once
// The six seats, the player's own panel and the bet broadcast that draws
// every chip on the table (the kit's seat manager), with the table's three
// betting areas and its card artwork lists.
//
// A chip lands within 1.1 scene units of its area's chip point, or of the
// area itself when it comes from a seat.
#include <string>
#include <vector>

#include "games/common/named.h"
#include "games/table/seat_manager.h"

class DT_PlayerManager : public gamekit::Named<DT_PlayerManager, tablekit::SeatManager> {
public:
    // Card artwork.
    std::vector<std::string> Card_List;  // card ids that have artwork
    std::string BackCard;

    // Betting areas, and one chip point in each.
    tv::Node* DragonBox = nullptr;
    tv::Node* TieBox = nullptr;
    tv::Node* TigerBox = nullptr;
    tv::Node* Dragon_Coin_Local_OBJ = nullptr;
    tv::Node* Tie_Coin_Local_OBJ = nullptr;
    tv::Node* Tiger_Coin_Local_OBJ = nullptr;

    DT_PlayerManager();

    // The area a bet names ("dragon", "tie", "tiger") and its chip point;
    // nullptr for an unknown side.
    tv::Node* AreaOf(const std::string& side) const override;
    tv::Node* ChipPointOf(const std::string& side) const;
    tv::Node* LandingPoint(const std::string& side, bool fromSeat) const override;

protected:
    void ShowTotals(const jv::Ref& bet) override;
};
