/*
 * Speaks the client side of Socket.IO over Engine.IO 4 without touching a socket or a clock. The
 * caller passes in each received frame and the current time in seconds, and gets back a list of
 * actions: text to send, an event to deliver, or the opening or end of the session. A session
 * first waits for the Engine.IO open packet, answers it with a namespace connect, and passes
 * events on only once the server has confirmed that connect. Malformed or untimely frames are
 * logged and dropped without ending the session. The encoders and the URL parser keep no state.
 */
#include "platform/net/engineio.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/log.h"

namespace tv::net::eio {
namespace {

// Frames may carry login answers; a dropped one is logged by its start only.
std::string Preview(std::string_view frame) {
    // Bytes outside printable ASCII become '?', so a newline or control code in a frame cannot
    // break up the log line.
    constexpr std::size_t kShown = 40;
    std::string out;
    for (char c : frame.substr(0, kShown)) {
        unsigned char u = static_cast<unsigned char>(c);
        out += (u >= 0x20 && u < 0x7f) ? c : '?';
    }
    if (frame.size() > kShown) out += "...";
    return out;
}

void Drop(std::string_view why, std::string_view frame) {
    log::Line("SocketIo: dropped frame (" + std::string(why) + ", " + std::to_string(frame.size()) +
              " bytes): " + Preview(frame));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Namespace prefix "/name," of a Socket.IO packet; the default namespace has
// none. Returns false when the packet belongs to another namespace.
bool TakeDefaultNamespace(std::string_view& body) {
    // The prefix is cut from the caller's view even when the answer is false. "/admin,[1]" leaves
    // "[1]" and returns false; "/,[1]" leaves the same and returns true. Without a comma the whole
    // body counts as the name and nothing is left.
    if (body.empty() || body.front() != '/') return true;
    auto comma = body.find(',');
    std::string_view nsp = body.substr(0, comma);
    body = comma == std::string_view::npos ? std::string_view{} : body.substr(comma + 1);
    return nsp == "/";
}

// Optional acknowledgement id in front of the payload. We never ask the
// server for acks and never answer its requests for one; the id is skipped.
bool SkipAckId(std::string_view& body) {
    // Turns 12["res",{}] into ["res",{}]. Having no digits is fine, but more than 18 are refused
    // and the body is then left as it was.
    std::size_t n = 0;
    while (n < body.size() && IsDigit(body[n])) ++n;
    if (n > 18) return false;
    body.remove_prefix(n);
    return true;
}

// Reads a millisecond member and returns seconds, so 25000 becomes 25. The range test below is
// written as a negation so that a NaN, which fails both comparisons, is refused too.
std::optional<double> Millis(const Json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || !it->is_number()) return std::nullopt;
    double ms = it->get<double>();
    // A day is far beyond any real interval; it keeps the deadline finite.
    if (!(ms >= 0 && ms <= 86'400'000)) return std::nullopt;
    return ms / 1000.0;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text) {
    auto doc = jv::Doc::Parse(std::string(text), kMaxJsonDepth);
    if (!doc) return std::nullopt;
    return doc->Root().ToJson();
}

// The first digit is the Engine.IO packet type and the second the Socket.IO one: 4 is a message,
// within which 0 connects and 1 disconnects. A pong is a bare Engine.IO packet, so it has one
// digit.
std::string EncodeConnect() { return "40"; }
std::string EncodeDisconnect() { return "41"; }
std::string EncodePong() { return "3"; }

// The name goes through the JSON writer so that quotes and backslashes in it are escaped. Event x
// with payload {"a":1} gives 42["x",{"a":1}].
std::string EncodeEvent(std::string_view event, const Json& payload) {
    std::string out = "42[";
    out += Json(event).dump();
    out += ',';
    out += payload.dump();
    out += ']';
    return out;
}

// Splits the address into what a connection needs and fills in the defaults. Any part that cannot
// be used makes the whole result nullopt, so a returned Endpoint has a host, a port and a target.
std::optional<Endpoint> ParseUrl(std::string_view url) {
    Endpoint ep;
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) return std::nullopt;
    std::string scheme(url.substr(0, schemeEnd));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (scheme == "ws" || scheme == "http") {
        ep.secure = false;
    } else if (scheme == "wss" || scheme == "https") {
        ep.secure = true;
    } else {
        return std::nullopt;
    }
    std::string_view rest = url.substr(schemeEnd + 3);
    auto pathStart = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, pathStart);
    std::string_view target = pathStart == std::string_view::npos ? std::string_view{} : rest.substr(pathStart);
    if (authority.find('@') != std::string_view::npos) return std::nullopt;  // no credentials in addresses

