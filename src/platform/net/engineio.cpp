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

// Reads JSON text into Json values. Frames from the server are parsed on the
// main thread, one per event, and nlohmann's own parser (a lexer that takes
// one character at a time and copies every token) costs several times more
// than this pointer scan; the values built are the same (the fuzz target
// compares both on every input). Nesting is refused beyond kMaxJsonDepth,
// which also bounds the recursion.
class JsonReader {
public:
    explicit JsonReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool ReadDocument(Json& out) {
        SkipSpace();
        if (!ReadValue(out, 0)) return false;
        SkipSpace();
        return p_ == end_;
    }

private:
    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool Literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) {
            return false;
        }
        p_ += word.size();
        return true;
    }

    bool ReadValue(Json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return ReadObject(out, depth + 1);
            case '[': return ReadArray(out, depth + 1);
            case '"': {
                std::string s;
                if (!ReadString(s)) return false;
                out = std::move(s);
                return true;
            }
            case 't': out = true; return Literal("true");
            case 'f': out = false; return Literal("false");
            case 'n': out = nullptr; return Literal("null");
            default: return ReadNumber(out);
        }
    }

    bool ReadObject(Json& out, int depth) {
        if (depth > kMaxJsonDepth) return false;
        ++p_;  // '{'
        out = Json::object();
        auto& members = out.get_ref<Json::object_t&>();
        SkipSpace();
        if (p_ < end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            if (p_ == end_ || *p_ != '"') return false;
            std::string key;
            if (!ReadString(key)) return false;
            SkipSpace();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            SkipSpace();
            // A repeated key keeps its first place and takes the last value.
            auto it = members.find(key);
            Json* slot;
            if (it == members.end()) {
                members.emplace_back(std::move(key), nullptr);
                slot = &members.back().second;
            } else {
                slot = &it->second;
            }
            if (!ReadValue(*slot, depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            SkipSpace();
        }
    }

    bool ReadArray(Json& out, int depth) {
        if (depth > kMaxJsonDepth) return false;
        ++p_;  // '['
        out = Json::array();
        auto& items = out.get_ref<Json::array_t&>();
        SkipSpace();
        if (p_ < end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            items.emplace_back();
            if (!ReadValue(items.back(), depth)) return false;
            SkipSpace();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            SkipSpace();
        }
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    bool ReadHex4(unsigned& cp) {
        if (end_ - p_ < 4) return false;
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            int h = Hex(p_[i]);
            if (h < 0) return false;
            cp = cp * 16 + static_cast<unsigned>(h);
        }
        p_ += 4;
        return true;
    }

    static void AppendUtf8(std::string& s, unsigned cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // One UTF-8 sequence starting at p_ (a byte >= 0x80), as RFC 3629 allows
    // it: no overlong forms, no surrogates, nothing above U+10FFFF.
    bool SkipUtf8() {
        auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(p_[i]); };
        auto in = [](unsigned char c, unsigned char lo, unsigned char hi) { return c >= lo && c <= hi; };
        unsigned char c = byte(0);
        std::ptrdiff_t left = end_ - p_;
        if (in(c, 0xC2, 0xDF)) {
            if (left < 2 || !in(byte(1), 0x80, 0xBF)) return false;
            p_ += 2;
            return true;
        }
        if (in(c, 0xE0, 0xEF)) {
            unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
            unsigned char hi = c == 0xED ? 0x9F : 0xBF;
            if (left < 3 || !in(byte(1), lo, hi) || !in(byte(2), 0x80, 0xBF)) return false;
            p_ += 3;
            return true;
        }
        if (in(c, 0xF0, 0xF4)) {
            unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
            unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
            if (left < 4 || !in(byte(1), lo, hi) || !in(byte(2), 0x80, 0xBF) || !in(byte(3), 0x80, 0xBF)) {
                return false;
            }
            p_ += 4;
            return true;
        }
        return false;
    }

    bool ReadString(std::string& s) {
        ++p_;  // opening quote
        const char* run = p_;
        for (;;) {
            if (p_ == end_) return false;
            unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                s.append(run, p_);
                ++p_;
                return true;
            }
            if (c < 0x20) return false;
            if (c >= 0x80) {
                if (!SkipUtf8()) return false;
                continue;
            }
            if (c != '\\') {
                ++p_;
                continue;
            }
            s.append(run, p_);
            ++p_;
            if (p_ == end_) return false;
            char e = *p_++;
            switch (e) {
                case '"': s += '"'; break;
                case '\\': s += '\\'; break;
                case '/': s += '/'; break;
                case 'b': s += '\b'; break;
                case 'f': s += '\f'; break;
                case 'n': s += '\n'; break;
                case 'r': s += '\r'; break;
                case 't': s += '\t'; break;
                case 'u': {
                    unsigned cp;
                    if (!ReadHex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned low;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        if (!ReadHex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(s, cp);
                    break;
                }
                default: return false;
            }
            run = p_;
        }
    }

    bool ReadNumber(Json& out) {
        const char* start = p_;
        auto digits = [&] {
            const char* d = p_;
            while (p_ < end_ && IsDigitChar(*p_)) ++p_;
            return p_ > d;
        };
        bool negative = p_ < end_ && *p_ == '-';
        if (negative) ++p_;
        if (p_ == end_) return false;
        if (*p_ == '0') {
            ++p_;
        } else if (!digits()) {
            return false;
        }
        bool integral = true;
        if (p_ < end_ && *p_ == '.') {
            ++p_;
            if (!digits()) return false;
            integral = false;
        }
        if (p_ < end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ < end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digits()) return false;
            integral = false;
        }
        // Integers that do not fit 64 bits become doubles, as with nlohmann.
        if (integral) {
            if (negative) {
                std::int64_t v;
                auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc{} && r.ptr == p_) {
                    out = v;
                    return true;
                }
            } else {
                std::uint64_t v;
                auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc{} && r.ptr == p_) {
                    out = v;
                    return true;
                }
            }
        }
        double d;
        auto r = std::from_chars(start, p_, d);
        if (r.ec == std::errc::result_out_of_range) {
            // Underflow gives what strtod gives (zero or a subnormal); overflow
            // is refused below, as nlohmann refuses it.
            d = std::strtod(std::string(start, p_).c_str(), nullptr);
        } else if (r.ec != std::errc{} || r.ptr != p_) {
            return false;
        }
        if (!std::isfinite(d)) return false;
        out = d;
        return true;
    }

    static bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

    const char* p_;
    const char* end_;
};

