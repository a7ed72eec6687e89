/*
 * Wraps the client's socket and HTTP client so that what they carry is written as JSON lines, and
 * reads such lines back to stand in for both. While recording, the wrappers, the input and the
 * frames all end in Recorder::Write, which leaves entries buffered until Flush. For a replay, Load
 * sorts the lines into lists in Replay::State, and the replaying clients and Inputs hand them out
 * as the clock reaches their times. The file holds redacted URLs and messages, so a replay redacts
 * its own before it looks for a match. Load therefore has to run before the replaying clients are
 * used.
 */
#include "session/recording.h"

#include <algorithm>
#include <limits>
#include <map>
#include <sstream>

#include "platform/log.h"
#include "platform/runtime.h"
#include "session/socket_handler.h"

namespace recording {

namespace {

constexpr int kFormat = 1;
// Answers larger than this are left out of a recording (a replay gets an
// error for them); pictures and lists are far smaller.
constexpr size_t kMaxBodyBytes = 2u << 20;
// Recorded times are frame times; sums of 1/60 s drift by less than this.
constexpr double kEpsilon = 1e-6;

// Without a runtime the time is 0, so an entry written that early is due at once in a replay.
double Now() { return tv::Runtime::Inst ? tv::Runtime::Inst->realTime : 0.0; }

const char kB64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and writes them as four 6-bit digits, with '=' for digits that
// have no byte behind them. The single byte 0x4D gives the digits 19 and 16, so "TQ==".
std::string Base64(const std::vector<uint8_t>& in) {
    std::string out;
    // Rounds up to whole groups: 4 bytes make 2 groups, so 8 characters.
    out.reserve((in.size() + 2) / 3 * 4);
    for (size_t i = 0; i < in.size(); i += 3) {
        uint32_t v = static_cast<uint32_t>(in[i]) << 16;
        if (i + 1 < in.size()) v |= static_cast<uint32_t>(in[i + 1]) << 8;
        if (i + 2 < in.size()) v |= in[i + 2];
        out += kB64[(v >> 18) & 63];
        out += kB64[(v >> 12) & 63];
        out += i + 1 < in.size() ? kB64[(v >> 6) & 63] : '=';
        out += i + 2 < in.size() ? kB64[v & 63] : '=';
    }
    return out;
}

// Collects 6 bits a character and takes a byte off the top once 8 are there. "TQ==" gives 19 * 64
// + 16 = 1232 with 12 bits; shifted right by 4 that is 0x4D, and the 4 bits left over are never
// written.
std::vector<uint8_t> Unbase64(const std::string& in) {
    std::vector<uint8_t> out;
    uint32_t v = 0;
    int bits = 0;
    for (char c : in) {
        // The end of the range is 64, not the array's size, so the terminating zero is not taken
        // for a digit.
        const char* at = std::find(kB64, kB64 + 64, c);
        if (at == kB64 + 64) continue;  // '=' and anything else
        v = (v << 6) | static_cast<uint32_t>(at - kB64);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((v >> bits) & 0xff));
        }
    }
    return out;
}

const char* MethodName(tv::HttpRequest::Method m) {
    switch (m) {
        case tv::HttpRequest::Method::Get: return "GET";
        case tv::HttpRequest::Method::Head: return "HEAD";
        case tv::HttpRequest::Method::Post: return "POST";
        case tv::HttpRequest::Method::PostMultipart: return "MULTIPART";
    }
    return "GET";
}

// A query value whose name the log keeps secret is written as ***.
std::string RedactedUrl(const std::string& url) {
    // Parameters keep their order and spelling, because ReplayHttp compares the result as plain
    // text with the URL in the file.
    const size_t q = url.find('?');
    if (q == std::string::npos) return url;
    std::string out = url.substr(0, q + 1);
    std::stringstream rest(url.substr(q + 1));
    std::string pair;
    bool first = true;
    while (std::getline(rest, pair, '&')) {
        if (!first) out += '&';
        first = false;
        const size_t eq = pair.find('=');
        if (eq == std::string::npos) {
            out += pair;
            continue;
        }
        const std::string key = pair.substr(0, eq);
        // Wrapping the pair in an object of its own lets Redacted decide by name. The lookup below
        // needs the member to be still there, as a const object cannot add it.
        const Json probe = Redacted(Json{{key, pair.substr(eq + 1)}});
        out += key + "=" + (probe[key] == "***" ? std::string("***") : pair.substr(eq + 1));
    }
    return out;
}

