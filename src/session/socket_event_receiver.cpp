/*
 * Takes the answers from the socket and passes each to the action of its event. A table gives
 * every known event a row; at construction the modules' handlers replace the default actions, with
 * a scene's handlers wrapped so that they run only while that scene is active. ReceiveData finds
 * the row by the envelope's event name, turns a reported error into a toast or a refusal handler,
 * and otherwise runs the action on the data. Heartbeat, double login, block and wallet events are
 * handled here directly, through SocketHandler, GS and the scene manager.
 */
#include "session/socket_event_receiver.h"

#include <exception>
#include <optional>
#include <utility>

#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/scene/scene_manager.h"
#include "session/login_process.h"
#include "session/modules.h"
#include "session/overlays.h"
#include "session/socket_handler.h"
#include "session/state.h"

// Follows the newest instance: the constructor sets it, and the destructor clears it only if it
// still points to the object being destroyed.
SocketEventReceiver* SocketEventReceiver::Inst = nullptr;
// UPDATED_WALLET raises this with at least one round. The list is a local of that call, so a
// listener must copy what it wants to keep.
tv::Event<const std::vector<RecoveredRound>&> SocketEventReceiver::OnRecovered;

namespace {

using Route = SocketEventReceiver::Route;
using Action = SocketEventReceiver::Action;

// Without a CommenMSG instance the text goes to the log, so a message that comes too early can
// still be found.
void Toast(const std::string& header, const std::string& message) {
    if (CommenMSG::Inst)
        CommenMSG::Inst->MSG(header, message);
    else
        tv::log::Line("toast " + header + ": " + message + " (no toast on screen)");
}

// Rows whose handler belongs to a screen that is not built yet.
void NotLoaded(SocketEventReceiver&, const Route& r, const jv::Ref&) { SocketEventReceiver::ScreenNotLoaded(r); }

// Success text carried in "data" "msg".
Action ToastDataMsg(std::string header) {
    // The header is moved into the closure because the action lives on in the routing table after
    // this call. If msg cannot be read, the toast still appears with its header and an empty text.
    return [header = std::move(header)](SocketEventReceiver&, const Route& r, const jv::Ref& data) {
        Toast(header, jv::Str(data, "msg", r.event).value_or(""));
    };
}

// A game row: only meaningful while its scene is the active one.
Action InScene(std::string scene, Action then) {
    // The closure owns both the scene name and the wrapped action. The scene is compared when the
    // event arrives, not when the row is made, so one table serves the whole run.
    return [scene = std::move(scene), then = std::move(then)](SocketEventReceiver& self, const Route& r,
                                                              const jv::Ref& data) {
        // An answer can arrive after the player has left the game. It is then logged and dropped
        // instead of reaching a handler whose screen may be gone.
        if (tv::Scenes().ActiveName() != scene) {
            SocketEventReceiver::ScreenNotLoaded(r.event, scene);
            return;
        }
        then(self, r, data);
    };
}

// Leaving a game: back to the lobby.
Action CloseGame(std::string scene) {
    // The scene check also covers a late or repeated answer: once another scene is active, the
    // lobby is not loaded again.
    return InScene(std::move(scene),
                   [](SocketEventReceiver&, const Route&, const jv::Ref&) { tv::Scenes().Load(modules::kLobby); });
}

// A game row before its module gives it a handler.
Action Screen(const char* scene) { return InScene(scene, NotLoaded); }

// A module's handler as a row's action. Module handlers take a tree, built
// here from the data as it arrived.
Action Run(modules::Handler h) {
    return [h = std::move(h)](SocketEventReceiver&, const Route& r, const jv::Ref& data) {
        // A handler returns false to say that its screen is not there. The event is then logged
        // under the row's owner, like one without a handler.
        if (!h(data)) SocketEventReceiver::ScreenNotLoaded(r);
    };
}

// "data" as an object; a text holding a JSON object is parsed (into
// `parsed`). Anything else is handed on as it is: the value readers treat it
// as having no members.
jv::Ref DataOf(const jv::Ref& envelope, std::optional<jv::Doc>& parsed) {
    // data may come as an object or as a text holding one: both {"chips": 5} and the text
    // "{\"chips\": 5}" end up as an object with chips. A text that does not parse, or that holds
    // something other than an object, falls through and is returned as the plain member.
    jv::Ref m = envelope.Member("data");
    if (m.is_string()) {
        parsed = jv::Doc::Parse(jv::TrimQuotes(m.String()));
        if (parsed && parsed->Root().is_object()) return parsed->Root();
    }
    return m;
}

}  // namespace

