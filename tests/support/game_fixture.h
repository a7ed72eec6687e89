#pragma once
// A game's scene on the fake platform, with the session objects it talks to:
// the dispatcher that feeds it server events (through the routing table, as
// the client receives them) and a connection on a fake socket that records
// what it sends. Each game's fixture adds its own joins and helpers.
#include <memory>
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "session/modules.h"
#include "session/socket_event_manager.h"
#include "session/socket_event_receiver.h"
#include "session/socket_handler.h"
#include "session/state.h"
#include "support/fixture.h"

namespace tvtest {

// The committed assets (the label table, the games' data tables).
std::string SourceAssets();

struct GameOptions {
    bool music = true;
    bool sound = true;
    bool storeSwitches = true;  // false: the store has no "music" key
    int language = 0;
};

struct GameFixture : Fixture {
    // The session with the player "me"; the store's switches and language
    // as `o` says. The scene opens with Open, once the game's own pieces
    // (its package) are in place.
    explicit GameFixture(const GameOptions& o);
    ~GameFixture() override;

    // Registers the game and loads its scene, as the lobby does.
    void Open(modules::Scene game);

    // A server answer or push as it arrives on "res".
    void Event(const std::string& en, Json data, bool err = false, const std::string& msg = "");

    tv::Node* N(const std::string& path);
    std::string Text(const std::string& path);
    bool Shown(const std::string& path);
    // The requests sent with this event name, in order.
    std::vector<Json> Sent(const std::string& en) const;
    // Counts the plays of an animator state from now on.
    int* CountState(tv::Node* n, const std::string& state);

    SocketEventManager requests;
    tv::Node* sessionNode = nullptr;  // the persistent node with the session's behaviours
    GS* gs = nullptr;
    SocketHandler* handler = nullptr;
    SocketEventReceiver* receiver = nullptr;
    FakeSocket* sock = nullptr;
    std::vector<std::shared_ptr<int>> counters;
};

// A player of a table's lists (seats, joins, online users).
inline Json Player(const std::string& id, double wallet, bool robot = true, Json vip = 0) {
    return {{"_id", id},         {"user_name", "U" + id}, {"wallet", wallet},
            {"is_robot", robot}, {"profile_url", ""},     {"vip_level", std::move(vip)}};
}

// Six seated robots, names and wallets of every width: for pictures.
inline Json Robots() {
    Json r = Json::array();
    const char* names[] = {"Aarav_07", "Priya Sharma", "Rohit88", "Sneha K", "Vikram Raj", "Ananya"};
    const double wallets[] = {15230.5, 8800, 120450.75, 640, 99999, 3275.25};
    for (int i = 0; i < 6; ++i) {
        Json p = Player("r" + std::to_string(i), wallets[i], true, i * 3);
        p["user_name"] = names[i];
        r.push_back(p);
    }
    return r;
}

// The robots, the player and a guest without a VIP level: a table's online list.
inline Json OnlineUsers() {
    Json users = Robots();
    users.push_back(Player("me", 5000, false));
    users.push_back(Player("x9", 450.5, false, "null"));
    return users;
}

}  // namespace tvtest
