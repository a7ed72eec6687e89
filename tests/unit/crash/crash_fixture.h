#pragma once
// The Crash scene on the fake platform and the hand-advanced clock, with the
// session objects it talks to (tvtest::GameFixture).
#include <string>

#include "games/crash/crash_controller.h"
#include "games/crash/crash_layout.h"
#include "games/crash/crash_manager.h"
#include "games/crash/crash_module.h"
#include "games/table/hub.h"
#include "platform/scene/scene_manager.h"
#include "session/overlays.h"
#include "support/game_fixture.h"
#include "ui/labels.h"
#include "unit/packages/source_package.h"

namespace crashtest {

struct Options {
    bool storeSwitches = true;  // false: the store has no "music" key
    int language = 0;
    double wallet = 10000;
};

struct CrashFixture : tvtest::GameFixture {
    pkgtest::SourcePackage package{{}, "crash"};

    explicit CrashFixture(Options o = {})
        : GameFixture({.storeSwitches = o.storeSwitches, .language = o.language}), wallet(o.wallet) {
        gs->_userData.Name = "Guest100001";
        gs->_userData.Chips = o.wallet;
        Open(crash::Module());
    }

    CrashController& C() { return *CrashController::Instance; }

    // Joins during the set-up of a round (nothing running yet).
    void Join(Json extra = Json::object()) {
        Json d = {{"game_id", "R1"},
                  {"game_state", "init_game"},
                  {"total_wallet", wallet},
                  {"user_total_bet_amount", 0},
                  {"user_info", {{"_id", "me"}}},
                  {"last_win_cards", Json::array()}};
        for (auto& [k, v] : extra.items()) d[k] = v;
        Event("CRASH_GAME_INFO", d);
    }
    void Countdown(float timer) { Event("CRASH_GAME_TIMER_START", {{"game_id", "R1"}, {"timer", timer}}); }
    void Fly(float crash) {
        Event("CRASH_PLAN_START",
              {{"game_id", "R1"}, {"timer", (crash - 1) / 0.08f}, {"win_info", {{"sec", 0}, {"crash_reward", crash}}}});
    }
    // A countdown of `timer` seconds run to its end (and the second after it),
    // then the flight.
    void CountdownAndFly(float crash, float timer = 10) {
        Countdown(timer);
        Advance(timer + 1.05);
        Fly(crash);
    }
    void Tap(const std::string& path) { tvtest::Fixture::Tap(N(path)); }

    std::string ToastHeader() {
        return CommenMSG::Inst && CommenMSG::Inst->txtHeader ? CommenMSG::Inst->txtHeader->Txt().text : "";
    }
    std::string ToastMessage() {
        return CommenMSG::Inst && CommenMSG::Inst->txtMsg ? CommenMSG::Inst->txtMsg->Txt().text : "";
    }
    // The panel's own toast, while it shows.
    std::string PanelToast() { return Shown("toastRect") ? Text("toastText") : ""; }

    double wallet = 10000;
};

}  // namespace crashtest
