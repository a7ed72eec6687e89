// The socket client's receive path.
//
// BM_EngineIoDecodeRes: one server "res" frame through the session (depth
// check, JSON parse, envelope unwrapping), no network.
//
// Against a running dev server that pushes N "res" events (/admin/flood):
//   BM_SocketIoFloodReceive: the socket client alone, each event read in place
//   BM_RealReceivePath/*: the client's real path, log lines and dispatch
//   BM_BeastFloor: a minimal Beast reader, the limit of the transport
// Registered only when TAVORIN_BENCH_SIO_PORT names the server, which
// scripts/bench_socketio starts; it runs the reference socket.io-client on
// the same flood and prints everything side by side.
#include <benchmark/benchmark.h>

#include <utility>  // g++ 12 in C++20 mode needs it ahead of Asio

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/net/engineio.h"
#include "platform/net/socketio.h"
#include "session/socket_event_receiver.h"
#include "session/socket_handler.h"
#include "unit/session/login_fixture.h"

namespace {

namespace eio = tv::net::eio;

// The shape of a flood event: a Dragon Tiger bet broadcast.
const char* kResFrame =
    R"(42["res",{"en":"DRAGON_TIGER_BET_INFO","data":{"seq":1234,"game_id":"DT100006","user_id":"100734",)"
    R"("user_name":"Ananya42","profile_url":"/images/avatars/7.png","seat_index":3,"bet_type":"tiger",)"
    R"("bet_amount":500,"card_details":{"tiger":500},"total_bet":{"dragon":61240,"tie":8830,"tiger":59310},)"
    R"("user_total_bet":4500,"chips":213377.5,"time":"2024-05-01T10:11:12.345Z"},"err":false,"msg":""}])";

void BM_EngineIoDecodeRes(benchmark::State& state) {
    tv::log::SetQuiet(true);
    eio::Session s;
    eio::Actions out;
    s.Start(0);
    s.OnFrame(R"(0{"sid":"s","pingInterval":25000,"pingTimeout":20000})", 0, out);
    s.OnFrame(R"(40{"sid":"n"})", 0, out);
    std::string frame = kResFrame;
    for (auto _ : state) {
        out.clear();
        s.OnFrame(frame, 1, out);
        benchmark::DoNotOptimize(out);
        s.Recycle(std::move(out[0].payload));  // as the client does once the event is handled
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
    tv::log::SetQuiet(false);
}
BENCHMARK(BM_EngineIoDecodeRes);

// Everything of the real receive path after the transport: the frame decoded
// by the session, the connection manager's receive line, the hub, the
// dispatcher's row (logged, its handler reading the data in place) and the
// log written to a file, flushed every 100 events as a busy frame would.
void BM_ReceivePathAfterTransport(benchmark::State& state) {
    const std::string logPath = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                                "/tavorin-bench-path-" + std::to_string(getpid()) + ".log";
    tv::log::SetQuiet(true);
    {
        tvtest::LoginFixture f;
        tv::log::SetFile(logPath);
        f.handler->Create();
        f.Advance(2.05);
        f.sock->Fire("open");
        f.Frame();
        auto* row = const_cast<SocketEventReceiver::Route*>(f.receiver->Find("DRAGON_TIGER_BET_INFO"));
        row->logData = true;
        int64_t seqSum = 0;
        f.receiver->Bind("DRAGON_TIGER_BET_INFO", [&](auto&, auto&, const jv::Ref& d) {
            seqSum += jv::IntOr(d, "seq") + jv::IntOr(d, "bet_amount");
            benchmark::DoNotOptimize(jv::MoneyOr(d, "chips"));
        });
        eio::Session s;
        eio::Actions out;
        s.Start(0);
        s.OnFrame(R"(0{"sid":"s","pingInterval":25000,"pingTimeout":20000})", 0, out);
        s.OnFrame(R"(40{"sid":"n"})", 0, out);
        const std::string frame = kResFrame;
        auto& res = f.sock->handlers["res"];
        int n = 0;
        for (auto _ : state) {
            out.clear();
            s.OnFrame(frame, 1, out);
            res(out[0].payload);
            s.Recycle(std::move(out[0].payload));
            if (++n % 100 == 0) tv::log::Flush();
        }
        benchmark::DoNotOptimize(seqSum);
        state.SetItemsProcessed(state.iterations());
        tv::log::SetFile("");
    }
    for (const char* suffix : {"", ".1", ".2"}) std::remove((logPath + suffix).c_str());
    tv::log::SetQuiet(false);
}
BENCHMARK(BM_ReceivePathAfterTransport);

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double CpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(ru.ru_utime) + s(ru.ru_stime);
}

long VmHwmKb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    }
    return 0;
}

