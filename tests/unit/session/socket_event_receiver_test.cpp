/*
 * Feeds server answers to SocketEventReceiver and checks what they do to the toast, the loader,
 * the scene, the wallet, the connection state and the log. The receiver looks up an answer's "en"
 * in its table of routes; a row's error header decides whether "err" is read, and its action
 * handles the rest. Some tests call ReceiveData directly, others send the answer through the
 * fixture or its fake socket. The toast and the loader are shared through Inst pointers, so tests
 * that look at them reset them between answers. Module tests register their handlers first and
 * then make a receiver of their own, because binding happens at construction.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "login_fixture.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "session/modules.h"

namespace {

using tvtest::LoginFixture;

// Replaces every action with a recorder, so the error convention is checked
// on its own for every row.
std::set<std::string> RecordActions(SocketEventReceiver& r) {
    std::set<std::string> withAction;
    for (auto& route : r.routes) {
        // Rows without an action are left without one, so the returned set separates the two kinds
        // for the caller.
        if (!route.action) continue;
        withAction.insert(route.event);
        // The lambda captures nothing and takes the name from the row it is called with. A toast
        // with the header "ran" therefore proves both that the action ran and that it got the
        // right row.
        route.action = [](SocketEventReceiver&, const SocketEventReceiver::Route& row, const jv::Ref&) {
            CommenMSG::Inst->MSG("ran", row.event);
        };
    }
    return withAction;
}

// A refused answer has three possible outcomes. With an error header, the toast shows that header
// and the server's message. With no header but an action, the action runs as if nothing were
// wrong. With neither, nothing is shown. The header is tested first because a row may have both.
TEST(Dispatcher, ErrorConventionHoldsForEveryRow) {
    LoginFixture f;
    auto withAction = RecordActions(*f.receiver);
    std::set<std::string> names;
    for (const auto& row : f.receiver->routes) {
        SCOPED_TRACE(row.event);
        EXPECT_TRUE(names.insert(row.event).second) << "listed twice";
        Json env = {{"en", row.event}, {"data", Json::object()}, {"err", true}, {"msg", "refused " + row.event}};

        // Closes the toast left by the row before and raises the loader, so that what is checked
        // next can only come from this answer.
        CommenMSG::Inst->BTN_OK();
        PreeLoader::Inst->Show();
        f.receiver->ReceiveData(env);
        EXPECT_FALSE(f.Busy());
        if (!row.errorHeader.empty()) {
            EXPECT_EQ(f.ToastHeader(), row.errorHeader);
            EXPECT_EQ(f.ToastMsg(), "refused " + row.event);
        } else if (withAction.count(row.event)) {
            EXPECT_EQ(f.ToastHeader(), "ran");  // "err" is not read: handled anyway
        } else {
            EXPECT_FALSE(f.ToastOpen());
        }

        CommenMSG::Inst->BTN_OK();
        // The same answer without the refusal: the action now runs for rows with a header too, and
        // rows without an action stay silent.
        env["err"] = false;
        f.receiver->ReceiveData(env);
        if (withAction.count(row.event))
            EXPECT_EQ(f.ToastMsg(), row.event);
        else
            EXPECT_FALSE(f.ToastOpen());
    }
    // The count is of different names, so a new event in the table needs this number raised as
    // well.
    EXPECT_EQ(names.size(), 94u);  // every event the server sends on "res", "UPDATE_PROFILE" included

    // Names are matched exactly: other letter case is as unknown as an empty name. Such an answer
    // only lowers the loader; its "err" and message are not shown.
    for (const char* unknown : {"NO_SUCH_EVENT", "app_lunch_details", ""}) {
        CommenMSG::Inst->BTN_OK();
        PreeLoader::Inst->Show();
        f.receiver->ReceiveData(Json{{"en", unknown}, {"err", true}, {"msg", "x"}});
        EXPECT_FALSE(f.Busy()) << unknown;
        EXPECT_FALSE(f.ToastOpen()) << unknown;
    }
}

// Headers that differ from the event's own name, and rows that must not read "err".
TEST(Dispatcher, HeadersOfTheTrickyRows) {
    LoginFixture f;
    // An empty header here means that a refusal is not looked at for that row. The double
    // underscore in ROULETTE__LOSE is part of the key.
    const std::map<std::string, std::string> expected = {
        {"SAFE_TAKE_OUT", "SAFE TAKE IN"},
        {"DAILY_BONUS_COLLECT", "DAILY BONUS"},
        {"REFER_BONUS_CLAIM", "CLAIM ERROR"},
        {"MAIL_REMOVE", "MAIL DELETE"},
        {"CRASH_CASH_IN", "PLACE BET ERROR"},
        {"SLOT_CLOSE_GAME", "GAME LEAVE ERROR"},
        {"AppLunchDetails", "LOGIN"},
        {"SLOT_LUCKY_USERS_HISTORY", "LUCKY USERS HISTORY"},
        {"hb", ""},
        {"USER_BLOCK", ""},
        {"DRAGON_TIGER_GAME_INFO", ""},
        {"CRASH_CASH_OUT", ""},
        {"ROULETTE__LOSE", ""},
        {"UPDATED_WALLET", ""},
    };
    for (auto& [event, header] : expected) {
        // Find gives null for a name the table lacks, hence the ASSERT before the row is used.
        const auto* row = f.receiver->Find(event);
        ASSERT_NE(row, nullptr) << event;
        EXPECT_EQ(row->errorHeader, header) << event;
    }
}

// A refusal takes its text from the envelope's own "msg", a success from the "msg" inside data.
// The two headers of one event may differ, as MAIL REMOVE and MAIL DELETE do.
TEST(Dispatcher, SuccessTextsComeFromTheData) {
    LoginFixture f;
    f.Res(R"({"en":"MAIL_REMOVE","err":false,"msg":"","data":{"msg":"Mail removed"}})");
    EXPECT_EQ(f.ToastHeader(), "MAIL REMOVE");
    EXPECT_EQ(f.ToastMsg(), "Mail removed");
    f.Res(R"({"en":"MAIL_REMOVE","err":true,"msg":"No such mail","data":{}})");
    EXPECT_EQ(f.ToastHeader(), "MAIL DELETE");
    EXPECT_EQ(f.ToastMsg(), "No such mail");
    // Here "err" is the text "false", and it still reads as no error.
    f.Res(R"({"en":"REFER_BONUS_CLAIM","err":"false","data":{"msg":"Claimed 50"}})");
    EXPECT_EQ(f.ToastHeader(), "BONUS");
    EXPECT_EQ(f.ToastMsg(), "Claimed 50");
    // No "err" at all counts as success; data given as JSON text still reads.
    f.Res(R"({"en":"MAIL_BONUS_CLAIM","data":"{\"msg\":\"Bonus added\"}"})");
    EXPECT_EQ(f.ToastHeader(), "BONUS CLAIM");
    EXPECT_EQ(f.ToastMsg(), "Bonus added");
}

// Three answers arrive while Roulette is open: another game's leave, which is ignored, then a
// refusal, which stays and shows a toast, and last a success, which goes to the Dashboard. A scene
// change takes effect in the next frame, so each answer is followed by Frame before the scene is
// read.
TEST(Dispatcher, GameLeaveAnswerReturnsToTheLobbyOnlyFromThatGame) {
    LoginFixture f;
    f.Goto("Roulette");
    f.Res(R"({"en":"DRAGON_TIGER_CLOSE_GAME","err":false,"data":""})");
    f.Frame();
    EXPECT_EQ(f.Scene(), "Roulette");
    f.Res(R"({"en":"ROULETTE_CLOSE_GAME","err":true,"msg":"Round running"})");
    f.Frame();
    EXPECT_EQ(f.Scene(), "Roulette");
    EXPECT_EQ(f.ToastHeader(), "GAME LEAVE ERROR");
    f.Res(R"({"en":"ROULETTE_CLOSE_GAME","err":false,"data":""})");
    f.Frame();
    EXPECT_EQ(f.Scene(), "Dashboard");
}

TEST(Dispatcher, HeartbeatAnswerOnResKeepsTheConnection) {
    LoginFixture f;
    f.Open();
    // Runs for 20 seconds in steps of 0.5 and answers only when a heartbeat has gone out. Clearing
    // the emitted list afterwards makes the next count start from zero, so each heartbeat gets one
    // answer.
    for (int i = 0; i < 40; ++i) {
        f.Advance(0.5);
        if (f.sock->Count("hb") > 0) {
            f.sock->emitted.clear();
            PreeLoader::Inst->Show();
            f.sock->Fire("res", Json::parse(R"({"en":"hb"})"));
            EXPECT_FALSE(f.Busy());
        }
    }
    EXPECT_EQ(f.handler->pingMissCounter, 0);
    EXPECT_EQ(f.sock->closes, 0);
    EXPECT_EQ(f.handler->_socketState, SocketState::Running);
}

// The toast has a fixed text: the "x" sent by the server does not appear in it. The state becomes
// Close while the socket itself is left connected.
TEST(Dispatcher, OtherLoginSendsThePlayerToLoginAndKeepsTheSavedLogin) {
    LoginFixture f;
    f.Open();
    f.prefs.SetString("Last_Login_User", "guest");
    f.Goto("Dashboard");
    f.Res(R"({"en":"OSR","data":{"msg":"x"},"err":false,"msg":"x"})");
    EXPECT_EQ(f.ToastHeader(), "MULTIPLE LOGIN");
    EXPECT_EQ(f.ToastMsg(), "Other user login same account...!");
    EXPECT_EQ(f.handler->_socketState, SocketState::Close);
    f.Frame();
    EXPECT_EQ(f.Scene(), "Login");
    EXPECT_EQ(f.sock->closes, 0);  // the connection itself stays
    EXPECT_EQ(f.prefs.GetString("Last_Login_User"), "guest");
    f.Advance(3);
    EXPECT_EQ(f.sock->connects, 1);  // and no reconnection is armed
}

// Only true, as a boolean or as text in capitals, blocks the player. False, a missing flag and
// "maybe" change nothing but the loader. Each case has its own fixture, so no scene or toast
// carries over.
TEST(Dispatcher, BlockNotice) {
    struct Case {
        const char* scene;
        const char* data;
        bool toast;
        const char* sceneAfter;
    };
    const Case cases[] = {
        {"Dashboard", R"({"is_block":false,"message":"no"})", false, "Dashboard"},
        {"Dashboard", R"({"message":"no flag"})", false, "Dashboard"},
        {"Dashboard", R"({"is_block":"maybe"})", false, "Dashboard"},
        {"Dashboard", R"({"is_block":true,"message":"Blocked by support"})", true, "Login"},
        {"Crash", R"({"is_block":"TRUE","message":"Blocked by support"})", true, "Login"},
        {"Login", R"({"is_block":true,"message":"Blocked by support"})", true, "Login"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.data);
        LoginFixture f;
        f.Goto(c.scene);
        PreeLoader::Inst->Show();
        f.Res(std::string(R"({"en":"USER_BLOCK","data":)") + c.data + "}");
        EXPECT_FALSE(f.Busy());
        EXPECT_EQ(f.ToastOpen(), c.toast);
        if (c.toast) {
            EXPECT_EQ(f.ToastHeader(), "USER BLOCK");
            EXPECT_EQ(f.ToastMsg(), "Blocked by support");
        }
        // Already on the login screen: no reload (the typed number stays).
        EXPECT_EQ(f.rt->scenes.HasPendingLoad(), std::string(c.scene) != c.sceneAfter);
        f.Frame();
        EXPECT_EQ(f.Scene(), c.sceneAfter);
    }
}

// On Login and Splace the balance is taken from chips, in the Dashboard and the games from
// total_wallet. Both are accepted as a number or as numeric text. The Dashboard row with only
// chips gives 8, so chips is used there when total_wallet is missing.
TEST(Dispatcher, WalletUpdateByScene) {
    struct Case {
        const char* scene;
        const char* data;
        double chips;
    };
    const Case cases[] = {
        {"Login", R"({"chips":"120.5","total_wallet":999})", 120.5},
        {"Splace", R"({"chips":120.5,"total_wallet":999})", 120.5},
        {"Dashboard", R"({"chips":"120.5","total_wallet":"1234567.89"})", 1234567.89},
        {"DragonTiger", R"({"chips":1,"total_wallet":2})", 2},
        {"Roulette", R"({"chips":1,"total_wallet":3})", 3},
        {"Crash", R"({"chips":1,"total_wallet":4})", 4},
        {"SlotMachin", R"({"chips":1,"total_wallet":5})", 5},
        // Unreadable values leave what was there.
        {"Dashboard", R"({"chips":"lots","total_wallet":{}})", 7},
        {"Dashboard", R"({"chips":8})", 8},
        {"Login", R"("not an object")", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + c.data);
        LoginFixture f;
        f.Goto(c.scene);
        // The 7 is a marker: rows that expect 7 show that the balance was left alone.
        f.gs->_userData.Chips = 7;
        // Sent with "err" set on purpose: this row has no error header, so the update still
        // applies.
        f.Res(std::string(R"({"en":"UPDATED_WALLET","err":true,"data":)") + c.data + "}");
        EXPECT_DOUBLE_EQ(f.gs->_userData.Chips, c.chips);
    }
}

// Each text is valid JSON with the wrong shape somewhere: no object at the top, a name that is no
// text, or data of another type. Whatever it is, the loader has to come down, or the player would
// be left waiting behind it.
TEST(Dispatcher, MalformedAnswersNeverCrash) {
    LoginFixture f;
    f.Goto("SlotMachin");
    for (const char* text : {R"([1,2,3])", R"("text")", R"(null)", R"({"en":null})", R"({"en":{"a":1}})",
                             R"({"en":"AppLunchDetails","data":null})", R"({"en":"AppLunchDetails","data":[1]})",
                             R"({"en":"SLOT_STOP_SPIN","data":{"done":null}})", R"({"en":"SLOT_STOP_SPIN"})",
                             R"({"en":"CRASH_PLAN_CRASH","data":{"x":[{}]}})", R"({"en":"USER_BLOCK","data":7})",
                             R"({"en":"WITHDRAW_PLACE","err":false,"data":{"msg":[]}})", R"({"err":true})"}) {
        PreeLoader::Inst->Show();
        f.receiver->ReceiveData(Json::parse(text));
        EXPECT_FALSE(f.Busy()) << text;
    }
    // "data" as a JSON text nested far past any answer: no object, as any
    // other text that is not one.
    const std::string deep = "{\"_id\":" + std::string(60000, '[') + std::string(60000, ']') + "}";
    // The brackets in deep are balanced, so only the depth stands against it. A reader that calls
    // itself for each level could run out of stack at 60000 of them.
    for (const char* en : {"AppLunchDetails", "UPDATED_WALLET", "USER_BLOCK", "SLOT_STOP_SPIN"}) {
        PreeLoader::Inst->Show();
        f.receiver->ReceiveData(Json{{"en", en}, {"err", false}, {"msg", ""}, {"data", deep}});
        EXPECT_FALSE(f.Busy()) << en;
    }
    // A scene change would show only after a frame; none of these answers may have asked for one.
    f.Frame();
    EXPECT_EQ(f.Scene(), "SlotMachin");
}

}  // namespace

namespace {

// A module's handlers take their rows, reading the data in place or as a
// tree; a game's run only in its own scene.
TEST(DispatcherModules, HandlersBindToTheirRowsAndGamesOnlyInTheirScene) {
    // Declared before the fixture, so they are destroyed after it and after the receiver; the
    // handlers hold references to them.
    int screenCalls = 0, gameCalls = 0;
    tvtest::LoginFixture f;
    modules::Add(modules::Screen{"Safe", nullptr, {{"SAFE_INFO", [&](const Json& d) {
                                                        screenCalls += jv::IntOr(d, "n", 0);
                                                        return true;
                                                    }}}});
    modules::Scene game;
    game.name = "DragonTiger";
    game.routes = {{"DRAGON_TIGER_BET_INFO", [&](const jv::Ref& d) {
                        gameCalls += jv::IntOr(d, "n", 1);
                        return false;  // its controller is gone
                    }}};
    modules::Add(game);
    // Made after both Add calls; handlers added later would not be bound to it.
    SocketEventReceiver bound;  // binds at construction
    // SAFE_INFO belongs to a screen and runs although no matching scene is open, unlike the game's
    // event below.
    bound.ReceiveData(Json::parse(R"({"en":"SAFE_INFO","data":{"n":2}})"));
    EXPECT_EQ(screenCalls, 2);

    bound.ReceiveData(Json::parse(R"({"en":"DRAGON_TIGER_BET_INFO","data":{}})"));
    EXPECT_EQ(gameCalls, 0);  // the splash is the active scene
    f.Goto("DragonTiger");
    bound.ReceiveData(Json::parse(R"({"en":"DRAGON_TIGER_BET_INFO","data":{}})"));
    EXPECT_EQ(gameCalls, 1);
    // Passes a parsed document in place of a tree. The data holds "3" as text, and it is read as a
    // number: 1 + 3 makes 4. The earlier empty data counted as 1 through the default.
    bound.ReceiveData(*jv::Doc::Parse(R"({"en":"DRAGON_TIGER_BET_INFO","data":{"n":"3"}})"));
    EXPECT_EQ(gameCalls, 4);
    // Either kind is called with a tree as well (a controller's own calls).
    EXPECT_FALSE(game.routes[0].handler(Json{{"n", 5}}));
    EXPECT_EQ(gameCalls, 9);
}

// A refusal reaches the module that bound one, after the row's toast when the
// row has a header, and the success handler never hears of it; rows with
// no refusal handler read "err" only when they have a header.
TEST(DispatcherModules, RefusalsReachTheModuleThatRecoversFromThem) {
    tvtest::LoginFixture f;
    std::vector<std::string> heard;
    modules::Scene game;
    game.name = "SlotMachin";
    // Makes a handler that notes its label and the "msg" it finds. The label is captured by value
    // because the parameter is gone once note returns; the list is captured by reference so that
    // all handlers write to the same one.
    auto note = [&heard](std::string what) {
        return [&heard, what](const Json& d) {
            heard.push_back(what + ":" + jv::StrOr(d, "msg"));
            return true;
        };
    };
    // Three ways to bind: success and refusal, refusal alone with an empty success handler, and
    // success alone.
    game.routes = {{"SLOT_START_SPIN", note("ok"), note("refused")},
                   {"SLOT_PLACE_BET", {}, note("bet refused")},
                   {"SLOT_LUCKY_PLAYER", note("lucky")}};
    modules::Add(game);
    SocketEventReceiver bound;
    f.Goto("SlotMachin");
    bound.ReceiveData(Json::parse(R"({"en":"SLOT_START_SPIN","data":{},"err":true,"msg":"Insufficient balance"})"));
    bound.ReceiveData(Json::parse(R"({"en":"SLOT_START_SPIN","data":{},"err":false})"));
    bound.ReceiveData(Json::parse(R"({"en":"SLOT_PLACE_BET","data":{},"err":true,"msg":"No bet"})"));
    EXPECT_EQ(CommenMSG::Inst->txtHeader->Txt().text, "PLACE BET ERROR");
    bound.ReceiveData(Json::parse(R"({"en":"SLOT_LUCKY_PLAYER","data":{"msg":"x"},"err":true})"));
    // The refusal texts come from the envelope's "msg" while data is empty, so a refusal handler
    // is given the whole envelope. A success handler gets only data, hence "ok:" with nothing
    // after it. The last answer has "err" set, but its row has neither a header nor a refusal
    // handler, so it goes to the success handler with data's "x".
    EXPECT_EQ(heard,
              (std::vector<std::string>{"refused:Insufficient balance", "ok:", "bet refused:No bet", "lucky:x"}));
}

TEST(DispatcherModules, AHandlerForAnEventTheTableDoesNotHoldStopsTheStart) {
    tvtest::LoginFixture f;
    modules::Scene game;
    game.name = "Roulette";
    game.buildIndex = 4;
    game.routes = {{"ROULETTE_BET_INFO", [](const Json&) { return true; }},
                   {"ROULETTE_NO_SUCH_EVENT", [](const Json&) { return true; }}};
    modules::Add(game);
    // The check needs no receiver. It names the scene along with the event, and the other handler,
    // whose event is in the table, is not listed.
    EXPECT_EQ(SocketEventReceiver::UnknownEvents(),
              (std::vector<std::string>{"Roulette binds ROULETTE_NO_SUCH_EVENT"}));
    tv::SceneManager scenes;
    // The same finding makes Build throw, so a misspelt event name shows up at the start and not
    // as a handler that is never called.
    EXPECT_THROW(session::Build(scenes, SessionOptions{}), std::runtime_error);
}

}  // namespace

// The receive line and a logged row's line, as the socket hands the answer
// over: the formats, secrets hidden, heartbeats left out.
TEST(Dispatcher, ReceiveAndDataLinesKeepTheirFormatsAndHideSecrets) {
    const std::string path = testing::TempDir() + "receive_lines.log";
    // Removes a file left by an earlier run, so that its lines cannot be counted with these.
    std::remove(path.c_str());
    LoginFixture f;
    f.Open();
    f.Goto("Crash");
    // Quiet does not keep lines out of the log file: those read back below were written while it
    // was on.
    tv::log::SetQuiet(true);
    tv::log::SetFile(path);
    f.sock->Fire("res", Json::parse(R"({"en":"CRASH_PLAN_CRASH","data":{"otp":"9999","x":1.50,"token_id":""}})"));
    f.sock->Fire("res", Json::parse(R"({"en":"hb"})"));
    // An envelope sent as the text of an object reads the same.
    f.sock->Fire("res", Json(std::string(R"("{"en":"NOT_IN_TABLE","data":{"code":"1234"}}")")));
    // The file is let go before it is read, and quiet is switched off for the tests that follow.
    tv::log::SetFile("");
    tv::log::SetQuiet(false);
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);)
        if (l.find("RECEIVE") != std::string::npos || l.rfind("CRASH_PLAN_CRASH: {", 0) == 0) lines.push_back(l);
    // The first event gives a receive line and a data line, the unknown event a receive line; the
    // heartbeat gives none.
    ASSERT_EQ(lines.size(), 3u);
    // The time cannot be known in advance, so only its digits' pattern is checked, and the group
    // picks out the JSON between the two coloured marks.
    const std::regex receive(R"(<Color=green><b>_____RECEIVE___</b></Color>(.*)<Color=red><b>____TIME_____</b></Color>)"
                             R"(\d\d-\d\d-\d{4} \d\d:\d\d:\d\d)");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[0], m, receive)) << lines[0];
    // An empty token stays empty and is not masked, so the log still shows that none was sent. The
    // 1.50 comes out as 1.5 because the number is written anew.
    EXPECT_EQ(m[1], R"({"en":"CRASH_PLAN_CRASH","data":{"otp":"***","x":1.5,"token_id":""}})");
    EXPECT_EQ(lines[1], R"(CRASH_PLAN_CRASH: {"otp":"***","x":1.5,"token_id":""})");
    ASSERT_TRUE(std::regex_match(lines[2], m, receive)) << lines[2];
    // The code is hidden although the event is not in the table, so masking does not depend on a
    // row.
    EXPECT_EQ(m[1], R"({"en":"NOT_IN_TABLE","data":{"code":"***"}})");
    std::remove(path.c_str());
}