// Builds a new table on each call, with the default actions. A row lists the event, the header for
// error toasts, the owner named in log lines, the action, and optionally true to have its data
// logged. An empty header means that err is not looked at, unless a module binds a refusal
// handler.
std::vector<Route> SocketEventReceiver::RoutingTable() {
    // An empty action. The row still makes the event known and lets its error be shown, but a
    // successful answer does nothing until a module binds a handler.
    const Action nothing;
    const Action notLoaded = NotLoaded;
    return {
        // ---- session and lobby-wide ----
        {"hb", "", "session", [](auto&, auto&, auto&) { Heartbeat(); }},
        {"AppLunchDetails", "LOGIN", "LoginProcess",
         [](auto&, const Route& r, const jv::Ref& d) {
             if (!LoginProcess::Inst) return ScreenNotLoaded(r);
             LoginProcess::Inst->AppLunchDetails(d.ToJson());
         }},
        {"SEND_OTP", "SEND OTP", "session", nothing},
        {"VERIFY_OTP", "VERIFY OTP", "session", nothing},
        {"OSR", "", "session", [](auto&, auto&, auto&) { OSR(); }},
        {"USER_BLOCK", "", "session", [](auto&, auto&, const jv::Ref& d) { USER_BLOCK(d); }},
        {"UPDATED_WALLET", "", "session", [](auto&, auto&, const jv::Ref& d) { UPDATED_WALLET(d); }},
        {"USER_WINNER_POPUP", "WINNER POPUP", "NotyPopup", notLoaded},

        // ---- lobby ----
        {"PROFILE_INFO", "PROFILE", "Profile", notLoaded},
        {"AVATARS", "AVATAR", "Profile", notLoaded},
        // The profile asks for itself again, so a new name or picture shows
        // at once; a refused change is said under its own header.
        {"UPDATE_PROFILE", "UPDATE PROFILE", "Profile", notLoaded},
        {"DEPOSIT_LISTS", "DEPOSIT LIST", "Shop", notLoaded},
        {"SUCCESS_DEPOSIT", "DEPOSIT", "Shop", notLoaded},
        {"SUPPORTS", "SUPPORTS LIST", "Shop", notLoaded},
        {"MANUAL_PAYMENT_INFO", "MANUAL PAYMENT INFO", "Shop", notLoaded},
        {"MANUAL_PAYMENT", "MANUAL PAYMENT", "Shop", notLoaded},
        {"RECORDS", "RECORDS", "Shop_Record", notLoaded},
        {"WITHDRAW_INFO", "WITHDRAW INFO", "Withdraw", notLoaded},
        {"WITHDRAW_PLACE", "WITHDRAW PLACE", "Withdraw",
         [](auto&, const Route& r, const jv::Ref& d) {
             ScreenNotLoaded(r.event, "Withdraw");  // Withdraw.CLOSE_Withdraw()
             Toast("WITHDRAW PLACE", jv::Str(d, "msg", r.event).value_or(""));
         }},
        {"BANK_ADD", "ADD BANK", "AddBank",
         [](auto&, const Route& r, const jv::Ref& d) {
             // This answer concerns two screens while a row names a single owner, so the log calls
             // name the screens themselves.
             Toast("ADD BANK", jv::Str(d, "msg", r.event).value_or(""));
             ScreenNotLoaded(r.event, "AddBank");   // AddBank.CLOSE_ADD_ACCOUNT()
             ScreenNotLoaded(r.event, "Withdraw");  // Withdraw.UPDATE_DETAILS()
         }},
        {"UPI_ADD", "ADD UPI", "AddBank",
         [](auto&, const Route& r, const jv::Ref& d) {
             Toast("ADD UPI", jv::Str(d, "msg", r.event).value_or(""));
             ScreenNotLoaded(r.event, "AddBank");
             ScreenNotLoaded(r.event, "Withdraw");
         }},
        {"SAFE_INFO", "SAFE INFO", "Safe", notLoaded},
        {"SAFE_TAKE_IN", "SAFE TAKE IN", "Safe", notLoaded},
        {"SAFE_TAKE_OUT", "SAFE TAKE IN", "Safe", notLoaded},  // the same header as taking in
        {"VIP_INFO", "VIP", "VIP", notLoaded},
        {"DAILY_BONUS_INFO", "DAILY BONUS", "DailyBonus", notLoaded},
        {"DAILY_BONUS_COLLECT", "DAILY BONUS", "DailyBonus", notLoaded},
        {"WEEKLY_BONUS_COLLECT", "WEEKLY BONUS", "DailyBonus", notLoaded},
        {"MONTHLY_BONUS_COLLECT", "MONTHLY BONUS", "DailyBonus", notLoaded},
        {"LEVEL_BONUS_COLLECT", "LEVEL BONUS", "DailyBonus", notLoaded},
        {"REFER_INFO", "REFER INFO", "Share", notLoaded},
        {"REFER_RULE_INFO", "REFER AND EARN", "RefAndEarn", notLoaded},
        {"REFER_REFERREL_LISTS", "REFER AND EARN", "RefAndEarn", notLoaded},
        {"GET_BONUS_ERN_LIST", "REFER AND EARN", "RefAndEarn", notLoaded},
        {"GET_BONUS_RECORD", "BONUS RECORD", "RefAndEarn", notLoaded},
        {"REFER_BONUS_CLAIM", "CLAIM ERROR", "RefAndEarn", ToastDataMsg("BONUS")},
        // RefAndEarn while its screen is open, else Ranking.
        {"RANK_LISTS", "RANK LIST", "Ranking", notLoaded},
        {"MAIL_LISTS", "MAIL LIST", "Mail", notLoaded},
        {"MAIL_INFO", "MAIL INFO", "Mail", notLoaded},
        {"MAIL_BONUS_CLAIM", "BONUS CLAIM", "Mail", ToastDataMsg("BONUS CLAIM")},
        {"MAIL_REMOVE", "MAIL DELETE", "Mail", ToastDataMsg("MAIL REMOVE")},
        {"NOTICE_LISTS", "NOTICE LISTS", "Notice", notLoaded},
        {"SPINNER_INFO", "SPINNER", "Spinner_Hendler", notLoaded},
        {"SPINNER_START", "SPINNER START", "Spinner_Hendler", notLoaded},
        {"SPINNER_RECORDS", "SPINNER RECORD", "Spinner_Records", notLoaded},
        {"SPINNER_BIG_WINS", "SPINNER RECORD", "Spinner_Records", notLoaded},
        {"SPINNER_CURRENT_WINS", "SPINNER RECORD", "Spinner_Records", notLoaded},

        // ---- Dragon Tiger (scene "DragonTiger") ----
        {"DRAGON_TIGER_GAME_INFO", "", "DT_Manager", Screen("DragonTiger")},
        // VS screen, table reset, then the seats.
        {"DRAGON_TIGER_INIT_GAME", "", "DT_UI_Manager", Screen("DragonTiger")},
        {"DRAGON_TIGER_GAME_TIMER_START", "", "DT_Manager", Screen("DragonTiger")},
        // The reveal sequence belongs to the table, so it ends when the table goes.
        {"DRAGON_TIGER_START_SPIN", "", "DT_Manager", Screen("DragonTiger")},
        {"DRAGON_TIGER_WINNER_DECLARE", "", "DT_Manager", Screen("DragonTiger")},
        {"DRAGON_TIGER_WINNERS_INFO", "", "DT_Manager", Screen("DragonTiger")},
        {"DRAGON_TIGER_BET_INFO", "", "DT_Manager", Screen("DragonTiger")},
        {"DRAGON_TIGER_PLACE_BET", "PLACE BET ERROR", "DT_Manager", nothing},
        {"DRAGON_TIGER_JOIN_USERS", "", "DT_Manager", Screen("DragonTiger")},
        {"DRAGON_TIGER_LEAVE_USERS", "", "DT_Manager", Screen("DragonTiger")},
        {"DRAGON_TIGER_JOINED_USER_LISTS", "", "DT_Online_User_Manager", Screen("DragonTiger")},
        {"DRAGON_TIGER_RESULT_HISTORY", "", "DT_Full_HistoryManager", Screen("DragonTiger")},
        {"DRAGON_TIGER_CLOSE_GAME", "GAME LEAVE ERROR", "DragonTiger", CloseGame("DragonTiger")},
        {"DRAGON_TIGER_LOSE", "", "DT_Manager", nothing},

        // ---- Roulette (scene "Roulette") ----
        {"ROULETTE_GAME_INFO", "", "Roullate_Manager", Screen("Roulette")},
        {"ROULETTE_INIT_GAME", "", "Roullate_Manager", Screen("Roulette")},
        {"ROULETTE_GAME_TIMER_START", "", "Roullate_Manager", Screen("Roulette")},
        {"ROULETTE_START_SPIN", "", "Roullate_Manager", Screen("Roulette")},
        {"ROULETTE_WINNER_DECLARE", "", "Roullate_Manager", Screen("Roulette")},
        {"ROULETTE_WINNERS_INFO", "", "Roullate_Manager", Screen("Roulette")},
        {"ROULETTE_BET_INFO", "", "Roullate_Manager", Screen("Roulette")},
        {"ROULETTE_PLACE_BET", "PLACE BET ERROR", "Roullate_Manager", nothing},
        {"ROULETTE_JOIN_USERS", "", "Roullate_Manager", Screen("Roulette")},
        {"ROULETTE_LEAVE_USERS", "", "Roullate_Manager", Screen("Roulette")},
        {"ROULETTE_JOINED_USER_LISTS", "", "Roullate_Online_User_Manager", Screen("Roulette")},
        {"ROULETTE_CLOSE_GAME", "GAME LEAVE ERROR", "Roulette", CloseGame("Roulette")},
        {"ROULETTE__LOSE", "", "Roullate_Manager", nothing},

        // ---- Crash (scene "Crash") ----
        {"CRASH_GAME_INFO", "", "Crash_Manager", Screen("Crash")},
        {"CRASH_INIT_GAME", "", "CrashController", Screen("Crash")},
        {"CRASH_GAME_TIMER_START", "", "Crash_Manager", Screen("Crash")},
        {"CRASH_PLAN_START", "", "Crash_Manager", Screen("Crash")},
        {"CRASH_PLAN_CRASH", "", "Crash_Manager", Screen("Crash"), true},
        {"CRASH_CASH_IN", "PLACE BET ERROR", "Crash_Manager", Screen("Crash")},
        {"CRASH_CASH_OUT", "", "Crash_Manager", Screen("Crash"), true},
        {"CRASH_USER_CASH_OUT", "", "Crash_Manager", Screen("Crash"), true},
        {"CRASH_AUTO_REMOVE", "", "Crash_Manager", Screen("Crash"), true},
        {"CRASH_RESULT_HISTORY", "", "Crash_Full_HistoryManager", Screen("Crash"), true},
        {"CRASH_CLOSE_GAME", "GAME LEAVE ERROR", "Crash", CloseGame("Crash")},

        // ---- Slots (scene "SlotMachin") ----
        {"SLOT_GAME_INFO", "", "Slot_Manager", Screen("SlotMachin")},
        // "done" in the data (whatever its value) means no reel animation;
        // otherwise Slot_Manager.SpinSlot_Anim runs as a sequence owned by
        // this receiver.
        {"SLOT_STOP_SPIN", "", "Slot_Manager",
         InScene("SlotMachin",
                 [](auto&, const Route& r, const jv::Ref& d) {
                     if (jv::Member(d, "done")) return;
                     ScreenNotLoaded(r);
                 })},
        {"SLOT_START_SPIN", "", "Slot_Manager", nothing},
        {"SLOT_PLACE_BET", "PLACE BET ERROR", "Slot_Manager", nothing},
        {"SLOT_JACKPOT_AMOUNT_UPDATE", "", "Slot_UI_Manager", Screen("SlotMachin")},
        {"SLOT_LUCKY_PLAYER", "", "Slot_UI_Manager", Screen("SlotMachin")},
        {"SLOT_NEW_LUCKY_USERS", "LUCKY USERS", "Slot_LuckyPlayer", Screen("SlotMachin")},
        {"SLOT_LUCKY_USERS_HISTORY", "LUCKY USERS HISTORY", "Slot_LuckyPlayer", Screen("SlotMachin")},
        {"SLOT_CLOSE_GAME", "GAME LEAVE ERROR", "SlotMachin", CloseGame("SlotMachin")},
    };
}

