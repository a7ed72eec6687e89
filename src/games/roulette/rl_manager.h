#pragma once
// The Roulette table's conductor: joining (also in the middle of a round),
// the round's phases, the bets the player sends from the spot touched, the
// winning spots and the number's call, over the kit's table (chips, seats,
// users joining and leaving, the payout).
//
// At the payout the chips gather at the total-bet icon and the table is
// cleared 3 s after the payout began: the total bet shows "0".
#include <string>
#include <vector>

#include "games/common/named.h"
#include "games/table/table.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"

class Roullate_NumberClicked;

class Roullate_Manager : public gamekit::Named<Roullate_Manager, tablekit::Table> {
public:
    std::string GameID;
    // Animator of the table: "Table_Anim_Start" zooms to the wheel,
    // "Table_Anim_Stop" back to the table.
    tv::Node* TableZoomAnim = nullptr;
    std::vector<Roullate_NumberClicked*> All_HightLight_Glow_OBJ;  // every bet spot

    Roullate_Manager();

    // Server events.
    void JOIN_OLD_GAME(const Json& data);
    void INIT_GAME(const Json& data);
    void GAME_TIMER_START(const Json& data);
    void START_SPIN(const Json& data);
    void WINNER_DECLARE(const Json& data);
    // Starts the countdown of `type` ("M" betting, "N" plain) from "timer";
    // the table takes bets from then on.
    void START_MAIN_TIMER(const Json& data, const std::string& type);

    // A spot's button: the click, then the spot of that bet id is announced.
    void ON_SEND_BET_Box_Click(const std::string& betId);
    // Sends the player's bet of the chosen chip on `betId`, unchecked: the
    // server refuses what it does not take.
    void USER_SEND_BET(const std::string& betId);
    void RESET_ALL_BOX_GLOW();
    // Plays the glow of every spot named in the list of bet ids.
    void Hendle_HightLight_Glow_Anim(const Json& winnerSlots);
    // Calls the number: text "0" to "36" plays its effect, anything else nothing.
    void WIN_NO_SOUND(const std::string& number);

    // The spot node of that name ("7_b", "red"); nullptr for none.
    tv::Node* SpotNamed(const std::string& name) const;
    tv::Node* GatherPoint() const override;

protected:
    void ClearTable() override;

private:
    void ShowGameID(const Json& data, const char* where);
    void Status(const std::string& text);
};