    std::string_view host, port;
    // The brackets mark where an IPv6 address ends, since its own colons would otherwise be taken
    // for the port separator. They are stripped from the host here and put back for the Host
    // header.
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(1, close - 1);
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port = after.substr(1);
        }
    } else {
        auto colon = authority.rfind(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (host.empty()) return std::nullopt;
    for (char c : host) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f || c == '/' || c == '?' || c == '#') return std::nullopt;
    }
    if (!port.empty()) {
        // The length is tested before the conversion: five digits make at most 99999, which stoi
        // can hold. An empty port, as in "host:", skips this block and takes the scheme's default.
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), IsDigit)) return std::nullopt;
        int p = std::stoi(std::string(port));
        if (p < 1 || p > 65535) return std::nullopt;
    }
    ep.host = std::string(host);
    const char* defaultPort = ep.secure ? "443" : "80";
    ep.port = port.empty() ? defaultPort : std::string(port);
    // The port is named in the header only when it is not the scheme's default. "[::1]:8080" gives
    // host "::1" and header "[::1]:8080".
    bool ipv6 = ep.host.find(':') != std::string::npos;
    ep.hostHeader = ipv6 ? "[" + ep.host + "]" : ep.host;
    if (ep.port != defaultPort) ep.hostHeader += ":" + ep.port;

    std::string t(target);
    // The fragment goes first, so that "/#x" is seen as a bare "/" and gets the default path.
    if (auto hash = t.find('#'); hash != std::string::npos) t.erase(hash);
    if (t.empty() || t == "/") t = "/socket.io/";
    if (t.front() == '?') t = "/socket.io/" + t;
    for (char c : t) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return std::nullopt;
    }
    // A target that already has EIO= is left alone, transport included. Otherwise the separator
    // depends on what is there: "?a=1" has become "/socket.io/?a=1" and gains
    // "&EIO=4&transport=websocket", while a trailing "?" or "&" needs no further one.
    if (t.find("EIO=") == std::string::npos) {
        auto q = t.find('?');
        if (q == std::string::npos) {
            t += "?";
        } else if (q + 1 != t.size() && t.back() != '&') {
            t += "&";
        }
        t += "EIO=4&transport=websocket";
    }
    ep.target = std::move(t);
    return ep;
}

void Session::Start(double now) {
    state_ = State::AwaitingOpen;
    sid_.clear();
    nspSid_.clear();
    pingInterval_ = 25;
    pingTimeout_ = 20;
    pingDeadline_ = now + pingInterval_ + pingTimeout_;
}

// After this, frames are ignored and Tick does nothing, so a session reports its end once, until
// Start begins a new one.
void Session::Finish(Action::Kind kind, std::string why, Actions& out) {
    state_ = State::Ended;
    out.push_back({kind, std::move(why), {}});
}

void Session::OnFrame(std::string_view frame, double now, Actions& out) {
    if (state_ == State::Ended) return;
    if (frame.empty()) return Drop("empty", frame);
    if (frame.size() > kMaxFrameBytes) return Drop("too large", frame);
    std::string_view body = frame.substr(1);
    // There is no default case: a character that matches no packet type leaves the switch and
    // reaches the drop at the end.
    switch (static_cast<PacketType>(frame.front())) {
        case PacketType::Open: return OnOpenPacket(body, now, out);
        case PacketType::Close: return Finish(Action::Kind::Close, "server closed the session", out);
        case PacketType::Ping:
            if (state_ == State::AwaitingOpen) return Drop("ping before open", frame);
            // Only pings push the deadline on; other traffic does not. With an interval of 25 s
            // and a timeout of 20 s, a ping at 100 moves it to 145.
            pingDeadline_ = now + pingInterval_ + pingTimeout_;
            out.push_back({Action::Kind::Send, EncodePong(), {}});
            return;
        case PacketType::Pong: return Drop("unexpected pong", frame);
        case PacketType::Message:
            if (state_ == State::AwaitingOpen) return Drop("message before open", frame);
            return OnMessage(body, out);
        case PacketType::Upgrade:
        case PacketType::Noop: return;
    }
    Drop("unknown packet type", frame);
}

void Session::OnOpenPacket(std::string_view body, double now, Actions& out) {
    if (state_ != State::AwaitingOpen) return Drop("second open packet", body);
    auto j = ParseJson(body);
    if (!j || !j->is_object()) return Drop("open packet is not a JSON object", body);
    auto sidIt = j->find("sid");
    auto interval = Millis(*j, "pingInterval");
    auto timeout = Millis(*j, "pingTimeout");
    // Everything is checked before any member changes, so after a bad open packet the session
    // still waits and can take a good one.
    if (sidIt == j->end() || !sidIt->is_string() || !interval || !timeout) {
        return Drop("open packet lacks sid/pingInterval/pingTimeout", body);
    }
    sid_ = sidIt->get<std::string>();
    pingInterval_ = *interval;
    pingTimeout_ = *timeout;
    pingDeadline_ = now + pingInterval_ + pingTimeout_;
    state_ = State::AwaitingNamespace;
    out.push_back({Action::Kind::Send, EncodeConnect(), {}});
}