// The order matters. The index must be built before the first Bind, since Bind looks its row up
// there and drops a handler whose event it does not find. Scenes are bound before screens, so if
// both bind the same event, the screen's handler stays.
SocketEventReceiver::SocketEventReceiver() : routes(RoutingTable()) {
    Inst = this;
    Reindex();
    // The modules' handlers take the place of their rows' actions; a game's
    // run only while its scene is the active one.
    for (const modules::Scene& scene : modules::Scenes())
        for (const modules::Route& r : scene.routes) {
            // Handler and refusal handler are bound separately, so a module may supply just one.
            // Without a handler the row keeps its default action.
            if (r.handler) Bind(r.event, InScene(scene.name, Run(r.handler)));
            if (r.refused) BindRefused(r.event, InScene(scene.name, Run(r.refused)));
        }
    for (const modules::Screen& screen : modules::Screens())
        for (const modules::Route& r : screen.routes) {
            // Screens are not tied to one scene, so their handlers run without the InScene check.
            if (r.handler) Bind(r.event, Run(r.handler));
            if (r.refused) BindRefused(r.event, Run(r.refused));
        }
}

// Replaces only the action; the row's header, owner and logging flag stay. A later call for the
// same event overwrites an earlier one. No row is added or moved, so the index remains valid.
void SocketEventReceiver::Bind(const std::string& event, Action action) {
    auto it = index_.find(event);
    if (it == index_.end()) {
        tv::log::Line("routing: no row for " + event + ": handler not bound");
        return;
    }
    routes[it->second].action = std::move(action);
}