// A text payload that holds a JSON object is kept as that object, so its
// secrets are redacted too.
Json PayloadEntry(const Json& payload, Json& entry) {
    // The "text" flag tells Load to turn the object back into a string. That string is dumped
    // afresh, so its spacing may differ from what the server sent.
    if (payload.is_string()) {
        Json parsed = tv::ParseJson(payload.get_ref<const std::string&>());
        if (!parsed.is_discarded() && parsed.is_object()) {
            entry["text"] = true;
            return Redacted(parsed);
        }
    }
    return Redacted(payload);
}

// These names are part of the file format: InputKind reads them back through this same function,
// so renaming one makes a replay skip that input in existing recordings.
const char* InputName(tv::InputEvent::Kind k) {
    using K = tv::InputEvent::Kind;
    switch (k) {
        case K::PointerDown: return "down";
        case K::PointerUp: return "up";
        case K::PointerMove: return "move";
        case K::Wheel: return "wheel";
        case K::TextInput: return "text";
        case K::Backspace: return "backspace";
        case K::Enter: return "enter";
        case K::Back: return "back";
        case K::Paste: return "paste";
        case K::Paused: return "paused";
        case K::Resumed: return "resumed";
        case K::Quit: return "quit";
    }
    return "";
}

// Finds the kind by comparing names, and leaves `out` alone when it returns false. Quit is not in
// the list, so a "quit" entry is refused.
bool InputKind(const std::string& name, tv::InputEvent::Kind& out) {
    using K = tv::InputEvent::Kind;
    for (K k : {K::PointerDown, K::PointerUp, K::PointerMove, K::Wheel, K::TextInput, K::Backspace, K::Enter, K::Back,
                K::Paste, K::Paused, K::Resumed})
        if (name == InputName(k)) {
            out = k;
            return true;
        }
    return false;
}

// ---- recording wrappers -----------------------------------------------------

class RecordingSocket : public tv::net::SocketIoClient {
public:
    RecordingSocket(std::unique_ptr<tv::net::SocketIoClient> inner, Recorder& rec)
        : inner_(std::move(inner)), rec_(rec) {
        // Takes over the inner timeout; otherwise the first Sync would overwrite it with this
        // object's default.
        connectTimeout = inner_->connectTimeout;
    }
    void SetUpWS() override {
        Sync();
        inner_->SetUpWS();
    }
    void Connect() override {
        Sync();
        inner_->Connect();
    }
    void Close() override {
        Sync();
        inner_->Close();
        sid = inner_->sid;
    }
    void On(const std::string& event, Handler h) override {
        // The event is written before its handler runs, so in the file it precedes whatever the
        // handler emits in reply. Only events the client registered for are recorded.
        inner_->On(event, [this, event, h = std::move(h)](const jv::Doc& payload) {
            rec_.Socket(true, event, payload.Tree());
            if (h) h(payload);
        });
    }
    void Emit(const std::string& event, const Json& payload) override {
        rec_.Socket(false, event, payload);
        inner_->Emit(event, payload);
    }
    void Poll() override {
        inner_->Poll();
        sid = inner_->sid;
    }

private:
    // The client sets the public fields on this wrapper, but the inner socket does the work, so
    // they are pushed down before it sets up, connects or closes. Poll and Close copy `sid` back
    // up, or the next Sync would restore an old one.
    void Sync() {
        inner_->url = url;
        inner_->sid = sid;
        inner_->connectTimeout = connectTimeout;
    }
    std::unique_ptr<tv::net::SocketIoClient> inner_;
    Recorder& rec_;
};

