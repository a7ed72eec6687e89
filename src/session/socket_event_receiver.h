#pragma once
// The one subscriber of SocketHandler::OnSocketResponse: hides the busy
// overlay, applies the error convention and hands each event's data to the
// one handler that owns it, always through that screen's static Inst.
//
// The routing table is data: one row per event with its error header (empty:
// "err" is never read), the screen or session object that owns it, and the
// action. The table is whole here, so every event of the protocol has its
// row; a row whose owner belongs to a module ("Safe", "DT_Manager") logs
// "<event>: <owner> is not loaded" until that module, registered by the app,
// binds its handler to the row:
//
//   modules::Screen safe{"Safe", BuildSafe, {{"SAFE_INFO", modules::Call(&Safe::SET_SAFE_DATA)}}};
//
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/event.h"
#include "platform/json/doc.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"

// A round the server settled or refunded by itself (after a restart) that
// the player had a stake in, as "UPDATED_WALLET" "recovered" lists it.
struct RecoveredRound {
    std::string gameType;  // "dragon_tiger"
    std::string gameId;    // the round's id as the table announced it
    bool refund = false;   // true: the stake came back; false: settled by the drawn result
    double amount = 0;     // credited, stakes included (0: a lost round)
    double bet = 0;        // the player's stake in that round
};

class SocketEventReceiver : public tv::Behaviour {
public:
    struct Route;
    using Action = std::function<void(SocketEventReceiver&, const Route&, const jv::Ref& data)>;
    struct Route {
        std::string event;
        std::string errorHeader;  // toast header when "err" is true; empty: "err" is not read
        std::string owner;        // who handles it: a screen class, a scene, or "session"
        Action action;            // empty: nothing happens on success
        bool logData = false;     // the event's data is written to the log before it is handled
        // "err" true: called with the whole answer, after the toast of the
        // error header if there is one (a module's modules::Route::refused).
        Action refused = {};
    };

    static SocketEventReceiver* Inst;

    // The full table of the protocol, in the order the protocol lists it.
    static std::vector<Route> RoutingTable();
    // This receiver's table, a copy of RoutingTable(), indexed by event when
    // the receiver is made (tests may swap actions, not rows).
    std::vector<Route> routes;

    // Made with the modules' handlers bound to their rows.
    SocketEventReceiver();
    ~SocketEventReceiver() override;
    void OnEnable() override;
    void OnDisable() override;

    // The envelope as the socket delivered it, read in place.
    void ReceiveData(const jv::Doc& envelope);
    void ReceiveData(const Json& envelope);  // the same from a tree (tests)
    const Route* Find(std::string_view event) const;
    // Gives a row a new action (tests; the modules' handlers at construction).
    void Bind(const std::string& event, Action action);
    // Gives a row what it does when the answer is a refusal ("err" true).
    void BindRefused(const std::string& event, Action action);
    // What the registered modules bind that the table does not hold ("Crash
    // binds CRASH_FOO"); the session refuses to start with any.
    static std::vector<std::string> UnknownEvents();

    // Session-wide events.
    static void Heartbeat();
    static void OSR();
    static void USER_BLOCK(const jv::Ref& data);
    static void UPDATED_WALLET(const jv::Ref& data);
    // The rounds an "UPDATED_WALLET" says were recovered, when it lists any.
    static tv::Event<const std::vector<RecoveredRound>&> OnRecovered;
    // Its readable entries; the others are logged and left out.
    static std::vector<RecoveredRound> ReadRecovered(const Json& data);

    // The action of a row whose screen does not exist (or is not loaded):
    // one log line, nothing else.
    static void ScreenNotLoaded(const Route& r);
    static void ScreenNotLoaded(const std::string& event, const std::string& owner);

private:
    void Reindex();
    void Refused(const Route& r, const jv::Ref& envelope);
    // Looked up by the event name as it stands in the answer.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> index_;
    tv::Subscription sub_;
};