// Besides storing the handler, this makes ReceiveData look at err for a row that has no error
// header.
void SocketEventReceiver::BindRefused(const std::string& event, Action action) {
    auto it = index_.find(event);
    if (it == index_.end()) {
        tv::log::Line("routing: no row for " + event + ": refusal handler not bound");
        return;
    }
    routes[it->second].refused = std::move(action);
}

// Searches its own copy of the table and needs no instance, which lets session::Build call it
// before the receiver is created. An entry gives the module and the event, as in "Crash binds
// SOME_EVENT"; an empty result means that every bound event has a row. Routes are checked even if
// they carry no handler.
std::vector<std::string> SocketEventReceiver::UnknownEvents() {
    std::vector<std::string> unknown;
    const std::vector<Route> table = RoutingTable();
    auto known = [&](const std::string& event) {
        for (const Route& r : table)
            if (r.event == event) return true;
        return false;
    };
    for (const modules::Scene& scene : modules::Scenes())
        for (const modules::Route& r : scene.routes)
            if (!known(r.event)) unknown.push_back(scene.name + " binds " + r.event);
    for (const modules::Screen& screen : modules::Screens())
        for (const modules::Route& r : screen.routes)
            if (!known(r.event)) unknown.push_back(screen.name + " binds " + r.event);
    return unknown;
}