class RecordingHttp : public tv::Http {
public:
    RecordingHttp(std::unique_ptr<tv::Http> inner, Recorder& rec) : inner_(std::move(inner)), rec_(rec) {}
    tv::HttpId Send(tv::Owner owner, tv::HttpRequest req, std::function<void(const tv::HttpResponse&)> done) override {
        // Keeps just what HttpAnswer reads, copied before the request itself is moved to the inner
        // client.
        tv::HttpRequest summary;
        summary.method = req.method;
        summary.url = req.url;
        summary.bodyFile = req.bodyFile;
        return inner_->Send(owner, std::move(req),
                            [this, summary = std::move(summary), done = std::move(done)](const tv::HttpResponse& r) {
                                // Recorded before the callback, so the answer comes ahead of
                                // anything the callback sends. A request whose callback never runs
                                // leaves no entry, and in a replay it waits without an answer.
                                rec_.HttpAnswer(summary, r);
                                if (done) done(r);
                            });
    }
    void Cancel(tv::HttpId id) override { inner_->Cancel(id); }
    void CancelOwner(tv::Owner owner) override { inner_->CancelOwner(owner); }
    void Poll() override { inner_->Poll(); }
    size_t Pending() const override { return inner_->Pending(); }

private:
    std::unique_ptr<tv::Http> inner_;
    Recorder& rec_;
};

}  // namespace

// ---- recorder -----------------------------------------------------------------

bool Recorder::Open(const std::string& path, const Json& start, std::string* error) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        if (error) *error = "cannot write the recording " + path;
        return false;
    }
    Json head = Json::object();
    // Members of `start` are copied in after these two and replace one of the same name, so
    // `start` must not use the format's name: Load refuses a first line with another format
    // number.
    head["tavorin_recording"] = kFormat;
    head["version"] = TAVORIN_VERSION;
    if (start.is_object())
        for (auto it = start.begin(); it != start.end(); ++it) head[it.key()] = it.value();
    out_ << head.dump() << '\n';
    // The first line goes out at once, so a run that stops in its first frame still leaves a
    // recording Load accepts.
    out_.flush();
    return true;
}

void Recorder::Write(Json entry) {
    if (!out_.is_open()) return;
    // Bytes that are not valid UTF-8 are replaced; by default dump would throw on them.
    out_ << entry.dump(-1, ' ', false, Json::error_handler_t::replace) << '\n';
    dirty_ = true;
}

void Recorder::Flush() {
    // Entries wait in the stream's buffer until here, so a run that dies in mid-frame can lose
    // that frame's entries.
    if (dirty_ && out_.is_open()) out_.flush();
    dirty_ = false;
}

void Recorder::Socket(bool incoming, const std::string& event, const Json& payload) {
    Json e = Json::object();
    e["t"] = Now();
    e["socket"] = incoming ? "in" : "out";
    e["event"] = event;
    // The right side is evaluated first, so PayloadEntry may add its "text" flag to `e` before
    // "payload" is created.
    e["payload"] = PayloadEntry(payload, e);
    Write(std::move(e));
}

void Recorder::HttpAnswer(const tv::HttpRequest& request, const tv::HttpResponse& response) {
    Json e = Json::object();
    // This is the time the answer was delivered, not the time of the request; ReplayHttp makes the
    // answer due then.
    e["t"] = Now();
    e["http"] = MethodName(request.method);
    e["url"] = RedactedUrl(request.url);
    e["status"] = response.status;
    if (!response.error.empty()) e["error"] = response.error;
    // A negative length means unknown and is left out; Load puts -1 back.
    if (response.contentLength >= 0) e["length"] = response.contentLength;
    if (!request.bodyFile.empty()) {
        e["file"] = true;
    } else if (response.body.size() > kMaxBodyBytes) {
        e["dropped"] = response.body.size();
    } else if (!response.body.empty()) {
        const char first = static_cast<char>(response.body.front());
        // Null marks a body that does not look like JSON. That body, and one that fails to parse,
        // is kept byte for byte as base64, while parsed JSON is dumped afresh by Load and may
        // differ in spacing.
        Json parsed = first == '{' || first == '[' ? tv::ParseJson(response.text()) : Json(nullptr);
        if (!parsed.is_discarded() && !parsed.is_null())
            e["json"] = Redacted(parsed);
        else
            e["body64"] = Base64(response.body);
    }
    Write(std::move(e));
}

