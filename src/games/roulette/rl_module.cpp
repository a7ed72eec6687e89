/*
 * Describes Roulette to the client as one record: how the scene is built, which method takes which
 * server event, how the wallet is shown and how the game appears in the lobby. The table's manager
 * takes the round, bet and seat events, while the list of joined users goes to its own panel.
 */
#include "games/roulette/rl_module.h"

#include "games/roulette/rl_event_setup.h"
#include "games/roulette/rl_layout.h"
#include "games/roulette/rl_manager.h"
#include "games/roulette/rl_online_user_manager.h"
#include "games/roulette/rl_player_manager.h"

namespace roulette {

// Call names its class explicitly where the handler is inherited: &Roullate_Manager::SEAT_USER has
// the type of a base class member pointer, so the class could not be deduced as Roullate_Manager.
modules::Scene Module() {
    using modules::Call;
    // Designated initialisers must keep the order in which modules::Scene declares its fields.
    return {
        .name = "Roulette",
        .buildIndex = 4,
        .build = BuildRouletteScene,
        .routes =
            {
                {"ROULETTE_GAME_INFO", Call(&Roullate_Manager::JOIN_OLD_GAME)},
                {"ROULETTE_INIT_GAME", Call(&Roullate_Manager::INIT_GAME)},
                {"ROULETTE_GAME_TIMER_START", Call(&Roullate_Manager::GAME_TIMER_START)},
                // The spin belongs to the wheel, so it ends when the table goes.
                {"ROULETTE_START_SPIN", Call(&Roullate_Manager::START_SPIN)},
                {"ROULETTE_WINNER_DECLARE", Call(&Roullate_Manager::WINNER_DECLARE)},
                {"ROULETTE_WINNERS_INFO", Call<Roullate_Manager>(&Roullate_Manager::WinCoinMove_To_Winner)},
                {"ROULETTE_BET_INFO", Call<Roullate_Manager>(&Roullate_Manager::BET_INFO)},
                {"ROULETTE_JOIN_USERS", Call<Roullate_Manager>(&Roullate_Manager::SEAT_USER)},
                {"ROULETTE_LEAVE_USERS", Call<Roullate_Manager>(&Roullate_Manager::LEAVE_USER)},
                {"ROULETTE_JOINED_USER_LISTS",
                 Call<Roullate_Online_User_Manager>(&Roullate_Online_User_Manager::SET_ONLINE_USER_LIST)},
            },
        // The player's panel shows the balance the server totals.
        .showsWallet = true,
        .showWallet = modules::BalanceTo<Roullate_PlayerManager>(&Roullate_PlayerManager::SET_WALLET),
        .clearHub = Roullate_EventSetup::CLEAR_EVENT_DATA,
        .title = "Roulette",
        .gameType = "roulette",
        .packageKey = "roulette",
        .tile = {1, "Tile_Roulette", "lobby/tile_roulette.svg"},
    };
}

}  // namespace roulette
