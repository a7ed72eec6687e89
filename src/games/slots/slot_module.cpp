#include "games/slots/slot_module.h"

#include "games/slots/slot_layout.h"
#include "games/slots/slot_lucky_player.h"
#include "games/slots/slot_manager.h"
#include "games/slots/slot_ui_manager.h"

namespace slots {

modules::Scene Module() {
    using modules::Call;
    return {
        .name = "SlotMachin",
        .buildIndex = 6,
        .build = BuildSlotScene,
        .routes =
            {
                {"SLOT_GAME_INFO", Call(&Slot_Manager::JOIN_OLD_GAME)},
                // A result starts the reel sequence; "done" ends an automatic run.
                {"SLOT_STOP_SPIN", Call(&Slot_Manager::STOP_SPIN)},
                // A refused spin gives the spin lock back (the toast comes with
                // "SLOT_PLACE_BET", whose row has the header).
                {"SLOT_START_SPIN", {}, Call(&Slot_Manager::SPIN_REFUSED)},
                {"SLOT_PLACE_BET", {}, Call(&Slot_Manager::SPIN_REFUSED)},
                {"SLOT_JACKPOT_AMOUNT_UPDATE", Call(&Slot_UI_Manager::Update_JACKPOT)},
                {"SLOT_LUCKY_PLAYER", Call(&Slot_UI_Manager::SET_LUCKY_PLAYER)},
                {"SLOT_NEW_LUCKY_USERS", Call(&Slot_LuckyPlayer::SET_LIST_DATA)},
                {"SLOT_LUCKY_USERS_HISTORY", Call(&Slot_LuckyPlayer::SET_LIST_DATA)},
            },
        .showsWallet = true,
        .showWallet = modules::BalanceTo<Slot_UI_Manager>(&Slot_UI_Manager::SET_WALLET),
        .title = "Slots",
        // The journal's name for a spin (recovered rounds name the game by it);
        // the server never asks a player back into a machine.
        .gameType = "slots",
        .tile = {6, "PLAY_GAME_6", "lobby/tile_slots.svg"},
    };
}

}  // namespace slots
