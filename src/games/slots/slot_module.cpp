#include "games/slots/slot_module.h"

#include "games/slots/slot_layout.h"
#include "games/slots/slot_lucky_player.h"
#include "games/slots/slot_manager.h"
#include "games/slots/slot_ui_manager.h"
#include "session/state.h"

namespace slots {

modules::Scene Module() {
    using modules::Call;
    modules::Scene s;
    s.name = "SlotMachin";
    s.buildIndex = 6;
    s.build = BuildSlotScene;
    s.title = "Slots";
    // The journal's name for a spin (recovered rounds name the game by it);
    // the server never asks a player back into a machine.
    s.gameType = "slots";
    s.tile = {6, "PLAY_GAME_6", "lobby/tile_slots.svg"};
    s.routes = {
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
    };
    s.showsWallet = true;
    s.showWallet = [](bool hadTotal) {
        if (hadTotal && Slot_UI_Manager::Inst && GS::Inst) Slot_UI_Manager::Inst->SET_WALLET(GS::Inst->_userData.Chips);
    };
    return s;
}

}  // namespace slots
