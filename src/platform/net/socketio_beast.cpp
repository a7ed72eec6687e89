// Socket.IO client over a WebSocket on TCP or TLS (Asio, OpenSSL), driven
// from the main loop by Poll(). This is the only translation unit that sees
// Asio or OpenSSL's streams; the protocols themselves live in engineio.cpp
// and websocket.cpp.
//
// What the server sends is read in large pieces into one buffer and taken
// apart there frame by frame, each event handed to its handlers as soon as it
// is decoded: a flood of events costs a system call and an asynchronous step
// per piece, not per event.
#include <utility>  // g++ 12 in C++20 mode needs it ahead of Asio

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>

#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <deque>
#include <exception>
#include <random>
#include <unordered_map>
#include <vector>

#include "platform/log.h"
#include "platform/net/engineio.h"
#include "platform/net/socketio.h"
#include "platform/net/websocket.h"

namespace tv::net {
namespace {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

// Larger messages are skipped unread as they stream past (the session drops
// frames above eio::kMaxFrameBytes anyway); only a message beyond this kills
// the connection.
constexpr std::uint64_t kReadMessageMax = 64ull << 20;
// What one read asks the kernel for: a frame's worth of events or more.
constexpr std::size_t kReadChunk = 64u << 10;
constexpr std::size_t kKeptBufferBytes = 256u << 10;
// Network handlers run at most this long per Poll so a flood of events
// cannot freeze a frame; the rest waits for the next frame.
constexpr double kPollBudgetSeconds = 0.010;
// The clock is looked at once per this many frames read.
constexpr int kItemsPerClockLook = 16;
// A graceful close that the peer does not finish is cut off after this.
constexpr double kCloseGraceSeconds = 3.0;

// The io_context's own executor rather than the type-erased default: every
// asynchronous step copies and destroys its executor.
using Socket = asio::basic_stream_socket<tcp, asio::io_context::executor_type>;
using TlsStream = asio::ssl::stream<Socket>;

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

template <std::size_t N>
std::array<std::uint8_t, N> RandomBytes() {
    std::array<std::uint8_t, N> out{};
    if (RAND_bytes(out.data(), static_cast<int>(N)) != 1) {
        // OpenSSL's generator failing is next to impossible; the masking key
        // must still not be predictable from the outside.
        static std::random_device rd;
        for (auto& b : out) b = static_cast<std::uint8_t>(rd());
    }
    return out;
}

// What a connection reports to its client. Called only from inside the
// connection's completion handlers, which run inside Poll().
class ConnSink {
public:
    virtual ~ConnSink() = default;
    virtual void ConnOpened(const std::string& sid) = 0;
    // The event is handled before this returns; the payload is the
    // connection's again afterwards.
    virtual void ConnEvent(const std::string& name, const jv::Doc& payload) = 0;
    virtual void ConnFinished(bool error, bool close) = 0;
};

class Conn : public std::enable_shared_from_this<Conn> {
public:
    virtual ~Conn() = default;
    virtual void Start() = 0;
    virtual void Send(std::string_view text) = 0;
    // Local close: no report; the "41" and the WebSocket close go out when
    // the connection got that far.
    virtual void Shutdown() = 0;
    virtual void Tick(double now) = 0;
    // Reading stops for the frame once the poll's time is up and goes on
    // from here at the next poll.
    virtual void Resume() = 0;
    bool IsOpen() const { return phase_ == Phase::Running && session_.IsOpen(); }
    bool IsDead() const { return phase_ == Phase::Dead; }
    void Detach() { sink_ = nullptr; }
    void SetPollEnd(const double* end) { pollEnd_ = end; }

protected:
    enum class Phase { Running, Closing, Dead };
    Phase phase_ = Phase::Running;
    ConnSink* sink_ = nullptr;
    eio::Session session_;
    const double* pollEnd_ = nullptr;
};

template <class Stream>
class WsConn final : public Conn {
    static constexpr bool kTls = std::is_same_v<Stream, TlsStream>;

public:
    template <class... StreamArgs>
    WsConn(ConnSink* sink, eio::Endpoint ep, double connectTimeout, bool verifyPeer, asio::io_context& ioc,
           StreamArgs&&... streamArgs)
        : ep_(std::move(ep)),
          verifyPeer_(verifyPeer),
          resolver_(ioc),
          stream_(ioc, std::forward<StreamArgs>(streamArgs)...),
          reader_(eio::kMaxFrameBytes, kReadMessageMax) {
        sink_ = sink;
        connectTimeout_ = connectTimeout;
    }

