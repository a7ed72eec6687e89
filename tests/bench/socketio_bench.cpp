// The socket client's receive path.
//
// BM_EngineIoDecodeRes: one server "res" frame through the session (depth
// check, JSON parse, envelope unwrapping), no network.
//
// BM_SocketIoFloodReceive: the full path against a running dev server: the
// server pushes N "res" events (/admin/flood) and the Beast client reads,
// parses and hands each one to a handler. Registered only when
// TAVORIN_BENCH_SIO_PORT names the server, which scripts/bench_socketio
// starts; it runs the reference socket.io-client on the same flood right
// after and prints both side by side.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/log.h"
#include "platform/net/engineio.h"
#include "platform/net/socketio.h"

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
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(frame.size()));
    tv::log::SetQuiet(false);
}
BENCHMARK(BM_EngineIoDecodeRes);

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

void BM_SocketIoFloodReceive(benchmark::State& state, int port, long count) {
    tv::log::SetQuiet(true);
    for (auto _ : state) {
        auto client = tv::net::MakeBeastSocketIo();
        bool open = false;
        long received = 0;
        int64_t seqSum = 0;
        client->On("open", [&](const Json&) { open = true; });
        client->On("res", [&](const Json& res) {
            // What the dispatcher does first with every answer.
            auto en = res.find("en");
            auto data = res.find("data");
            if (en != res.end() && en->is_string() && data != res.end() && data->is_object()) {
                auto seq = data->find("seq");
                if (seq != data->end() && seq->is_number_integer()) seqSum += seq->get<int64_t>();
            }
            ++received;
        });
        client->url = "ws://127.0.0.1:" + std::to_string(port) + "/socket.io/?EIO=4&transport=websocket";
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
        double cpu0 = CpuSeconds();
        double t0 = Now();
        std::thread flood([&] { Post(port, "/admin/flood", "{\"count\":" + std::to_string(count) + "}"); });
        double last = t0;
        for (double until = t0 + 120; received < count && Now() < until;) {
            long before = received;
            client->Poll();
            if (received != before) {
                last = Now();
            } else {
                // Idle: let the data arrive instead of spinning on an empty socket.
                std::this_thread::sleep_for(std::chrono::microseconds(100));
            }
        }
        double cpu = CpuSeconds() - cpu0;
        flood.join();
        double wall = last - t0;
        if (received < count) state.SkipWithError("not every event arrived");
        state.SetIterationTime(wall);
        state.counters["events"] = static_cast<double>(received);
        state.counters["events_per_s"] = static_cast<double>(received) / wall;
        state.counters["cpu_us_per_event"] = cpu * 1e6 / static_cast<double>(received ? received : 1);
        state.counters["vmhwm_kb"] = static_cast<double>(VmHwmKb());
        benchmark::DoNotOptimize(seqSum);
        client->Close();
        client->Poll();
    }
    tv::log::SetQuiet(false);
}

[[maybe_unused]] const bool kFloodRegistered = [] {
    const char* port = std::getenv("TAVORIN_BENCH_SIO_PORT");
    if (!port) return false;
    const char* count = std::getenv("TAVORIN_BENCH_SIO_COUNT");
    long n = count ? std::atol(count) : 50000;
    benchmark::RegisterBenchmark("BM_SocketIoFloodReceive", BM_SocketIoFloodReceive, std::atoi(port), n)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