void Recorder::Input(const std::vector<tv::InputEvent>& events) {
    using K = tv::InputEvent::Kind;
    for (const tv::InputEvent& ev : events) {
        if (ev.kind == K::Quit) continue;
        // Moves matter only while a finger is down (drags, scrolls).
        if (ev.kind == K::PointerMove && !pressed_) continue;
        // The flag outlives the call, so a drag that spans many frames keeps its moves. It is
        // cleared only after the move test, and the release itself is still written.
        if (ev.kind == K::PointerDown) pressed_ = true;
        if (ev.kind == K::PointerUp) pressed_ = false;
        Json e = Json::object();
        e["t"] = Now();
        e["input"] = InputName(ev.kind);
        if (ev.kind == K::PointerDown || ev.kind == K::PointerUp || ev.kind == K::PointerMove || ev.kind == K::Wheel) {
            e["x"] = ev.pos.x;
            e["y"] = ev.pos.y;
        }
        if (ev.kind == K::Wheel) e["dy"] = ev.delta.y;
        // Whatever was typed may be a code or a password.
        if (ev.kind == K::TextInput || ev.kind == K::Paste) e["text"] = "***";
        Write(std::move(e));
    }
}

// Numbers have to start at 0 and rise by one, since Load takes a frame only when its number equals
// the count it already has.
void Recorder::Frame(uint64_t number) {
    Json e = Json::object();
    e["t"] = Now();
    e["frame"] = number;
    Write(std::move(e));
}

// Load gives this entry no list of its own; its time still counts towards Length.
void Recorder::Screenshot(const std::string& path) {
    Json e = Json::object();
    e["t"] = Now();
    e["screenshot"] = path;
    Write(std::move(e));
}

// The wrapper owns `inner` but only refers to the recorder, which has to outlive it. The same
// holds for RecordHttp.
std::unique_ptr<tv::net::SocketIoClient> RecordSocket(std::unique_ptr<tv::net::SocketIoClient> inner,
                                                      Recorder& recorder) {
    return std::make_unique<RecordingSocket>(std::move(inner), recorder);
}

std::unique_ptr<tv::Http> RecordHttp(std::unique_ptr<tv::Http> inner, Recorder& recorder) {
    return std::make_unique<RecordingHttp>(std::move(inner), recorder);
}

// ---- replay ---------------------------------------------------------------------

struct Replay::State {
    struct SocketIn {
        double t;
        std::string event;
        Json payload;
    };
    struct HttpAnswer {
        double t;
        std::string method, url;
        tv::HttpResponse response;
        // Set while a request holds this answer or has received it, so that a repeated request
        // gets the next one.
        bool used = false;
    };
    struct Input {
        double t;
        tv::InputEvent event;
    };
    Json start = Json::object();
    double length = 0;
    std::vector<SocketIn> in;
    // The lists are played in file order with a cursor and are not sorted: an entry that is not
    // due holds back those after it.
    size_t nextIn = 0;
    // What the client sent, by event ("req", "hb"), in order.
    std::map<std::string, std::vector<std::string>> out;
    std::map<std::string, size_t> nextOut;
    std::vector<HttpAnswer> http;
    std::vector<Input> inputs;
    size_t nextInput = 0;
    std::vector<double> frames;  // by number
    int divergences = 0;

    // Compares a sent message with the recorded ones of the same event, in order. With A, B, C
    // recorded and `next` at 0, sending C matches at k = 2: that is one divergence, two messages
    // are reported as skipped, and `next` becomes 3. Sending an unknown X is also one divergence,
    // but `next` stays, so a following A still matches.
    void Sent(const std::string& event, const Json& payload) {
        const std::string text = Redacted(payload).dump(-1, ' ', false, Json::error_handler_t::replace);
        std::vector<std::string>& list = out[event];
        size_t& next = nextOut[event];
        // The client may have skipped one the recording has: look a little ahead.
        for (size_t k = next; k < list.size() && k < next + 8; ++k) {
            if (list[k] != text) continue;
            if (k != next) {
                ++divergences;
                // Logged before `next` moves on, as list[next] is the first message that was
                // skipped.
                tv::log::Line("replay: the recording sent " + std::to_string(k - next) + " \"" + event +
                              "\" before this one that the client did not: " + list[next].substr(0, 300));
            }
            next = k + 1;
            return;
        }
        ++divergences;
        tv::log::Line(
            "replay: the client sent \"" + event + "\" " + text.substr(0, 300) +
            (next < list.size() ? ", the recording has " + list[next].substr(0, 300) : ", the recording no more"));
    }
};

