#pragma once
// Engine.IO v4 and Socket.IO v5 over one WebSocket, without any I/O.
//
// The transport backend feeds every received text frame into a Session and
// carries out the actions it returns (frames to send, events to report). All
// timing comes in as a `now` in seconds, so tests run minutes of protocol time
// in microseconds and the fuzz target drives the same code the client runs.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/doc.h"
#include "platform/json/json.h"

namespace tv::net::eio {

// Frames above this are dropped unread: no server message of ours comes near
// it, and parsing megabytes on the main thread would stall frames.
inline constexpr std::size_t kMaxFrameBytes = 4u << 20;
// Server payloads nest a handful of levels; anything deeper is garbage or an
// attack and is refused before the parser builds it.
inline constexpr int kMaxJsonDepth = jv::kMaxDepth;

enum class PacketType : char {
    Open = '0',
    Close = '1',
    Ping = '2',
    Pong = '3',
    Message = '4',
    Upgrade = '5',
    Noop = '6',
};

// Socket.IO packet types, carried inside an Engine.IO message.
enum class SioType : char {
    Connect = '0',
    Disconnect = '1',
    Event = '2',
    Ack = '3',
    ConnectError = '4',
    BinaryEvent = '5',
    BinaryAck = '6',
};

// Parses JSON text, refusing nesting deeper than kMaxJsonDepth. nullopt when
// the text is not a single JSON value.
std::optional<Json> ParseJson(std::string_view text);

std::string EncodeConnect();     // "40": join the default namespace
std::string EncodeDisconnect();  // "41"
std::string EncodePong();        // "3"
// 42["event",payload]: one argument, written as raw JSON (null stays null).
std::string EncodeEvent(std::string_view event, const Json& payload);

// A ws:// or wss:// address split for the transport. http and https are taken
// as ws and wss; a missing path becomes the Socket.IO default and the
// Engine.IO query is added when the address lacks it.
struct Endpoint {
    bool secure = false;
    std::string host;    // without brackets for IPv6 literals
    std::string port;    // always set (80/443 by default)
    std::string target;  // path and query sent in the WebSocket handshake
    std::string hostHeader;
};
std::optional<Endpoint> ParseUrl(std::string_view url);

struct Action {
    enum class Kind {
        Send,   // text: a frame to write
        Open,   // the namespace connect was acknowledged
        Event,  // text: event name, payload: its argument (null when absent), read in place
        Error,  // text: what failed; the session is over
        Close,  // text: why; the session is over
    };
    Kind kind;
    std::string text;
    jv::Doc payload;
};
using Actions = std::vector<Action>;

class Session {
public:
    enum class State {
        AwaitingOpen,       // WebSocket up, waiting for the Engine.IO open packet
        AwaitingNamespace,  // sent "40", waiting for its acknowledgement
        Open,
        Ended,
    };

    // The WebSocket is up. Resets everything from a previous connection.
    void Start(double now);
    void OnFrame(std::string_view frame, double now, Actions& out);
    // Checks the ping deadline; call every frame.
    void Tick(double now, Actions& out);
    // Local close: the session is over, nothing is reported.
    void End() { state_ = State::Ended; }
    // Hands back an event's payload once it has been handled, so the next
    // event is parsed into its storage.
    void Recycle(jv::Doc&& payload);

    State state() const { return state_; }
    bool IsOpen() const { return state_ == State::Open; }
    const std::string& sid() const { return sid_; }  // Engine.IO session id
    const std::string& namespaceSid() const { return nspSid_; }
    double pingInterval() const { return pingInterval_; }
    double pingTimeout() const { return pingTimeout_; }
    // When the session gives up on the server if no ping comes (seconds on
    // the caller's clock); meaningful once the open packet has arrived.
    double pingDeadline() const { return pingDeadline_; }

private:
    void OnOpenPacket(std::string_view body, double now, Actions& out);
    void OnMessage(std::string_view body, Actions& out);
    void OnEvent(std::string_view body, Actions& out);
    void Finish(Action::Kind kind, std::string why, Actions& out);

    State state_ = State::Ended;
    std::string sid_;
    std::string nspSid_;
    double pingInterval_ = 25;
    double pingTimeout_ = 20;
    double pingDeadline_ = 0;
    std::vector<jv::Doc> spare_;
};

}  // namespace tv::net::eio
