/*
 * Describes Dragon Tiger to the client as one value: the scene and its builder, a table from
 * server event names to handlers, and the wallet and clean-up hooks. Rounds, bets and seats are
 * routed to DT_Manager, the user list and the result history to their own panels, and the balance
 * to DT_PlayerManager. The event names are plain text, so a misspelt one still compiles.
 */
#include "games/dragon_tiger/dt_module.h"

#include "games/dragon_tiger/dt_event_setup.h"
#include "games/dragon_tiger/dt_full_history_manager.h"
#include "games/dragon_tiger/dt_layout.h"
#include "games/dragon_tiger/dt_manager.h"
#include "games/dragon_tiger/dt_online_user_manager.h"
#include "games/dragon_tiger/dt_player_manager.h"

namespace dragon_tiger {

modules::Scene Module() {
    using modules::Call;
    // Designated initializers must follow the field order of modules::Scene. Call names DT_Manager
    // explicitly for handlers the class inherits, such as BET_INFO: a pointer to an inherited
    // member has the base class's type, so DT_Manager could not be deduced from it.
    return {
        .name = "DragonTiger",
        .buildIndex = 3,
        .build = BuildDragonTigerScene,
        .routes =
            {
                {"DRAGON_TIGER_GAME_INFO", Call(&DT_Manager::JOIN_OLD_GAME)},
                // VS screen, table reset, then the seats.
                {"DRAGON_TIGER_INIT_GAME", Call(&DT_Manager::INIT_GAME)},
                {"DRAGON_TIGER_GAME_TIMER_START", Call(&DT_Manager::GAME_TIMER_START)},
                // The reveal sequence belongs to the table, so it ends when the table goes.
                {"DRAGON_TIGER_START_SPIN", Call(&DT_Manager::START_SPIN)},
                {"DRAGON_TIGER_WINNER_DECLARE", Call(&DT_Manager::WINNER_DECLARE)},
                {"DRAGON_TIGER_WINNERS_INFO", Call<DT_Manager>(&DT_Manager::WinCoinMove_To_Winner)},
                {"DRAGON_TIGER_BET_INFO", Call<DT_Manager>(&DT_Manager::BET_INFO)},
                {"DRAGON_TIGER_JOIN_USERS", Call<DT_Manager>(&DT_Manager::SEAT_USER)},
                {"DRAGON_TIGER_LEAVE_USERS", Call<DT_Manager>(&DT_Manager::LEAVE_USER)},
                {"DRAGON_TIGER_JOINED_USER_LISTS",
                 Call<DT_Online_User_Manager>(&DT_Online_User_Manager::SET_ONLINE_USER_LIST)},
                {"DRAGON_TIGER_RESULT_HISTORY", Call(&DT_Full_HistoryManager::SET_DATA)},
            },
        // The player's panel shows the balance the server totals.
        .showsWallet = true,
        .showWallet = modules::BalanceTo<DT_PlayerManager>(&DT_PlayerManager::SET_WALLET),
        .clearHub = DT_EventSetup::CLEAR_EVENT_DATA,
        .title = "Dragon Tiger",
        .gameType = "dragon_tiger",
        .packageKey = "dragon_tiger",
        .tile = {0, "Tile_DragonTiger", "lobby/tile_dragon_tiger.svg"},
    };
}

}  // namespace dragon_tiger