    void Start() override {
        deadline_ = Now() + connectTimeout_;
        error_code ec;
        auto addr = asio::ip::make_address(ep_.host, ec);
        if (!ec) {
            isIpLiteral_ = true;
            unsigned short port = static_cast<unsigned short>(std::stoi(ep_.port));
            // A literal address needs no lookup (and no resolver thread).
            OnResolved({}, tcp::resolver::results_type::create(tcp::endpoint(addr, port), ep_.host, ep_.port));
            return;
        }
        stage_ = "resolve";
        resolver_.async_resolve(ep_.host, ep_.port, [self = Self()](error_code e, tcp::resolver::results_type r) {
            self->OnResolved(e, std::move(r));
        });
    }

    void Send(std::string_view text) override {
        if (phase_ != Phase::Running) return;
        Queue(ws::Opcode::Text, text);
    }

    void Shutdown() override {
        if (phase_ != Phase::Running) return;
        session_.End();
        if (!wsUp_) {
            phase_ = Phase::Dead;
            KillSocket();
            return;
        }
        phase_ = Phase::Closing;
        closeBy_ = Now() + kCloseGraceSeconds;
        if (namespaceJoined_) Queue(ws::Opcode::Text, eio::EncodeDisconnect());
        SendClose(ws::kCloseNormal);
    }

    void Resume() override {
        if (!readPaused_ || phase_ == Phase::Dead) return;
        readPaused_ = false;
        if (Pump()) DoRead();
    }

    void Tick(double now) override {
        if (phase_ == Phase::Closing && now > closeBy_) {
            phase_ = Phase::Dead;
            KillSocket();
            return;
        }
        if (phase_ != Phase::Running) return;
        if (!session_.IsOpen() && now > deadline_) {
            Fail(std::string(stage_),
                 "timed out after " + std::to_string(static_cast<long>(connectTimeout_ * 1000)) + " ms");
            return;
        }
        if (wsUp_) {
            actions_.clear();
            session_.Tick(now, actions_);
            RunActions();
        }
    }

private:
    std::shared_ptr<WsConn> Self() { return std::static_pointer_cast<WsConn>(shared_from_this()); }

    Socket& Lowest() {
        if constexpr (kTls) {
            return stream_.next_layer();
        } else {
            return stream_;
        }
    }

    void OnResolved(error_code ec, tcp::resolver::results_type results) {
        if (phase_ != Phase::Running) return;
        if (ec) return Fail("resolve", ec.message());
        stage_ = "connect";
        asio::async_connect(Lowest(), results,
                            [self = Self()](error_code e, const tcp::endpoint&) { self->OnConnected(e); });
    }

    void OnConnected(error_code ec) {
        if (phase_ != Phase::Running) return;
        if (ec) return Fail("connect", ec.message());
        Lowest().set_option(tcp::no_delay(true), ec);
        if constexpr (kTls) {
            stage_ = "TLS handshake";
            SSL* ssl = stream_.native_handle();
            // SNI carries names only, never address literals.
            if (!isIpLiteral_ && !SSL_set_tlsext_host_name(ssl, ep_.host.c_str())) {
                return Fail("TLS handshake", "cannot set server name");
            }
            if (verifyPeer_) {
                X509_VERIFY_PARAM* param = SSL_get0_param(ssl);
                X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
                int ok = isIpLiteral_ ? X509_VERIFY_PARAM_set1_ip_asc(param, ep_.host.c_str())
                                      : X509_VERIFY_PARAM_set1_host(param, ep_.host.c_str(), 0);
                if (ok != 1) return Fail("TLS handshake", "cannot set the expected host name");
            }
            stream_.async_handshake(asio::ssl::stream_base::client,
                                    [self = Self()](error_code e) { self->OnTlsHandshake(e); });
        } else {
            DoWsHandshake();
        }
    }