// Blocking POST; /admin/flood answers only once everything has left the
// server, so it runs beside the polling loop.
std::string Post(int port, const std::string& path, const std::string& body) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string resp;
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        std::string req = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
                          "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        send(fd, req.data(), req.size(), MSG_NOSIGNAL);
        char buf[4096];
        for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) resp.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    return resp;
}

double CpuNow(double& wall) {
    wall = Now();
    return CpuSeconds();
}

struct FloodResult {
    long received = 0;
    double wall = 0, cpu = 0;
};

// Asks for the flood and runs `frame` at 60 frames a second, as the client's
// main loop polls the network, until every event has arrived; CPU is counted
// from the request to the last event.
template <typename Frame, typename Received>
FloodResult RunFlood(int port, long count, Frame frame, Received received) {
    FloodResult r;
    double t0 = 0;
    double cpu0 = CpuNow(t0);
    std::thread flood([&] { Post(port, "/admin/flood", "{\"count\":" + std::to_string(count) + "}"); });
    double last = t0;
    auto next = std::chrono::steady_clock::now();
    for (double until = t0 + 120; received() < count && Now() < until;) {
        long before = received();
        frame();
        if (received() != before) last = Now();
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    r.cpu = CpuSeconds() - cpu0;
    flood.join();
    r.received = received();
    r.wall = last - t0;
    return r;
}

void Report(benchmark::State& state, const FloodResult& r, long count) {
    if (r.received < count) state.SkipWithError("not every event arrived");
    state.SetIterationTime(r.wall > 0 ? r.wall : 1e-9);
    state.counters["events"] = static_cast<double>(r.received);
    state.counters["events_per_s"] = static_cast<double>(r.received) / (r.wall > 0 ? r.wall : 1e-9);
    state.counters["cpu_us_per_event"] = r.cpu * 1e6 / static_cast<double>(r.received ? r.received : 1);
    state.counters["vmhwm_kb"] = static_cast<double>(VmHwmKb());
}

std::string Url(int port) { return "ws://127.0.0.1:" + std::to_string(port) + "/socket.io/?EIO=4&transport=websocket"; }

// The socket client alone: each event read in place, its "en" and "data"
// "seq" taken as the dispatcher would; no log lines.
void BM_SocketIoFloodReceive(benchmark::State& state, int port, long count) {
    tv::log::SetQuiet(true);
    for (auto _ : state) {
        auto client = tv::net::MakeBeastSocketIo();
        bool open = false;
        long received = 0;
        int64_t seqSum = 0;
        client->On("open", [&](const jv::Doc&) { open = true; });
        client->On("res", [&](const jv::Doc& res) {
            jv::Ref en = res.Root().Member("en");
            jv::Ref data = res.Root().Member("data");
            if (en.is_string() && data.is_object()) seqSum += jv::IntOr(data, "seq");
            ++received;
        });
        client->url = Url(port);
        client->SetUpWS();
        client->Connect();
        for (double until = Now() + 10; !open && Now() < until;) {
            client->Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!open) {
            state.SkipWithError("no connection to the dev server");
            break;
        }
        auto r = RunFlood(
            port, count, [&] { client->Poll(); }, [&] { return received; });
        Report(state, r, count);
        benchmark::DoNotOptimize(seqSum);
        client->Close();
        client->Poll();
    }
    tv::log::SetQuiet(false);
}

// The client's real receive path, as a player's build runs it: the
// connection manager (receive log line), the hub, the dispatcher with the
// whole routing table, and the log written to a rotating file once a frame.
//   lobby:      the pushed table event arrives while its game is not open
//               (the dispatcher's "... is not loaded" line)
//   table:      the game's handler reads the data in place, as the table
//               games' bet rows do, and the row is one the dispatcher logs
//               with its data
//   table_tree: the same, the handler taking a tree, as module rows whose
//               handlers read a tree do
enum class RealMode { Lobby, Table, TableTree };

void BM_RealReceivePath(benchmark::State& state, int port, long count, RealMode mode) {
    const std::string dir = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    const std::string logPath = dir + "/tavorin-bench-client-" + std::to_string(getpid()) + ".log";
    tv::log::SetQuiet(true);
    for (auto _ : state) {
        long received = 0;
        int64_t seqSum = 0;
        {
            tvtest::LoginFixture f;
            tv::log::SetFile(logPath);
            SocketHandler::factory = [] { return tv::net::MakeBeastSocketIo(); };
            f.config->SocketServerURL = Url(port);
            auto sub = SocketHandler::OnSocketResponse.Subscribe([&](const jv::Doc&) { ++received; });
            if (mode != RealMode::Lobby) {
                auto* row = const_cast<SocketEventReceiver::Route*>(f.receiver->Find("DRAGON_TIGER_BET_INFO"));
                row->logData = true;
                if (mode == RealMode::Table) {
                    f.receiver->Bind("DRAGON_TIGER_BET_INFO", [&](auto&, auto&, const jv::Ref& d) {
                        seqSum += jv::IntOr(d, "seq") + jv::IntOr(d, "bet_amount");
                        benchmark::DoNotOptimize(jv::MoneyOr(d, "chips"));
                    });
                } else {
                    f.receiver->Bind("DRAGON_TIGER_BET_INFO", [&](auto&, auto&, const jv::Ref& d) {
                        const Json tree = d.ToJson();
                        seqSum += jv::IntOr(tree, "seq") + jv::IntOr(tree, "bet_amount");
                        benchmark::DoNotOptimize(jv::MoneyOr(tree, "chips"));
                    });
                }
            }
            f.handler->Create();
            f.Advance(2.05);  // Init after 1 s, Connect 1 s later
            auto frame = [&] {
                f.handler->socket->Poll();
                f.Frame();  // the frame's log lines go out here
            };
            for (double until = Now() + 10; !f.handler->IsConnected() && Now() < until;) {
                frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (!f.handler->IsConnected()) {
                state.SkipWithError("no connection to the dev server");
                break;
            }
            frame();
            received = 0;
            auto r = RunFlood(port, count, frame, [&] { return received; });
            Report(state, r, count);
            benchmark::DoNotOptimize(seqSum);
            f.handler->CloseSocket();
            frame();
            SocketHandler::factory = nullptr;
        }
        tv::log::SetFile("");
    }
    for (const char* suffix : {"", ".1", ".2"}) std::remove((logPath + suffix).c_str());
    tv::log::SetQuiet(false);
}

// The floor: a minimal Beast reader on the same flood, reading each frame
// what has arrived. Blocking reads, no parsing; messages are counted by
// their first bytes.
void BM_BeastFloor(benchmark::State& state, int port, long count) {
    namespace beast = boost::beast;
    namespace websocket = beast::websocket;
    using tcp = boost::asio::ip::tcp;
    for (auto _ : state) {
        boost::asio::io_context ioc;
        websocket::stream<tcp::socket> ws(ioc);
        boost::system::error_code ec;
        ws.next_layer().connect(
            tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)), ec);
        if (!ec) ws.handshake("127.0.0.1", "/socket.io/?EIO=4&transport=websocket", ec);
        beast::flat_buffer buf;
        long received = 0;
        auto readOne = [&]() -> bool {
            buf.clear();
            ws.read(buf, ec);
            if (ec) return false;
            std::string_view f(static_cast<const char*>(buf.cdata().data()), buf.size());
            if (f.substr(0, 2) == "42") ++received;
            if (f == "2") ws.write(boost::asio::buffer(std::string("3")), ec);
            if (f.substr(0, 1) == "0") ws.write(boost::asio::buffer(std::string("40")), ec);
            return !ec;
        };
        // The open packet, then the namespace acknowledgement.
        for (int i = 0; i < 2 && !ec; ++i) readOne();
        if (ec) {
            state.SkipWithError(("no connection to the dev server: " + ec.message()).c_str());
            break;
        }
        auto r = RunFlood(
            port, count,
            [&] {
                // The first read waits for data; the rest take what is there.
                while (readOne() && received < count && ws.next_layer().available(ec) > 0) {
                }
            },
            [&] { return received; });
        Report(state, r, count);
        ws.close(websocket::close_code::normal, ec);
    }
}

[[maybe_unused]] const bool kFloodRegistered = [] {
    const char* port = std::getenv("TAVORIN_BENCH_SIO_PORT");
    if (!port) return false;
    const char* count = std::getenv("TAVORIN_BENCH_SIO_COUNT");
    long n = count ? std::atol(count) : 50000;
    int p = std::atoi(port);
    auto reg = [](benchmark::internal::Benchmark* b) {
        b->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
    };
    reg(benchmark::RegisterBenchmark("BM_SocketIoFloodReceive", BM_SocketIoFloodReceive, p, n));
    reg(benchmark::RegisterBenchmark("BM_RealReceivePath/lobby", BM_RealReceivePath, p, n, RealMode::Lobby));
    reg(benchmark::RegisterBenchmark("BM_RealReceivePath/table", BM_RealReceivePath, p, n, RealMode::Table));
    reg(benchmark::RegisterBenchmark("BM_RealReceivePath/table_tree", BM_RealReceivePath, p, n, RealMode::TableTree));
    reg(benchmark::RegisterBenchmark("BM_BeastFloor", BM_BeastFloor, p, n));
    return true;
}();

}  // namespace