// Clears Inst only if no newer receiver has taken it over.
SocketEventReceiver::~SocketEventReceiver() {
    if (Inst == this) Inst = nullptr;
}

// Has to run again after rows are added, removed or reordered, because Bind and BindRefused use
// the stored positions as they are. emplace does not overwrite, so if an event stood in two rows,
// the first would be the one found.
void SocketEventReceiver::Reindex() {
    index_.clear();
    for (size_t i = 0; i < routes.size(); ++i) index_.emplace(routes[i].event, i);
}

// The callback captures this, so the subscription must not outlive the receiver. sub_ holds it
// until OnDisable resets it.
void SocketEventReceiver::OnEnable() {
    sub_ = SocketHandler::OnSocketResponse.Subscribe([this](const jv::Doc& envelope) { ReceiveData(envelope); });
}

void SocketEventReceiver::OnDisable() { sub_.Reset(); }

// Checks the position against routes as well: if the table changed since the last Reindex, a stale
// entry gives null rather than another event's row. The pointer leads into routes and is good only
// while that vector is left alone.
const SocketEventReceiver::Route* SocketEventReceiver::Find(std::string_view event) const {
    auto it = index_.find(event);
    if (it == index_.end() || it->second >= routes.size() || routes[it->second].event != event) return nullptr;
    return &routes[it->second];
}