    void OnTlsHandshake(error_code ec) {
        if (phase_ != Phase::Running) return;
        if (ec) return Fail("TLS handshake", ec.message());
        DoWsHandshake();
    }

    // The upgrade request goes out on its own; nothing else is written
    // before the answer.
    void DoWsHandshake() {
        stage_ = "WebSocket handshake";
        key_ = ws::MakeKey(RandomBytes<16>());
        writing_ = true;
        request_ = ws::HandshakeRequest(ep_.hostHeader, ep_.target, key_, "tavorin/" TAVORIN_VERSION);
        asio::async_write(stream_, asio::buffer(request_), [self = Self()](error_code e, std::size_t) {
            self->writing_ = false;
            if (self->phase_ != Phase::Running) return;
            if (e) return self->Fail("WebSocket handshake", e.message());
            self->DoRead();
        });
    }

    // The answer's head; whatever came after it is already the server's
    // first frames and stays in the buffer.
    bool TakeAnswer() {
        std::string_view got(static_cast<const char*>(rx_.cdata().data()), rx_.size());
        std::size_t head = ws::AnswerHeadLength(got);
        if (head == 0) {
            if (got.size() > (16u << 10)) Fail("WebSocket handshake", "the answer's head is too large");
            return false;
        }
        std::string why = ws::CheckAnswer(got.substr(0, head), key_);
        rx_.consume(head);
        if (!why.empty()) {
            Fail("WebSocket handshake", why);
            return false;
        }
        request_.clear();
        wsUp_ = true;
        stage_ = "Engine.IO handshake";
        session_.Start(Now());
        reader_.Reset();
        if (!outbox_.empty()) DoWrite();
        return true;
    }

    void DoRead() {
        // Room for the rest of the frame being read, and a piece more.
        std::size_t room = kReadChunk;
        if (wanted_ > rx_.size()) room = std::max(room, wanted_ - rx_.size());
        stream_.async_read_some(rx_.prepare(room),
                                [self = Self()](error_code e, std::size_t n) { self->OnRead(e, n); });
    }

    void OnRead(error_code ec, std::size_t n) {
        if (phase_ == Phase::Dead) return;
        if (ec) {
            if (phase_ == Phase::Closing) {
                phase_ = Phase::Dead;
                KillSocket();
                return;
            }
            return Fail(wsUp_ ? "read" : "WebSocket handshake", ec.message());
        }
        rx_.commit(n);
        if (!wsUp_ && !TakeAnswer()) {
            if (phase_ == Phase::Running) DoRead();
            return;
        }
        if (Pump()) DoRead();
    }

    // Handles every frame the buffer holds. True when it wants more bytes
    // read; false when the connection ended or the poll's time is up.
    bool Pump() {
        double now = Now();
        int sinceClock = 0;
        for (;;) {
            if (phase_ == Phase::Dead) return false;
            if (++sinceClock == kItemsPerClockLook) {
                sinceClock = 0;
                now = Now();
                // A flood must not freeze the frame: what is left waits for the next.
                if (pollEnd_ && now > *pollEnd_) {
                    readPaused_ = true;
                    return false;
                }
            }
            std::string_view bytes(static_cast<const char*>(rx_.cdata().data()), rx_.size());
            std::size_t used = 0;
            ws::FrameReader::Item item;
            switch (reader_.Next(bytes, used, item)) {
                case ws::FrameReader::Status::NeedMore:
                    rx_.consume(used);
                    wanted_ = reader_.wanted();
                    // One huge message must not pin megabytes for the rest of the run.
                    if (rx_.size() == 0 && rx_.capacity() > kKeptBufferBytes) rx_.shrink_to_fit();
                    return true;
                case ws::FrameReader::Status::Failed:
                    rx_.consume(rx_.size());
                    if (phase_ == Phase::Closing) {
                        phase_ = Phase::Dead;
                        KillSocket();
                        return false;
                    }
                    Fail("read", reader_.error());
                    return false;
                case ws::FrameReader::Status::Item: break;
            }
            // The item may be a view into the buffer: it is handled before
            // the buffer lets go of it.
            Handle(item, now);
            rx_.consume(used);
        }
    }

