#pragma once
// The Dragon Tiger table's conductor: joining, the round's phases, the card
// reveal, the winner and the bets the player sends, over the kit's table
// (chips, seats, users joining and leaving, the payout).
//
// At the payout the chips gather on the winning side's chip point and the
// table is cleared 1.5 s after the payout began.
#include <string>

#include "games/common/named.h"
#include "games/table/table.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"
#include "platform/timer/scheduler.h"

class DT_Manager : public gamekit::Named<DT_Manager, tablekit::Table> {
public:
    std::string GameID;
    std::string Win_Side;
    std::string DragonCard, TigerCard;
    tv::Node* Left_Card = nullptr;   // dragon card (a DT_CardView)
    tv::Node* Right_Card = nullptr;  // tiger card

    DT_Manager();

    // Server events.
    void JOIN_OLD_GAME(const Json& data);
    void INIT_GAME(const Json& data);
    void GAME_TIMER_START(const Json& data);
    void START_MAIN_TIMER(const Json& data);
    // Starts the reveal sequence; it belongs to this table and ends with it.
    void START_SPIN(const Json& data);
    void WINNER_DECLARE(const Json& data);

    void RESET_CARD();
    // "dragon", "tie"; anything else is tiger.
    void USER_SEND_BET(const std::string& side);

    // The winning side's chip point.
    tv::Node* GatherPoint() const override;
    // Gives a card image the artwork named `sprite` (a card id or the back);
    // an unknown name leaves it as it is.
    static void SetCardSprite(tv::Node* card, const std::string& sprite);

protected:
    void ClearTable() override;

private:
    tv::Task Reveal(std::string dragonCard, std::string tigerCard);
    void ShowGameID(const Json& data, const char* where);
};
