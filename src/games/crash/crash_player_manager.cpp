/*
 * Spreads the join answer over the screen: round id, bet, wallet and saved settings come from the
 * message, while the player's name and picture come from the session state.
 */
#include "games/crash/crash_player_manager.h"

#include "games/crash/crash_controller.h"
#include "games/crash/crash_ui_manager.h"
#include "platform/json/value.h"
#include "session/overlays.h"
#include "session/state.h"

void Crash_PlayerManager::SET_PLAYER_DATA(const Json& data) {
    static constexpr const char* kWhere = "CRASH_GAME_INFO";
    if (Crash_UI_Manager::Inst) Crash_UI_Manager::Inst->SetGameID(jv::Str(data, "game_id", kWhere).value_or(""));
    CrashController* c = CrashController::Instance;
    if (c) {
        // A readable "bet_amount" in the settings below replaces this one: 100 here and 50 there
        // leaves 50.
        if (auto bet = jv::Int(data, "user_total_bet_amount", kWhere)) c->SetBetAmountFromServer(*bet);
        if (auto wallet = jv::Money(data, "total_wallet", kWhere)) c->SetTotalWalletAmountFromServer(*wallet);
    }
    const Json user = jv::Obj(data, "user_info", kWhere).value_or(Json::object());
    if (c && jv::Member(user, "crash_config")) {
        const Json config = jv::Obj(user, "crash_config", kWhere).value_or(Json::object());
        // Empty or absent settings leave the controller's own untouched.
        if (config.is_object() && !config.empty()) {
            if (auto bet = jv::Int(config, "bet_amount", kWhere)) c->SetBetAmountFromServer(*bet);
            // Unlike Crash_Manager::ApplyConfig, this passes the settings on in any mode, with
            // "manual" as the fallback, and gives false as the last argument.
            c->SetUserInfoConfigFromServer(jv::Float(config, "flee_condition", kWhere).value_or(0),
                                           jv::Int(config, "profit_on_stop", kWhere).value_or(0),
                                           jv::Money(config, "profit_win_amount", kWhere).value_or(0),
                                           jv::Int(config, "loss_on_stop", kWhere).value_or(0),
                                           jv::Money(config, "profit_loss_amount", kWhere).value_or(0),
                                           jv::Bool(config, "auto_remove", kWhere).value_or(false),
                                           jv::Str(config, "mode", kWhere).value_or("manual"), false);
        }
    }
    // The label and the picture are each optional; one that is not set is skipped.
    if (GS::Inst) {
        if (Txt_UserName) Txt_UserName->Txt().text = GS::Inst->_userData.Name;
        if (User_Pic) User_Pic->LoadIMG(GS::Inst->_userData.PicUrl, false, false);
    }
}