    void Handle(const ws::FrameReader::Item& item, double now) {
        using Kind = ws::FrameReader::Item::Kind;
        switch (item.kind) {
            case Kind::Message:
                if (item.tooLarge) {
                    log::Line("SocketIo: dropped frame (too large)");
                } else if (!item.text) {
                    log::Line("SocketIo: dropped frame (binary, " + std::to_string(item.payload.size()) + " bytes)");
                } else if (phase_ == Phase::Running) {
                    actions_.clear();
                    session_.OnFrame(item.payload, now, actions_);
                    RunActions();
                }
                return;
            case Kind::Ping:
                if (phase_ == Phase::Running) Queue(ws::Opcode::Pong, item.payload);
                return;
            case Kind::Pong: return;
            case Kind::Close:
                if (phase_ == Phase::Closing) {
                    // The answer to our close (or the server's own while we
                    // were closing): the WebSocket is over.
                    phase_ = Phase::Dead;
                    KillSocket();
                    return;
                }
                End("server closed the WebSocket" +
                        (item.closeCode ? " (code " + std::to_string(item.closeCode) + ")" : std::string()),
                    true, item.closeCode ? item.closeCode : ws::kCloseNormal);
                return;
        }
    }

    void RunActions() {
        for (auto& a : actions_) {
            if (phase_ != Phase::Running) break;
            switch (a.kind) {
                case eio::Action::Kind::Send: Send(a.text); break;
                case eio::Action::Kind::Open:
                    namespaceJoined_ = true;
                    if (sink_) sink_->ConnOpened(session_.sid());
                    break;
                case eio::Action::Kind::Event:
                    if (sink_) sink_->ConnEvent(a.text, a.payload);
                    session_.Recycle(std::move(a.payload));
                    break;
                case eio::Action::Kind::Error: Fail(std::string(stage_), a.text); break;
                case eio::Action::Kind::Close: End(a.text, true); break;
            }
        }
        actions_.clear();
    }

    void Queue(ws::Opcode op, std::string_view payload) {
        std::string frame;
        frame.reserve(payload.size() + 14);
        ws::AppendFrame(frame, op, payload, RandomBytes<4>());
        outbox_.push_back(std::move(frame));
        // Before the upgrade is answered the request is the only thing written.
        if (!writing_ && wsUp_) DoWrite();
    }

    void SendClose(std::uint16_t code) {
        if (closeSent_) return;
        closeSent_ = true;
        Queue(ws::Opcode::Close, ws::ClosePayload(code));
    }

    void DoWrite() {
        writing_ = true;
        asio::async_write(stream_, asio::buffer(outbox_.front()),
                          [self = Self()](error_code e, std::size_t) { self->OnWrite(e); });
    }

    void OnWrite(error_code ec) {
        writing_ = false;
        if (phase_ == Phase::Dead) return;
        if (ec) {
            if (phase_ == Phase::Closing) {
                phase_ = Phase::Dead;
                KillSocket();
                return;
            }
            return Fail("write", ec.message());
        }
        outbox_.pop_front();
        if (!outbox_.empty()) DoWrite();
        // With our close sent, the server's close or the end of the stream
        // ends it; reading goes on meanwhile.
    }

    // A transport or handshake failure: "error", and "close" too when the
    // namespace had been joined (the connection the app used has ended).
    void Fail(const std::string& stage, const std::string& what) {
        if (phase_ != Phase::Running) return;
        log::Line("SocketIo: " + stage + " failed: " + what);
        bool wasOpen = namespaceJoined_;
        phase_ = Phase::Dead;
        session_.End();
        KillSocket();
        if (sink_) sink_->ConnFinished(true, wasOpen);
    }

