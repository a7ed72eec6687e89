// The real client against the development server's slot machine, headless,
// driven by an automation script the way a player's fingers go: a guest
// opens Slots from the lobby, taps ten spins, holds the spin control for an
// automatic run, stops it and leaves. The wallet the machine shows, the
// results the server sent and the server's journal of the spins must agree
// to the cent.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "integration/client_process.h"
#include "integration/net/net_dev_server.h"
#include "platform/json/json.h"

namespace fs = std::filesystem;

namespace {

using namespace tv::itest;

// Every "SLOT_STOP_SPIN" result the client received, from its log.
std::vector<Json> Results(const std::string& log) {
    std::vector<Json> out;
    std::istringstream in(log);
    std::string line;
    const std::string open = "_____RECEIVE___</b></Color>", close = "<Color=red>";
    while (std::getline(in, line)) {
        const size_t a = line.find(open);
        if (a == std::string::npos || line.find("\"SLOT_STOP_SPIN\"") == std::string::npos) continue;
        const size_t from = a + open.size();
        const size_t b = line.find(close, from);
        Json env =
            Json::parse(line.substr(from, b == std::string::npos ? std::string::npos : b - from), nullptr, false);
        if (env.is_object() && env["data"].is_object() && env["data"].contains("win_line_data"))
            out.push_back(env["data"]);
    }
    return out;
}

// The server's database, read by Node's SQLite driver from the server's folder.
Json Journal(const std::string& dataDir) {
    const std::string script = std::string("const D=require('") + TAVORIN_SOURCE_DIR +
                               "/server/node_modules/better-sqlite3');"
                               "const db=new D('" +
                               dataDir +
                               "/accounts.sqlite',{readonly:true});"
                               "const a=db.prepare(\"SELECT chips+bonus_chips AS w FROM accounts\").all();"
                               "const r=db.prepare(\"SELECT COUNT(*) AS n, COALESCE(SUM(b.amount),0) AS staked,"
                               " COALESCE(SUM(b.paid),0) AS paid, SUM(b.paid IS NULL) AS open FROM round_bets b"
                               " JOIN rounds r USING (round_key) WHERE r.game_type='slots'\").get();"
                               "const s=db.prepare(\"SELECT COUNT(*) AS n FROM rounds WHERE game_type='slots'"
                               " AND state<>'settled'\").get();"
                               "console.log(JSON.stringify({wallets:a.map(x=>x.w),...r,unsettled:s.n}));";
    const std::string file = dataDir + "/../journal.js";
    std::ofstream(file) << script;
    std::string out;
    if (FILE* p = popen(("node " + file).c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return Json::parse(out, nullptr, false);
}

TEST(SlotClient, GuestTapsTenSpinsRunsAutomaticallyStopsAndTheWalletAgrees) {
    tv::nettest::DevServer server({"--seed", "12"});  // the machine's own pace: no --fast
    ASSERT_TRUE(server.Start());
    const std::string tmp = tv::nettest::MakeTempDir("tavorin-slots-");
    const std::string shots = ScreenshotDir();

    std::string script = std::string(kGuestToLobby) +
                         "click PLAY_GAME_6\n"
                         "wait-scene SlotMachin 20\n"
                         "expect-text TxtChips 10,000.00\n"
                         "expect-closed OBJ_Splace 5\n"
                         "expect-text Txt_Jackpot 50,000.00\n";
    // Ten taps, each once the machine takes input again (a win's banner closes first).
    for (int i = 0; i < 10; ++i)
        script +=
            "click BTN_SPIN\n"
            "wait 2.2\n"
            "expect-closed Slot_BigWin 6\n"
            "wait 0.2\n";
    script += "screenshot " + shots +
              "/slots_live_after_taps.png\n"
              "hold BTN_SPIN 1.3\n"
              "wait-for BTN_AutoSpin_Stop\n"
              "wait 6\n"
              "screenshot " +
              shots +
              "/slots_live_auto.png\n"
              "click BTN_AutoSpin_Stop\n"
              "wait-for BTN_SPIN\n"
              // Results already on their way still play; then nothing more comes.
              "wait 6\n"
              "expect-closed Slot_BigWin 6\n"
              "dump " +
              tmp +
              "/machine.json\n"
              "click Open_Popup\n"
              "expect-open Slot_Exit_Popup\n"
              "click BTN_YES\n"
              "wait-scene Dashboard 20\n";
    std::ofstream(tmp + "/slots.txt") << script;

    const std::string log = tmp + "/client.log";
    const std::string err = tmp + "/stderr.txt";
    const int rc = RunClient(ClientArgs(server, tmp + "/slots.txt", tmp + "/prefs.json", {"--log", log}), 180, err,
                             {{"XDG_CACHE_HOME", tmp + "/cache"}});
    const std::string clientLog = ReadAll(log);
    ASSERT_EQ(rc, 0) << ReadAll(err) << Tail(clientLog, 6000);

    // What the client sent: ten taps, then one held press and its stop.
    auto count = [&](const std::string& needle) {
        size_t n = 0;
        for (size_t at = clientLog.find(needle); at != std::string::npos; at = clientLog.find(needle, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("{\"en\":\"SLOT_START_SPIN\",\"data\":{\"bet\":\"10\",\"lines\":\"9\",\"auto_play\":false}}"), 10u);
    EXPECT_EQ(count("{\"en\":\"SLOT_START_SPIN\",\"data\":{\"bet\":\"10\",\"lines\":\"9\",\"auto_play\":true}}"), 1u);
    EXPECT_EQ(count("{\"en\":\"SLOT_STOP_SPIN\",\"data\":\"\"}"), 1u);
    EXPECT_EQ(clientLog.find("Slot_Manager is not loaded"), std::string::npos);
    EXPECT_EQ(clientLog.find("handler failed"), std::string::npos);

    // What the server sent back, and what that makes of the wallet.
    const std::vector<Json> results = Results(clientLog);
    int paid = 0;
    double net = 0;
    for (const Json& r : results) {
        const bool free = r.value("free_spin", false);
        paid += !free;
        net += r.value("total_win", 0.0) - (free ? 0.0 : r.value("total_bet", 0.0));
    }
    EXPECT_GE(paid, 12) << "ten taps and at least two automatic spins";
    const double wallet = 10000 + net;

    // The server's journal: every spin settled, and the wallet is what they made.
    const Json journal = Journal(server.DataDir());
    ASSERT_TRUE(journal.is_object()) << journal.dump();
    EXPECT_EQ(journal.value("unsettled", -1), 0);
    EXPECT_EQ(journal.value("open", -1), 0);
    EXPECT_EQ(journal.value("n", -1), paid);
    ASSERT_EQ(journal["wallets"].size(), 1u);
    EXPECT_NEAR(journal["wallets"][0].get<double>(), wallet, 0.001);

    // The machine shows the same, to the cent.
    std::ifstream dump(tmp + "/machine.json");
    Json tree = Json::parse(dump, nullptr, false);
    std::function<std::string(const Json&, const std::string&)> text = [&](const Json& n, const std::string& name) {
        if (n.value("name", "") == name) return n.value("text", std::string());
        for (const Json& c : n.value("children", Json::array()))
            if (auto t = text(c, name); !t.empty()) return t;
        return std::string();
    };
    char want[64];
    std::snprintf(want, sizeof want, "%.2f", wallet);
    std::string grouped = want;  // 1,2 groups: the wallet stays below a million here
    if (grouped.find('.') > 3) grouped.insert(grouped.find('.') - 3, ",");
    EXPECT_EQ(text(tree["scene"], "TxtChips"), grouped);
    tv::nettest::RemoveTree(tmp);
}

}  // namespace