// Converts an owned tree and follows the same path as an answer from the socket. The temporary
// document lasts until the call returns.
void SocketEventReceiver::ReceiveData(const Json& envelope) { ReceiveData(jv::Doc::FromJson(envelope)); }

// Works from the outside in: the envelope must be an object, it must have en, and en must have a
// row. Each failed test leaves a log line and ends the call. Only then come the error check and
// the action. The loader is stopped before these tests, so even an unusable answer does not leave
// it showing.
void SocketEventReceiver::ReceiveData(const jv::Doc& doc) {
    // Every answer ends the wait, whatever it is.
    if (PreeLoader::Inst) PreeLoader::Inst->Stop_Loader();
    const jv::Ref envelope = doc.Root();
    if (!envelope.is_object()) {
        tv::log::Line("answer ignored: not a JSON object");
        return;
    }
    const jv::Ref enMember = envelope.Member("en");
    if (!enMember) {
        tv::log::Line("answer ignored: no event name");
        return;
    }
    // en may view this string or the document, so both have to stay in scope until the last use of
    // en.
    std::string enScratch;
    const std::string_view en = enMember.TextView(enScratch);
    const Route* route = Find(en);
    if (!route) {
        tv::log::Line("event " + std::string(en) + " is not handled");
        return;
    }
    // Takes errors out before the action. {"en": "SAFE_TAKE_IN", "err": true, "msg": "Too much"}
    // shows "Too much" under SAFE TAKE IN and never reaches the action. For a row with neither
    // header nor refusal handler err is not read, and the answer goes on to its action.
    if (!route->errorHeader.empty() || route->refused) {
        // An answer that says nothing about an error is not one.
        bool err = jv::Member(envelope, "err") && jv::Bool(envelope, "err", en).value_or(false);
        if (err) {
            if (!route->errorHeader.empty()) Toast(route->errorHeader, jv::StrOr(envelope, "msg"));
            // The refusal handler gets the whole envelope, since err and msg stand beside data and
            // not inside it. It runs after the toast, if there is one.
            if (route->refused) Refused(*route, envelope);
            return;
        }
    }
    // Rows left with the empty action end here, after their error has had its chance to be shown.
    if (!route->action) return;
    // Declared outside DataOf because data may refer to this parsed document, which must therefore
    // last until the action has returned.
    std::optional<jv::Doc> parsed;
    const jv::Ref data = DataOf(envelope, parsed);
    // The data is put into the entry before the action runs and goes through AppendRedacted, so do
    // not stream it in directly.
    if (route->logData) {
        tv::log::Entry line;
        line << en << ": ";
        AppendRedacted(line.text(), data);
    }
    try {
        route->action(*this, *route, data);
    } catch (const std::exception& e) {
        // Handlers read through the value helpers and should never throw;
        // if one does, the event is lost, not the client.
        tv::log::Line(std::string(en) + ": handler failed: " + e.what());
    }
}

// Gives refusal handlers the same protection as actions: a std::exception is logged under the
// event's name and goes no further. The caller has already checked that r.refused is set.
void SocketEventReceiver::Refused(const Route& r, const jv::Ref& envelope) {
    try {
        r.refused(*this, r, envelope);
    } catch (const std::exception& e) {
        tv::log::Line(r.event + ": refusal handler failed: " + e.what());
    }
}

void SocketEventReceiver::ScreenNotLoaded(const Route& r) { ScreenNotLoaded(r.event, r.owner); }

// Only writes a log line. The event is not queued, so a screen opened later does not get it from
// here.
void SocketEventReceiver::ScreenNotLoaded(const std::string& event, const std::string& owner) {
    tv::log::Line(event + ": " + owner + " is not loaded");
}

// ---- session-wide events ------------------------------------------------------

void SocketEventReceiver::Heartbeat() {
    // The content of an hb is not read: its arrival alone marks the connection as Running and the
    // pong as received. Without a SocketHandler there is no such state to update.
    if (!SocketHandler::Inst) return;
    SocketHandler::Inst->_socketState = SocketState::Running;
    SocketHandler::Inst->isPongReceived = true;
}

void SocketEventReceiver::OSR() {
    // The notice and the change to the login scene happen even if there is no SocketHandler; only
    // the state change depends on it.
    Toast("MULTIPLE LOGIN", "Other user login same account...!");
    // The connection stays open and no reconnection is armed: the player
    // decides on the login screen whether to take the account back.
    if (SocketHandler::Inst) SocketHandler::Inst->_socketState = SocketState::Close;
    tv::Scenes().Load(modules::kLogin);
}