    // The protocol ended the connection (close packet, namespace disconnect,
    // ping timeout, WebSocket close). Before "open" the attempt failed.
    void End(const std::string& why, bool graceful, std::uint16_t closeCode = ws::kCloseNormal) {
        if (phase_ != Phase::Running) return;
        bool wasOpen = namespaceJoined_;
        log::Line(wasOpen ? "SocketIo: closed: " + why : "SocketIo: " + std::string(stage_) + " failed: " + why);
        session_.End();
        if (graceful && wsUp_) {
            phase_ = Phase::Closing;
            closeBy_ = Now() + kCloseGraceSeconds;
            // Nothing more goes out but the frame already being written.
            outbox_.erase(outbox_.begin() + (writing_ ? 1 : 0), outbox_.end());
            SendClose(closeCode);
        } else {
            phase_ = Phase::Dead;
            KillSocket();
        }
        if (sink_) sink_->ConnFinished(!wasOpen, wasOpen);
    }

    void KillSocket() {
        error_code ignored;
        resolver_.cancel();
        Lowest().close(ignored);
    }

    eio::Endpoint ep_;
    bool verifyPeer_;
    tcp::resolver resolver_;
    Stream stream_;
    ws::FrameReader reader_;
    boost::beast::flat_buffer rx_;
    std::size_t wanted_ = 0;  // bytes the frame being read needs in view
    std::string key_;
    std::string request_;
    std::deque<std::string> outbox_;
    eio::Actions actions_;
    const char* stage_ = "connect";
    double connectTimeout_ = 10;
    double deadline_ = 0;
    double closeBy_ = 0;
    bool isIpLiteral_ = false;
    bool wsUp_ = false;
    bool namespaceJoined_ = false;
    bool writing_ = false;
    bool closeSent_ = false;
    bool readPaused_ = false;
};

using PlainConn = WsConn<Socket>;
using TlsConn = WsConn<TlsStream>;

class BeastSocketIo final : public SocketIoClient, private ConnSink {
public:
    explicit BeastSocketIo(TlsOptions tls) : tls_(std::move(tls)), ssl_(asio::ssl::context::tls_client) {
        ssl_.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
        ssl_.set_verify_mode(tls_.verifyPeer ? asio::ssl::verify_peer : asio::ssl::verify_none);
    }

    // The system store is parsed whole and its certificates stay
    // resident, so only a wss:// server pays for it, on its first connect.
    void LoadTrust() {
        if (trustLoaded_) return;
        trustLoaded_ = true;
        error_code ec;
        ssl_.set_default_verify_paths(ec);
        if (ec) log::Line("SocketIo: system trust store not loaded: " + ec.message());
        if (!tls_.extraCaFile.empty()) {
            ssl_.load_verify_file(tls_.extraCaFile, ec);
            if (ec) log::Line("SocketIo: CA file " + tls_.extraCaFile + " not loaded: " + ec.message());
        }
    }

    ~BeastSocketIo() override {
        // Pending handlers are destroyed, never run, with the io_context;
        // nothing may call back into this object meanwhile.
        if (conn_) conn_->Detach();
        for (auto& c : closing_) c->Detach();
    }

    void SetUpWS() override {
        if (!eio::ParseUrl(url)) log::Line("SocketIo: not a ws:// or wss:// address: " + url);
    }

    void Connect() override {
        if (conn_) return;
        auto ep = eio::ParseUrl(url);
        if (!ep) {
            log::Line("SocketIo: url failed: not a ws:// or wss:// address: " + url);
            events_.push_back({"error"});
            return;
        }
        ConnSink* sink = this;
        if (ep->secure) {
            LoadTrust();
            conn_ = std::make_shared<TlsConn>(sink, std::move(*ep), connectTimeout, tls_.verifyPeer, ioc_, ssl_);
        } else {
            conn_ = std::make_shared<PlainConn>(sink, std::move(*ep), connectTimeout, tls_.verifyPeer, ioc_);
        }
        conn_->SetPollEnd(&pollEnd_);
        auto c = conn_;  // Start may already retire it
        c->Start();
    }