// Frames may carry login answers; a dropped one is logged by its start only.
std::string Preview(std::string_view frame) {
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
    if (body.empty() || body.front() != '/') return true;
    auto comma = body.find(',');
    std::string_view nsp = body.substr(0, comma);
    body = comma == std::string_view::npos ? std::string_view{} : body.substr(comma + 1);
    return nsp == "/";
}

// Optional acknowledgement id in front of the payload. We never ask the
// server for acks and never answer its requests for one; the id is skipped.
bool SkipAckId(std::string_view& body) {
    std::size_t n = 0;
    while (n < body.size() && IsDigit(body[n])) ++n;
    if (n > 18) return false;
    body.remove_prefix(n);
    return true;
}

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
    Json j;
    if (!JsonReader(text).ReadDocument(j)) return std::nullopt;
    return j;
}

std::string EncodeConnect() { return "40"; }
std::string EncodeDisconnect() { return "41"; }
std::string EncodePong() { return "3"; }

std::string EncodeEvent(std::string_view event, const Json& payload) {
    std::string out = "42[";
    out += Json(event).dump();
    out += ',';
    out += payload.dump();
    out += ']';
    return out;
}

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
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), IsDigit)) return std::nullopt;
        int p = std::stoi(std::string(port));
        if (p < 1 || p > 65535) return std::nullopt;
    }
    ep.host = std::string(host);
    const char* defaultPort = ep.secure ? "443" : "80";
    ep.port = port.empty() ? defaultPort : std::string(port);
    bool ipv6 = ep.host.find(':') != std::string::npos;
    ep.hostHeader = ipv6 ? "[" + ep.host + "]" : ep.host;
    if (ep.port != defaultPort) ep.hostHeader += ":" + ep.port;

    std::string t(target);
    if (auto hash = t.find('#'); hash != std::string::npos) t.erase(hash);
    if (t.empty() || t == "/") t = "/socket.io/";
    if (t.front() == '?') t = "/socket.io/" + t;
    for (char c : t) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7f) return std::nullopt;
    }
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