void SocketEventReceiver::USER_BLOCK(const jv::Ref& data) {
    // Only a readable is_block of true counts. If it is missing, unreadable or false, the event
    // has no effect.
    auto blocked = jv::Bool(data, "is_block", "USER_BLOCK");
    if (!blocked || !*blocked) return;
    const bool onLogin = tv::Scenes().ActiveName() == modules::kLogin;
    // The text is under "message" here, not under "msg" as in the other answers that show a toast.
    Toast("USER BLOCK", jv::Str(data, "message", "USER_BLOCK").value_or(""));
    // If the login scene was already active it is not loaded again; the player just sees the
    // toast.
    if (!onLogin) tv::Scenes().Load(modules::kLogin);
}

// Updates the balance in up to two steps. chips is stored first; in a scene with showsWallet,
// total_wallet then replaces it. With chips 500 and total_wallet 800, Chips ends at 800 in such a
// scene and at 500 elsewhere. A value that cannot be read leaves Chips as it was.
void SocketEventReceiver::UPDATED_WALLET(const jv::Ref& data) {
    if (!GS::Inst) return;
    UserData& user = GS::Inst->_userData;
    if (auto chips = jv::Money(data, "chips", "UPDATED_WALLET")) user.Chips = *chips;

    // Rounds the server closed while the player was away: the wallet above
    // already counts them, the player is told what happened.
    if (jv::Member(data, "recovered")) {
        // ReadRecovered needs an owned tree. Converting only when the member is present spares
        // ordinary wallet updates that work.
        std::vector<RecoveredRound> rounds = ReadRecovered(data.ToJson());
        // Listeners run before total_wallet is applied below, so at this point Chips reflects
        // chips and not yet the whole wallet.
        if (!rounds.empty()) OnRecovered.Invoke(rounds);
    }

    // The scene that shows a wallet shows the whole wallet.
    const modules::Scene* scene = modules::SceneNamed(tv::Scenes().ActiveName());
    // SceneNamed may give null for the active scene; such a scene, like one without showsWallet,
    // keeps the chips value.
    if (!scene || !scene->showsWallet) return;
    const auto total = jv::Money(data, "total_wallet", "UPDATED_WALLET");
    if (total) user.Chips = *total;
    // Called after Chips is set, so the scene can show the new value. The argument says whether
    // total_wallet was in the data, not whether it could be read.
    if (scene->showWallet) scene->showWallet(static_cast<bool>(jv::Member(data, "total_wallet")));
}

// Reads the entries one by one, so a bad entry costs only itself and the others keep their order.
// If there is no readable list, the result is empty, and UPDATED_WALLET then raises no event.
std::vector<RecoveredRound> SocketEventReceiver::ReadRecovered(const Json& data) {
    static constexpr const char* kWhere = "UPDATED_WALLET recovered";
    std::vector<RecoveredRound> out;
    auto list = jv::Arr(data, "recovered", kWhere);
    if (!list) return out;
    for (const Json& entry : *list) {
        RecoveredRound r;
        auto type = jv::Str(entry, "game_type", kWhere);
        auto id = jv::Str(entry, "game_id", kWhere);
        auto kind = jv::Str(entry, "kind", kWhere);
        auto amount = jv::Money(entry, "amount", kWhere);
        // All four members are required, and kind must be "refund" or "settle". The missing-value
        // tests come first, so *kind is read only once it is known to exist. The log line uses the
        // redacted form of the entry.
        if (!type || !id || !kind || !amount || (*kind != "refund" && *kind != "settle")) {
            tv::log::Line(std::string(kWhere) + ": entry left out: " + RedactedDump(entry));
            continue;
        }
        r.gameType = *type;
        r.gameId = *id;
        // Decides the fallback for bet below. An amount of 50 without a readable bet gives bet 50
        // for a refund and bet 0 for a settled round.
        r.refund = *kind == "refund";
        r.amount = *amount;
        // A refund gives the stake back whole.
        r.bet = jv::Money(entry, "bet", kWhere).value_or(r.refund ? r.amount : 0);
        out.push_back(std::move(r));
    }
    return out;
}