void Session::OnMessage(std::string_view body, Actions& out) {
    if (body.empty()) return Drop("empty message", body);
    char type = body.front();
    // The helpers shorten rest as they read, while body stays whole for the log lines.
    std::string_view rest = body.substr(1);
    switch (static_cast<SioType>(type)) {
        case SioType::Connect: {
            if (!TakeDefaultNamespace(rest)) return Drop("connect of another namespace", body);
            if (state_ != State::AwaitingNamespace) return Drop("unexpected namespace connect", body);
            auto j = ParseJson(rest);
            // The order matters: the key is looked up only in a value known to be an object that
            // contains it.
            if (!j || !j->is_object() || !j->contains("sid") || !(*j)["sid"].is_string()) {
                return Drop("namespace connect without sid", body);
            }
            nspSid_ = (*j)["sid"].get<std::string>();
            state_ = State::Open;
            out.push_back({Action::Kind::Open, {}, {}});
            return;
        }
        case SioType::Disconnect:
            if (!TakeDefaultNamespace(rest)) return Drop("disconnect of another namespace", body);
            return Finish(Action::Kind::Close, "server disconnected the namespace", out);
        case SioType::ConnectError: {
            if (!TakeDefaultNamespace(rest)) return Drop("connect error of another namespace", body);
            std::string why = "namespace connect refused";
            // The server's message is optional detail. The session ends with an error even if the
            // text is missing or does not parse.
            if (auto j = ParseJson(rest); j && j->is_object()) {
                auto m = j->find("message");
                if (m != j->end() && m->is_string()) why += ": " + m->get<std::string>();
            }
            return Finish(Action::Kind::Error, std::move(why), out);
        }
        case SioType::Event:
            if (state_ != State::Open) return Drop("event before namespace connect", body);
            return OnEvent(rest, out);
        case SioType::Ack: return Drop("ack never requested", body);
        case SioType::BinaryEvent:
        case SioType::BinaryAck: return Drop("binary packets are not supported", body);
    }
    Drop("unknown Socket.IO packet type", body);
}

// Takes the text after the event digit, such as 12["res",{"a":1}], strips the namespace and ack
// id, and queues an action that owns the event's name and first argument. Further arguments are
// not passed on.
void Session::OnEvent(std::string_view body, Actions& out) {
    std::string_view whole = body;
    if (!TakeDefaultNamespace(body)) return Drop("event of another namespace", whole);
    if (!SkipAckId(body)) return Drop("bad ack id", whole);
    // Indexed, not built: the event's argument is read in place by whoever
    // handles it.
    std::optional<jv::Doc> doc;
    // Documents handed back through Recycle are used before a new one is made, so a steady flow of
    // events can reuse their buffers.
    if (!spare_.empty()) {
        doc = std::move(spare_.back());
        spare_.pop_back();
    } else {
        doc.emplace();
    }
    if (!doc->Assign(body, kMaxJsonDepth)) {
        Recycle(std::move(*doc));
        return Drop("event is not JSON", whole);
    }
    jv::Ref args = doc->Root();
    jv::Ref first = args.At(0);
    if (!args.is_array() || !first.is_string()) return Drop("event without a name", whole);
    // The name is copied out here because the document may be moved into the payload below, after
    // which args and first must not be used.
    std::string name = first.String();
    jv::Doc payload;
    if (jv::Ref arg = args.At(1)) {
        std::optional<jv::Doc> inner;
        // Some servers send the argument as the JSON text of an object.
        if (arg.is_string()) inner = jv::Doc::Parse(arg.String(), kMaxJsonDepth);
        // The string ["res","{\"a\":1}"] carries is unwrapped to {"a":1}. A string that is not the
        // text of an object is delivered as the string it is.
        if (inner && inner->Root().is_object()) {
            payload = std::move(*inner);
        } else {
            // Making the argument the root lets the whole document move into the action without
            // copying the argument out.
            doc->SetRoot(arg);
            payload = std::move(*doc);
        }
    }
    // Tested after unwrapping, so an object sent as text passes. Other events may come without an
    // argument and then carry an empty document.
    if (name == "res" && !payload.Root().is_object()) return Drop("\"res\" without an object payload", whole);
    out.push_back({Action::Kind::Event, std::move(name), std::move(payload)});
}

void Session::Recycle(jv::Doc&& payload) {
    // A few frames' worth, and none that held a huge frame.
    constexpr std::size_t kSpareDocs = 16;
    constexpr std::size_t kSpareBytes = 64u << 10;
    // Sixteen documents of at most 64 KiB keep the pool's capacity within 1 MiB. A document that
    // is not accepted is not moved from and stays with the caller.
    if (spare_.size() < kSpareDocs && payload.Capacity() <= kSpareBytes) spare_.push_back(std::move(payload));
}

// Must be called regularly, with the same clock as OnFrame, since a silent server produces no
// frame that could reveal the timeout. A time equal to the deadline is still in time.
void Session::Tick(double now, Actions& out) {
    if (state_ == State::AwaitingNamespace || state_ == State::Open) {
        if (now > pingDeadline_) Finish(Action::Kind::Close, "ping timeout", out);
    }
}

}  // namespace tv::net::eio