void Session::Finish(Action::Kind kind, std::string why, Actions& out) {
    state_ = State::Ended;
    out.push_back({kind, std::move(why), nullptr});
}

void Session::OnFrame(std::string_view frame, double now, Actions& out) {
    if (state_ == State::Ended) return;
    if (frame.empty()) return Drop("empty", frame);
    if (frame.size() > kMaxFrameBytes) return Drop("too large", frame);
    std::string_view body = frame.substr(1);
    switch (static_cast<PacketType>(frame.front())) {
        case PacketType::Open: return OnOpenPacket(body, now, out);
        case PacketType::Close: return Finish(Action::Kind::Close, "server closed the session", out);
        case PacketType::Ping:
            if (state_ == State::AwaitingOpen) return Drop("ping before open", frame);
            pingDeadline_ = now + pingInterval_ + pingTimeout_;
            out.push_back({Action::Kind::Send, EncodePong(), nullptr});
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
    if (sidIt == j->end() || !sidIt->is_string() || !interval || !timeout) {
        return Drop("open packet lacks sid/pingInterval/pingTimeout", body);
    }
    sid_ = sidIt->get<std::string>();
    pingInterval_ = *interval;
    pingTimeout_ = *timeout;
    pingDeadline_ = now + pingInterval_ + pingTimeout_;
    state_ = State::AwaitingNamespace;
    out.push_back({Action::Kind::Send, EncodeConnect(), nullptr});
}

void Session::OnMessage(std::string_view body, Actions& out) {
    if (body.empty()) return Drop("empty message", body);
    char type = body.front();
    std::string_view rest = body.substr(1);
    switch (static_cast<SioType>(type)) {
        case SioType::Connect: {
            if (!TakeDefaultNamespace(rest)) return Drop("connect of another namespace", body);
            if (state_ != State::AwaitingNamespace) return Drop("unexpected namespace connect", body);
            auto j = ParseJson(rest);
            if (!j || !j->is_object() || !j->contains("sid") || !(*j)["sid"].is_string()) {
                return Drop("namespace connect without sid", body);
            }
            nspSid_ = (*j)["sid"].get<std::string>();
            state_ = State::Open;
            out.push_back({Action::Kind::Open, {}, nullptr});
            return;
        }
        case SioType::Disconnect:
            if (!TakeDefaultNamespace(rest)) return Drop("disconnect of another namespace", body);
            return Finish(Action::Kind::Close, "server disconnected the namespace", out);
        case SioType::ConnectError: {
            if (!TakeDefaultNamespace(rest)) return Drop("connect error of another namespace", body);
            std::string why = "namespace connect refused";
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

void Session::OnEvent(std::string_view body, Actions& out) {
    std::string_view whole = body;
    if (!TakeDefaultNamespace(body)) return Drop("event of another namespace", whole);
    if (!SkipAckId(body)) return Drop("bad ack id", whole);
    auto j = ParseJson(body);
    if (!j) return Drop("event is not JSON", whole);
    if (!j->is_array() || j->empty() || !(*j)[0].is_string()) return Drop("event without a name", whole);
    std::string name = (*j)[0].get<std::string>();
    Json payload = j->size() > 1 ? std::move((*j)[1]) : Json(nullptr);
    // Some servers send the argument as the JSON text of an object.
    if (payload.is_string()) {
        auto inner = ParseJson(payload.get_ref<const std::string&>());
        if (inner && inner->is_object()) payload = std::move(*inner);
    }
    if (name == "res" && !payload.is_object()) return Drop("\"res\" without an object payload", whole);
    out.push_back({Action::Kind::Event, std::move(name), std::move(payload)});
}

void Session::Tick(double now, Actions& out) {
    if (state_ == State::AwaitingNamespace || state_ == State::Open) {
        if (now > pingDeadline_) Finish(Action::Kind::Close, "ping timeout", out);
    }
}

}  // namespace tv::net::eio