    void Close() override {
        if (!conn_) return;
        conn_->Detach();
        conn_->Shutdown();
        Retire();
        // Whatever the closed connection still had queued is moot now.
        events_.clear();
        events_.push_back({"close"});
    }

    void On(const std::string& event, Handler handler) override {
        handlers_[event].push_back(std::make_unique<const Handler>(std::move(handler)));
    }

    void Emit(const std::string& event, const Json& payload) override {
        if (!conn_ || !conn_->IsOpen()) {
            log::Line("SocketIo: not connected, \"" + event + "\" not sent");
            return;
        }
        conn_->Send(eio::EncodeEvent(event, payload));
    }

    // Runs whatever the network has ready in one pass of the io_context;
    // events are handled as they are read. Reading pauses once the budget is
    // spent.
    void Poll() override {
        pollEnd_ = Now() + kPollBudgetSeconds;
        ioc_.restart();
        if (auto c = conn_) c->Resume();
        // By index: a handler run from a resumed read may retire a connection.
        for (std::size_t i = 0; i < closing_.size(); ++i) std::shared_ptr<Conn>(closing_[i])->Resume();
        ioc_.poll();
        Deliver();
        double now = Now();
        if (auto c = conn_) c->Tick(now);  // a timeout retires it while ticking
        for (std::size_t i = 0; i < closing_.size(); ++i) std::shared_ptr<Conn>(closing_[i])->Tick(now);
        std::erase_if(closing_, [](const std::shared_ptr<Conn>& c) { return c->IsDead(); });
        Deliver();
    }

private:
    struct Pending {
        std::string name;
    };

    void ConnOpened(const std::string& engineSid) override {
        sid = engineSid;
        events_.push_back({"open"});
    }

    // Only the current connection reports events. What it reported before
    // ("open") goes first; a handler that closes the connection there ends
    // its events too.
    void ConnEvent(const std::string& name, const jv::Doc& payload) override {
        const Conn* from = conn_.get();
        Deliver();
        if (conn_.get() != from) return;
        Raise(name, payload);
    }

    void ConnFinished(bool error, bool close) override {
        if (error) events_.push_back({"error"});
        if (close) events_.push_back({"close"});
        conn_->Detach();
        Retire();
    }

    // The connection may still be finishing a graceful close; it is kept
    // until its socket is gone, but no longer counts as ours.
    void Retire() {
        sid.clear();
        if (!conn_->IsDead()) closing_.push_back(conn_);
        conn_.reset();
    }

    void Deliver() {
        static const jv::Doc kNull;
        while (!events_.empty()) {
            Pending p = std::move(events_.front());
            events_.pop_front();
            Raise(p.name, kNull);
        }
    }

    void Raise(const std::string& name, const jv::Doc& payload) {
        auto it = handlers_.find(name);
        if (it == handlers_.end()) return;
        // References into the map survive a handler adding handlers; the
        // list itself may grow, so it is walked by index. Handlers live as
        // long as the client.
        auto& list = it->second;
        for (std::size_t i = 0, n = list.size(); i < n; ++i) {
            const Handler* h = list[i].get();
            try {
                (*h)(payload);
            } catch (const std::exception& e) {
                log::Line("SocketIo: handler for \"" + name + "\" failed: " + e.what());
            }
        }
    }

    TlsOptions tls_;
    asio::ssl::context ssl_;
    bool trustLoaded_ = false;
    asio::io_context ioc_;
    std::shared_ptr<Conn> conn_;
    double pollEnd_ = 0;
    std::vector<std::shared_ptr<Conn>> closing_;
    std::deque<Pending> events_;
    std::unordered_map<std::string, std::vector<std::unique_ptr<const Handler>>> handlers_;
};

}  // namespace

std::unique_ptr<SocketIoClient> MakeBeastSocketIo(TlsOptions tls) {
    return std::make_unique<BeastSocketIo>(std::move(tls));
}

}  // namespace tv::net
