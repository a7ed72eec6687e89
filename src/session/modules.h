#pragma once
// The client's modules. Every scene (splash, login, the lobby, each game) and
// every lobby screen is one record, registered by the app before the session
// starts. The session and the lobby learn what a game is only from its record:
// its scene and build position, its tile, its package, the server's name for
// it, how the wallet shows at its table and what leaving it clears.
//
// Modules give the dispatcher handlers for rows of its routing table; the
// table itself (event, error header, owner) stays whole in the dispatcher.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/json/doc.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"

namespace modules {

// The scenes the session itself moves between.
inline constexpr const char* kSplash = "Splace";
inline constexpr const char* kLogin = "Login";
inline constexpr const char* kLobby = "Dashboard";

// The handler of one routing-table row, given the event's data. It returns
// false when the object that handles the event is not there (the dispatcher
// then logs that its owner is not loaded).
//
// It takes the data as a tree or, for the events that come in floods (a
// table's bets), as the event's text read in place: no tree is built for
// those.
class Handler {
public:
    Handler() = default;
    template <typename F>
    requires std::is_invocable_r_v<bool, F&, const jv::Ref&> Handler(F f)
        : inPlace_(std::move(f)) {}  // NOLINT: rows are written as {event, handler}
    template <typename F>
    requires(!std::is_invocable_r_v<bool, F&, const jv::Ref&> && std::is_invocable_r_v<bool, F&, const Json&>)
        Handler(F f)
        : tree_(std::move(f)) {}  // NOLINT

    explicit operator bool() const { return inPlace_ || tree_; }
    bool operator()(const jv::Ref& data) const { return inPlace_ ? inPlace_(data) : tree_(data.ToJson()); }
    bool operator()(const Json& data) const {
        if (tree_) return tree_(data);
        const jv::Doc doc = jv::Doc::FromJson(data);
        return inPlace_(doc.Root());
    }

private:
    std::function<bool(const jv::Ref&)> inPlace_;
    std::function<bool(const Json&)> tree_;
};
struct Route {
    std::string event;
    Handler handler;  // empty: the row keeps its own action
    // The answer says "err" true: called with the whole answer ("msg" says
    // why) after the row's error toast, if it has one. A row whose table
    // entry names no error header reads "err" only when a module gives it
    // this (a refused request the screen must recover from).
    Handler refused = {};
};

// A handler that calls a controller through its static Inst.
template <typename T>
Handler Call(void (T::*method)(const Json&)) {
    return [method](const Json& data) {
        if (!T::Inst) return false;
        (T::Inst->*method)(data);
        return true;
    };
}
template <typename T>
Handler Call(void (T::*method)(const jv::Ref&)) {
    return [method](const jv::Ref& data) {
        if (!T::Inst) return false;
        (T::Inst->*method)(data);
        return true;
    };
}

// A showWallet for a table whose controller shows the player's balance: when
// the event carried a total, `show` gets the record's balance.
std::function<void(bool hadTotal)> ShowBalance(std::function<void(double balance)> show);

// The same through a controller's static Inst (T's, also when the method is
// a kit base's): BalanceTo<DT_PlayerManager>(&DT_PlayerManager::SET_WALLET).
template <typename T, typename Base>
std::function<void(bool hadTotal)> BalanceTo(void (Base::*method)(double)) {
    return ShowBalance([method](double balance) {
        if (T::Inst) (T::Inst->*method)(balance);
    });
}

// A game's place in the lobby.
struct Tile {
    int playIndex = -1;  // the lobby's PLAY_GAME index
    std::string node;    // the tile's node name ("Tile_DragonTiger", "PLAY_GAME_6")
    std::string sprite;  // its picture ("lobby/tile_dragon_tiger.svg")
};

// A scene's record, written with designated initializers: a module names
// what it has and leaves out the rest.
struct Scene {
    std::string name = {};  // "DragonTiger"
    int buildIndex = -1;    // 3
    std::function<void(tv::Node& root)> build = {};
    // Handlers for the dispatcher. A scene's handlers run only while it is
    // the active scene; at other times the event is logged as not loaded.
    std::vector<Route> routes = {};
    // "UPDATED_WALLET" while the scene is active. A scene that shows the
    // wallet takes "total_wallet" as the balance; showWallet then shows the
    // record's balance (hadTotal: the event carried "total_wallet").
    bool showsWallet = false;
    std::function<void(bool hadTotal)> showWallet = {};
    // A game's event hub, emptied when the game is left and when the app
    // comes back from the background inside it.
    std::function<void()> clearHub = {};

    // Games only.
    std::string title = {};       // the name players know ("Dragon Tiger")
    std::string gameType = {};    // the server's game type in a rejoin ("dragon_tiger")
    std::string packageKey = {};  // its downloaded package ("dragon_tiger"); empty: built in
    Tile tile = {};

    bool IsGame() const { return tile.playIndex >= 0; }
};

// A lobby screen: built into every lobby scene, in registration order.
// Its handlers run in any scene; they reach the screen through its Inst.
struct Screen {
    std::string name;  // the screen's class ("Settings")
    std::function<void(tv::Node& lobbyRoot)> build;
    std::vector<Route> routes;
    // Built once on the persistent root instead (above every scene, games
    // included) by the session at start-up: the winner pop-up.
    bool persistent = false;
};

// Registration (a record with the name of one already there replaces it).
void Add(Scene scene);
void Add(Screen screen);
// Forgets every module (tests).
void Clear();

const std::vector<Scene>& Scenes();
const std::vector<Screen>& Screens();
const Scene* SceneNamed(std::string_view name);
// The game the server names in a rejoin; nullptr for none.
const Scene* GameOfType(std::string_view gameType);
// The game at a lobby PLAY_GAME index; nullptr for none.
const Scene* GameAtPlayIndex(int index);
// The games, in the lobby's order (by PLAY_GAME index).
std::vector<const Scene*> Games();

}  // namespace modules
