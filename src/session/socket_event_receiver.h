#pragma once
// The one subscriber of SocketHandler::OnSocketResponse: hides the busy
// overlay, applies the error convention and hands each event's data to the
// one handler that owns it, always through that screen's static Inst.
//
// The routing table is data: one row per event with its error header (empty:
// "err" is never read), the screen or session object that owns it, and the
// action. Screens built by later work keep their rows here with the owner's
// name and the ScreenNotLoaded action until their handler is written:
//
//   {"SAFE_INFO", "SAFE INFO", "Safe", [](auto&, const Route& r, const Json& d) {
//        if (!Safe::Inst) return ScreenNotLoaded(r);
//        Safe::Inst->SET_SAFE_DATA(d);
//    }},
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/event.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"

class SocketEventReceiver : public tv::Behaviour {
public:
    struct Route;
    using Action = std::function<void(SocketEventReceiver&, const Route&, const Json& data)>;
    struct Route {
        std::string event;
        std::string errorHeader;  // toast header when "err" is true; empty: "err" is not read
        std::string owner;        // who handles it: a screen class, a scene, or "session"
        Action action;            // empty: nothing happens on success
    };

    static SocketEventReceiver* Inst;

    // The full table of the protocol, in the order the protocol lists it.
    static std::vector<Route> RoutingTable();
    // This receiver's table, a copy of RoutingTable(), indexed by event when
    // the receiver is made (tests may swap actions, not rows).
    std::vector<Route> routes;

    SocketEventReceiver();
    ~SocketEventReceiver() override;
    void OnEnable() override;
    void OnDisable() override;

    void ReceiveData(const Json& envelope);
    const Route* Find(const std::string& event) const;

    // Session-wide events.
    static void Heartbeat();
    static void OSR();
    static void USER_BLOCK(const Json& data);
    static void UPDATED_WALLET(const Json& data);

    // The action of a row whose screen does not exist (or is not loaded):
    // one log line, nothing else.
    static void ScreenNotLoaded(const Route& r);
    static void ScreenNotLoaded(const std::string& event, const std::string& owner);

private:
    void Reindex();
    std::unordered_map<std::string, size_t> index_;
    tv::Subscription sub_;
};