namespace {

class ReplaySocket : public tv::net::SocketIoClient {
public:
    explicit ReplaySocket(Replay::State& s) : s_(s) {}
    void SetUpWS() override {}
    void Connect() override {}
    // The recording holds the "close" that followed.
    void Close() override {}
    // One handler an event: registering again replaces the earlier one.
    void On(const std::string& event, Handler h) override { handlers_[event] = std::move(h); }
    void Emit(const std::string& event, const Json& payload) override { s_.Sent(event, payload); }
    void Poll() override {
        const double now = Now();
        // The cursor moves on before the handler runs, and an event nobody handles is used up as
        // well. The tolerance makes an entry at 2.05 due in a frame at 2.0499995 instead of one
        // frame late.
        while (s_.nextIn < s_.in.size() && s_.in[s_.nextIn].t <= now + kEpsilon) {
            const Replay::State::SocketIn& e = s_.in[s_.nextIn++];
            auto it = handlers_.find(e.event);
            if (it != handlers_.end() && it->second) it->second(jv::Doc::FromJson(e.payload));
        }
    }

private:
    Replay::State& s_;
    std::map<std::string, Handler> handlers_;
};

class ReplayHttp : public tv::Http {
public:
    explicit ReplayHttp(Replay::State& s) : s_(s) {}
    tv::HttpId Send(tv::Owner owner, tv::HttpRequest req, std::function<void(const tv::HttpResponse&)> done) override {
        Waiting p;
        p.id = next_++;
        p.owner = owner;
        p.done = std::move(done);
        p.due = Now();
        const std::string method = MethodName(req.method), url = RedactedUrl(req.url);
        // Takes the first free answer in file order, so two requests for the same URL get its two
        // answers in the order they were recorded.
        auto it = std::find_if(s_.http.begin(), s_.http.end(), [&](const Replay::State::HttpAnswer& a) {
            return !a.used && a.method == method && a.url == url;
        });
        if (it != s_.http.end()) {
            it->used = true;
            p.answer = static_cast<size_t>(it - s_.http.begin());
            // Copied, not moved: if this request is cancelled, Drop frees the answer for a later
            // request, which needs the body intact.
            p.response = it->response;
            // This may already be past, in which case the next Poll delivers it.
            p.due = it->t;
        } else {
            // Asked while the recording ended, or cancelled there: it was
            // never answered, so here it waits for ever too.
            p.due = std::numeric_limits<double>::infinity();
            tv::log::Line("replay: " + method + " " + url + " has no answer in the recording");
        }
        pending_.push_back(std::move(p));
        // `p` has been moved from, so the id is read from the stored element.
        return pending_.back().id;
    }
    void Cancel(tv::HttpId id) override {
        Drop([id](const Waiting& p) { return p.id == id; });
    }
    void CancelOwner(tv::Owner owner) override {
        Drop([owner](const Waiting& p) { return p.owner == owner; });
    }
    void Poll() override {
        const double now = Now();
        for (;;) {
            // One at a time: a callback may send, cancel or drop others.
            auto it = std::find_if(pending_.begin(), pending_.end(),
                                   [now](const Waiting& p) { return p.due <= now + kEpsilon; });
            if (it == pending_.end()) return;
            // Moved out and erased before the call, because the callback may change the list and
            // invalidate `it`. It also means that a Cancel from inside the callback no longer
            // finds this request and cannot free an answer already delivered.
            Waiting p = std::move(*it);
            pending_.erase(it);
            if (p.done) p.done(p.response);
        }
    }
    size_t Pending() const override { return pending_.size(); }

private:
    // A request cancelled here was cancelled in the recorded run too, which
    // never saw its answer: the answer it took belongs to the next one.
    template <typename Pred>
    void Drop(Pred pred) {
        // The answers are freed before the erase, which destroys the only record of who held them.
        for (const Waiting& p : pending_)
            if (pred(p) && p.answer != kNone) s_.http[p.answer].used = false;
        std::erase_if(pending_, pred);
    }
    // Marks a request that found no answer, so Drop has nothing to free for it.
    static constexpr size_t kNone = static_cast<size_t>(-1);
    struct Waiting {
        tv::HttpId id;
        tv::Owner owner;
        double due;
        size_t answer = kNone;
        tv::HttpResponse response;
        std::function<void(const tv::HttpResponse&)> done;
    };
    Replay::State& s_;
    std::vector<Waiting> pending_;
    tv::HttpId next_ = 1;
};

}  // namespace

