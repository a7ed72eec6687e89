// Socket.IO client on Boost.Beast: a WebSocket over TCP or TLS, driven from
// the main loop by Poll(). This is the only translation unit that sees Beast,
// Asio or OpenSSL; the protocol itself lives in engineio.cpp.
#include <utility>  // g++ 12 in C++20 mode needs it ahead of Asio

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/core/buffered_read_stream.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <deque>
#include <exception>
#include <unordered_map>
#include <vector>

#include "platform/log.h"
#include "platform/net/engineio.h"
#include "platform/net/socketio.h"

namespace tv::net {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

// Larger messages are read and thrown away piece by piece (the session drops
// frames above eio::kMaxFrameBytes anyway); only a message beyond this kills
// the connection.
constexpr std::uint64_t kReadMessageMax = 64ull << 20;
constexpr std::size_t kReadChunk = 64u << 10;
constexpr std::size_t kKeptBufferBytes = 256u << 10;
// Network handlers run at most this long per Poll so a flood of events
// cannot freeze a frame; the rest waits for the next frame.
constexpr double kPollBudgetSeconds = 0.010;
// A graceful close that the peer does not finish is cut off after this.
constexpr double kCloseGraceSeconds = 3.0;

// Beast reads a WebSocket through a buffer of 1,536 bytes: three server
// events per system call. Below it, plain TCP is read in large pieces, so a
// frame's worth of events costs a few calls.
constexpr std::size_t kReadAheadBytes = 64u << 10;

// The io_context's own executor rather than the type-erased default: every
// asynchronous step of a read copies and destroys its executor.
using TcpStream = beast::basic_stream<tcp, asio::io_context::executor_type, beast::unlimited_rate_policy>;

class ReadAhead : public beast::buffered_read_stream<TcpStream, beast::flat_buffer> {
public:
    using buffered_read_stream::buffered_read_stream;
};

// The WebSocket's closing handshake ends on the TCP stream underneath.
template <class Handler>
void async_teardown(beast::role_type role, ReadAhead& s, Handler&& handler) {
    using websocket::async_teardown;
    async_teardown(role, s.next_layer(), std::forward<Handler>(handler));
}

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// What a connection reports to its client. Called only from inside the
// connection's completion handlers, which run inside Poll().
class ConnSink {
public:
    virtual ~ConnSink() = default;
    virtual void ConnOpened(const std::string& sid) = 0;
    virtual void ConnEvent(std::string name, jv::Doc payload) = 0;
    virtual void ConnFinished(bool error, bool close) = 0;
};

class Conn : public std::enable_shared_from_this<Conn> {
public:
    virtual ~Conn() = default;
    virtual void Start() = 0;
    virtual void Send(std::string frame) = 0;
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
    void Recycle(jv::Doc&& payload) { session_.Recycle(std::move(payload)); }

protected:
    enum class Phase { Running, Closing, Dead };
    Phase phase_ = Phase::Running;
    ConnSink* sink_ = nullptr;
    eio::Session session_;
    const double* pollEnd_ = nullptr;
};

template <class Stream>
class WsConn final : public Conn {
    static constexpr bool kTls = !std::is_same_v<Stream, ReadAhead>;

public:
    template <class... StreamArgs>
    WsConn(ConnSink* sink, eio::Endpoint ep, double connectTimeout, bool verifyPeer, asio::io_context& ioc,
           StreamArgs&&... streamArgs)
        : ep_(std::move(ep)),
          verifyPeer_(verifyPeer),
          resolver_(ioc),
          ws_(ioc, std::forward<StreamArgs>(streamArgs)...) {
        sink_ = sink;
        connectTimeout_ = connectTimeout;
        if constexpr (!kTls) {
            // Each read asks for what the buffer has room for: room it must have.
            ws_.next_layer().capacity(kReadAheadBytes);
            ws_.next_layer().buffer().reserve(kReadAheadBytes);
        }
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

    void Send(std::string frame) override {
        if (phase_ != Phase::Running) return;
        outbox_.push_back(std::move(frame));
        if (!writing_) DoWrite();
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
        if (namespaceJoined_) outbox_.push_back(eio::EncodeDisconnect());
        if (!writing_) {
            if (outbox_.empty()) {
                DoClose();
            } else {
                DoWrite();
            }
        }
    }

    void Resume() override {
        if (!readPaused_ || phase_ == Phase::Dead) return;
        readPaused_ = false;
        DoRead();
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

    void OnResolved(error_code ec, tcp::resolver::results_type results) {
        if (phase_ != Phase::Running) return;
        if (ec) return Fail("resolve", ec.message());
        stage_ = "connect";
        beast::get_lowest_layer(ws_).async_connect(
            results, [self = Self()](error_code e, const tcp::endpoint&) { self->OnConnected(e); });
    }

    void OnConnected(error_code ec) {
        if (phase_ != Phase::Running) return;
        if (ec) return Fail("connect", ec.message());
        beast::get_lowest_layer(ws_).socket().set_option(tcp::no_delay(true), ec);
        if constexpr (kTls) {
            stage_ = "TLS handshake";
            SSL* ssl = ws_.next_layer().native_handle();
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
            ws_.next_layer().async_handshake(asio::ssl::stream_base::client,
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

    void DoWsHandshake() {
        stage_ = "WebSocket handshake";
        websocket::stream_base::timeout t{};
        t.handshake_timeout = std::chrono::milliseconds(static_cast<long>(connectTimeout_ * 1000));
        // Liveness is Engine.IO's ping; WebSocket keep-alive stays off.
        t.idle_timeout = websocket::stream_base::none();
        t.keep_alive_pings = false;
        ws_.set_option(t);
        ws_.set_option(websocket::stream_base::decorator(
            [](websocket::request_type& req) { req.set(beast::http::field::user_agent, "tavorin/" TAVORIN_VERSION); }));
        ws_.read_message_max(kReadMessageMax);
        ws_.async_handshake(ep_.hostHeader, ep_.target, [self = Self()](error_code e) { self->OnWsHandshake(e); });
    }

    void OnWsHandshake(error_code ec) {
        if (phase_ != Phase::Running) return;
        if (ec) return Fail("WebSocket handshake", ec.message());
        wsUp_ = true;
        stage_ = "Engine.IO handshake";
        session_.Start(Now());
        DoRead();
    }

    void DoRead() {
        ws_.async_read_some(buffer_, kReadChunk, [self = Self()](error_code e, std::size_t n) { self->OnRead(e, n); });
    }

    void OnRead(error_code ec, std::size_t) {
        if (phase_ == Phase::Dead) return;
        if (ec) {
            if (phase_ == Phase::Closing) {
                phase_ = Phase::Dead;
                KillSocket();
                return;
            }
            if (ec == websocket::error::closed) {
                auto code = ws_.reason().code;
                return End("server closed the WebSocket" + (code ? " (code " + std::to_string(code) + ")" : ""), false);
            }
            return Fail("read", ec.message());
        }
        if (buffer_.size() > eio::kMaxFrameBytes) {
            discarding_ = true;
            buffer_.clear();
        }
        if (ws_.is_message_done()) {
            if (discarding_) {
                log::Line("SocketIo: dropped frame (too large)");
            } else if (!ws_.got_text()) {
                log::Line("SocketIo: dropped frame (binary, " + std::to_string(buffer_.size()) + " bytes)");
            } else if (phase_ == Phase::Running) {
                auto data = buffer_.cdata();
                std::string_view frame(static_cast<const char*>(data.data()), data.size());
                actions_.clear();
                session_.OnFrame(frame, Now(), actions_);
                RunActions();
            }
            discarding_ = false;
            buffer_.clear();
            // One huge message must not pin megabytes for the rest of the run.
            if (buffer_.capacity() > kKeptBufferBytes) buffer_.shrink_to_fit();
        }
        if (phase_ == Phase::Dead) return;
        // A flood must not freeze the frame: what is left waits for the next.
        if (pollEnd_ && Now() > *pollEnd_) {
            readPaused_ = true;
            return;
        }
        DoRead();
    }

    void RunActions() {
        for (auto& a : actions_) {
            if (phase_ != Phase::Running) break;
            switch (a.kind) {
                case eio::Action::Kind::Send: Send(std::move(a.text)); break;
                case eio::Action::Kind::Open:
                    namespaceJoined_ = true;
                    if (sink_) sink_->ConnOpened(session_.sid());
                    break;
                case eio::Action::Kind::Event:
                    if (sink_) sink_->ConnEvent(std::move(a.text), std::move(a.payload));
                    break;
                case eio::Action::Kind::Error: Fail(std::string(stage_), a.text); break;
                case eio::Action::Kind::Close: End(a.text, true); break;
            }
        }
        actions_.clear();
    }

    void DoWrite() {
        writing_ = true;
        ws_.text(true);
        ws_.async_write(asio::buffer(outbox_.front()),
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
        if (!outbox_.empty()) return DoWrite();
        if (phase_ == Phase::Closing) DoClose();
    }

    void DoClose() {
        ws_.async_close(websocket::close_code::normal, [self = Self()](error_code) {
            self->phase_ = Phase::Dead;
            self->KillSocket();
        });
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
    void End(const std::string& why, bool graceful) {
        if (phase_ != Phase::Running) return;
        bool wasOpen = namespaceJoined_;
        log::Line(wasOpen ? "SocketIo: closed: " + why : "SocketIo: " + std::string(stage_) + " failed: " + why);
        session_.End();
        if (graceful && wsUp_) {
            phase_ = Phase::Closing;
            closeBy_ = Now() + kCloseGraceSeconds;
            // Nothing more goes out but the frame already being written.
            outbox_.erase(outbox_.begin() + (writing_ ? 1 : 0), outbox_.end());
            if (!writing_) DoClose();
        } else {
            phase_ = Phase::Dead;
            KillSocket();
        }
        if (sink_) sink_->ConnFinished(!wasOpen, wasOpen);
    }

    void KillSocket() {
        error_code ignored;
        resolver_.cancel();
        beast::get_lowest_layer(ws_).socket().close(ignored);
    }

    eio::Endpoint ep_;
    bool verifyPeer_;
    tcp::resolver resolver_;
    websocket::stream<Stream> ws_;
    beast::flat_buffer buffer_;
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
    bool discarding_ = false;
    bool readPaused_ = false;
};

using PlainConn = WsConn<ReadAhead>;
using TlsConn = WsConn<beast::ssl_stream<TcpStream>>;

class BeastSocketIo final : public SocketIoClient, private ConnSink {
public:
    explicit BeastSocketIo(TlsOptions tls) : tls_(std::move(tls)), ssl_(asio::ssl::context::tls_client) {
        ssl_.set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                         asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 | asio::ssl::context::no_tlsv1_1);
        error_code ec;
        ssl_.set_default_verify_paths(ec);
        if (ec) log::Line("SocketIo: system trust store not loaded: " + ec.message());
        if (!tls_.extraCaFile.empty()) {
            ssl_.load_verify_file(tls_.extraCaFile, ec);
            if (ec) log::Line("SocketIo: CA file " + tls_.extraCaFile + " not loaded: " + ec.message());
        }
        ssl_.set_verify_mode(tls_.verifyPeer ? asio::ssl::verify_peer : asio::ssl::verify_none);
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
            events_.push_back({"error", {}});
            return;
        }
        ConnSink* sink = this;
        if (ep->secure) {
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
        events_.push_back({"close", {}});
    }

    void On(const std::string& event, Handler handler) override {
        handlers_[event].push_back(std::make_shared<const Handler>(std::move(handler)));
    }

    void Emit(const std::string& event, const Json& payload) override {
        if (!conn_ || !conn_->IsOpen()) {
            log::Line("SocketIo: not connected, \"" + event + "\" not sent");
            return;
        }
        conn_->Send(eio::EncodeEvent(event, payload));
    }

    // Runs whatever the network has ready in one pass of the io_context, then
    // hands the events over. Reading pauses once the budget is spent.
    void Poll() override {
        pollEnd_ = Now() + kPollBudgetSeconds;
        ioc_.restart();
        if (auto c = conn_) c->Resume();
        for (auto& c : closing_) c->Resume();
        ioc_.poll();
        Deliver();
        double now = Now();
        if (auto c = conn_) c->Tick(now);  // a timeout retires it while ticking
        for (auto& c : closing_) c->Tick(now);
        std::erase_if(closing_, [](const std::shared_ptr<Conn>& c) { return c->IsDead(); });
        Deliver();
    }

private:
    struct Pending {
        std::string name;
        jv::Doc payload;
    };

    void ConnOpened(const std::string& engineSid) override {
        sid = engineSid;
        events_.push_back({"open", {}});
    }

    void ConnEvent(std::string name, jv::Doc payload) override {
        events_.push_back({std::move(name), std::move(payload)});
    }

    void ConnFinished(bool error, bool close) override {
        if (error) events_.push_back({"error", {}});
        if (close) events_.push_back({"close", {}});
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
        while (!events_.empty()) {
            Pending p = std::move(events_.front());
            events_.pop_front();
            auto it = handlers_.find(p.name);
            if (it == handlers_.end()) continue;
            // References into the map survive a handler adding handlers;
            // the list itself may grow, so it is walked by index.
            auto& list = it->second;
            for (std::size_t i = 0, n = list.size(); i < n; ++i) {
                std::shared_ptr<const Handler> h = list[i];
                try {
                    (*h)(p.payload);
                } catch (const std::exception& e) {
                    log::Line("SocketIo: handler for \"" + p.name + "\" failed: " + e.what());
                }
            }
            if (conn_) conn_->Recycle(std::move(p.payload));
        }
    }

    TlsOptions tls_;
    asio::ssl::context ssl_;
    asio::io_context ioc_;
    std::shared_ptr<Conn> conn_;
    double pollEnd_ = 0;
    std::vector<std::shared_ptr<Conn>> closing_;
    std::deque<Pending> events_;
    std::unordered_map<std::string, std::vector<std::shared_ptr<const Handler>>> handlers_;
};

}  // namespace

std::unique_ptr<SocketIoClient> MakeBeastSocketIo(TlsOptions tls) {
    return std::make_unique<BeastSocketIo>(std::move(tls));
}

}  // namespace tv::net
