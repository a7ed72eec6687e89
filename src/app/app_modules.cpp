/*
 * Puts the client's modules into the registry in a fixed order, the lobby's first and the games
 * after them. RegisterModules is the full path: it runs RegisterLobbyModules, then moves in the
 * records that GameModules builds. GameModules registers nothing itself, so a caller can take the
 * game records without touching the registry.
 */
#include "app/app_modules.h"

#include "games/crash/crash_module.h"
#include "games/dragon_tiger/dt_module.h"
#include "games/roulette/rl_module.h"
#include "games/slots/slot_module.h"
#include "lobby/lobby.h"
#include "lobby/mail/mail_module.h"
#include "lobby/noty_popup/noty_popup.h"
#include "lobby/profile/profile.h"
#include "lobby/records/shop_record.h"
#include "lobby/refer/ranking.h"
#include "lobby/safe/safe.h"
#include "lobby/share/share.h"
#include "lobby/shop/shop_module.h"
#include "lobby/spinner/spinner_module.h"
#include "lobby/vip/vip_module.h"
#include "lobby/withdraw/withdraw.h"

namespace app {

void RegisterLobbyModules() {
    modules::Add(lobby::SplashModule());
    modules::Add(lobby::LoginModule());
    modules::Add(lobby::DashboardModule());
    modules::Add(lobby::SettingsModule());
    modules::Add(lobby::ExitModule());
    modules::Add(lobby::SpinnerModule());
    modules::Add(lobby::SpinnerRecordsModule());
    modules::Add(lobby::VipModule());
    modules::Add(lobby::DailyBonusModule());
    modules::Add(lobby::RefAndEarnModule());
    modules::Add(lobby::RankingModule());
    modules::Add(lobby::MailModule());
    modules::Add(lobby::NoticeModule());
    modules::Add(lobby::ProfileModule());
    modules::Add(lobby::ShareModule());
    modules::Add(lobby::NotyPopupModule());
    modules::Add(lobby::ShopModule());
    modules::Add(lobby::WithdrawModule());
    modules::Add(lobby::AddBankModule());
    modules::Add(lobby::SafeModule());
    modules::Add(lobby::RecordsModule());
}

// A new game is its folder under src/games and one line here.
std::vector<modules::Scene> GameModules() {
    // The braces make an initializer list, whose elements are constant, so each record is copied
    // into the vector; a Scene has to stay copyable.
    return {dragon_tiger::Module(), roulette::Module(), slots::Module(), crash::Module()};
}

void RegisterModules() {
    RegisterLobbyModules();
    // The returned vector lives until the loop ends, so its records can be moved out instead of
    // being copied again.
    for (modules::Scene& game : GameModules()) modules::Add(std::move(game));
}

}  // namespace app