Replay::Replay() : state_(std::make_unique<State>()) {}
// Defined here, where State is complete, because the unique_ptr's destructor needs the full type.
Replay::~Replay() = default;

bool Replay::Load(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be read");
    // Nothing is cleared first, so one Replay object loads one recording.
    State& s = *state_;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        Json e = tv::ParseJson(line);
        if (number == 1) {
            if (!e.is_object() || e.value("tavorin_recording", 0) != kFormat) return fail("not a recording");
            s.start = std::move(e);
            continue;
        }
        // A run that stopped mid-write leaves half a line at the end.
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number()) {
            tv::log::Line("replay: line " + std::to_string(number) + " skipped: not an entry");
            continue;
        }
        const double t = e["t"].get<double>();
        s.length = std::max(s.length, t);
        if (e.contains("socket")) {
            const std::string event = e.value("event", "");
            Json payload = e.contains("payload") ? e["payload"] : Json();
            if (e["socket"] == "out") {
                // Already redacted when it was written, and dumped with the same settings as in
                // Sent, so the two can be compared as strings.
                s.out[event].push_back(payload.dump(-1, ' ', false, Json::error_handler_t::replace));
                continue;
            }
            // Given back as the text it came as.
            if (e.value("text", false)) payload = payload.dump();
            s.in.push_back({t, event, std::move(payload)});
        } else if (e.contains("http")) {
            State::HttpAnswer a;
            a.t = t;
            a.method = e.value("http", "");
            a.url = e.value("url", "");
            a.response.status = e.value("status", 0);
            a.response.error = e.value("error", "");
            a.response.contentLength = e.value("length", int64_t{-1});
            if (e.contains("json")) {
                const std::string body = e["json"].dump();
                a.response.body.assign(body.begin(), body.end());
            } else if (e.contains("body64")) {
                a.response.body = Unbase64(e.value("body64", ""));
            } else if (e.value("file", false) || e.contains("dropped")) {
                // Overrides the recorded status, so the client sees a failed download rather than
                // a success with an empty body.
                a.response.status = 0;
                a.response.error = "the recording keeps no downloaded archives";
            }
            s.http.push_back(std::move(a));
        } else if (e.contains("frame")) {
            // In order from the first; a gap leaves the rest to the fixed step.
            if (e["frame"].is_number_unsigned() && e["frame"].get<uint64_t>() == s.frames.size()) s.frames.push_back(t);
        } else if (e.contains("input")) {
            tv::InputEvent ev;
            // An input name this code does not know is passed over and the rest of the file still
            // loads.
            if (!InputKind(e.value("input", ""), ev.kind)) continue;
            ev.pos = {e.value("x", 0.f), e.value("y", 0.f)};
            ev.delta = {0, e.value("dy", 0.f)};
            ev.text = e.value("text", "");
            s.inputs.push_back({t, std::move(ev)});
        }
    }
    // Only a file without a single line gets here with 0; any other has had its first line
    // counted.
    if (number == 0) return fail("empty");
    return true;
}

const Json& Replay::Start() const { return state_->start; }
double Replay::Length() const { return state_->length; }
int Replay::Divergences() const { return state_->divergences; }

std::unique_ptr<tv::net::SocketIoClient> Replay::MakeSocket() { return std::make_unique<ReplaySocket>(*state_); }
std::unique_ptr<tv::Http> Replay::MakeHttp() { return std::make_unique<ReplayHttp>(*state_); }

std::optional<double> Replay::FrameTime(uint64_t number) const {
    // With frames 0 to 436 recorded, the size is 437, so frame 437 is the first without a time.
    if (number >= state_->frames.size()) return std::nullopt;
    return state_->frames[number];
}

void Replay::Inputs(double now, std::vector<tv::InputEvent>& out) {
    State& s = *state_;
    // The cursor hands out each input once; if several fell due since the last call, they are
    // appended together in file order.
    while (s.nextInput < s.inputs.size() && s.inputs[s.nextInput].t <= now + kEpsilon)
        out.push_back(s.inputs[s.nextInput++].event);
}

}  // namespace recording
