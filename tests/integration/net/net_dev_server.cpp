/*
 * Runs a Node server as a child process for the tests and talks to it from outside. A DevServer
 * owns a temporary directory and at most one child; Start launches it and learns the port from its
 * output, and SocketUrl and Admin then use that port. The directory lives as long as the object,
 * so a Kill followed by Start finds the same data again. The polling functions drive a Socket.IO
 * client on the calling thread, and during those polls Recorder collects the events that tests
 * look up afterwards.
 */
#include "net_dev_server.h"

#include <arpa/inet.h>
#include <csignal>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace tv::nettest {
namespace {

// The steady clock keeps deadlines right when the system time is changed.
double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// A file that cannot be opened reads as empty, so Start can poll for output that is not there yet.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

}  // namespace

// mkdtemp fills in the six X's in place. An empty result means failure, and Start refuses to run
// with it.
std::string MakeTempDir(const std::string& prefix) {
    std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "XXXXXX")).string();
    if (!mkdtemp(tmpl.data())) return {};
    return tmpl;
}

// Errors go into ec and are dropped, because the destructor calls this and must not throw.
void RemoveTree(const std::string& dir) {
    std::error_code ec;
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

// Only an argument that is exactly --tls-cert switches SocketUrl to wss.
DevServer::DevServer(std::vector<std::string> extraArgs) : extraArgs_(std::move(extraArgs)) {
    dir_ = MakeTempDir("tavorin-net-");
    for (const auto& a : extraArgs_) tls_ = tls_ || a == "--tls-cert";
}

// With a script set, Start passes just the script and these arguments; its port parameter and the
// data directory are not handed over.
DevServer DevServer::Script(const std::string& name, std::vector<std::string> args) {
    DevServer s(std::move(args));
    s.script_ = std::string(TAVORIN_SOURCE_DIR) + "/tests/integration/net/" + name;
    return s;
}

DevServer DevServer::Verbose(std::vector<std::string> extraArgs) {
    DevServer s(std::move(extraArgs));
    s.verbose_ = true;
    return s;
}

DevServer::DevServer(DevServer&& other) noexcept
    : script_(std::move(other.script_)),
      extraArgs_(std::move(other.extraArgs_)),
      dir_(std::move(other.dir_)),
      pid_(other.pid_),
      port_(other.port_),
      tls_(other.tls_),
      verbose_(other.verbose_) {
    // The moved-from object must neither stop the child nor delete the directory when it is
    // destroyed.
    other.pid_ = -1;
    other.dir_.clear();
}

// Kill waits for the child to end, so the directory is not removed under a running server.
DevServer::~DevServer() {
    if (running()) Kill(SIGTERM);
    RemoveTree(dir_);
}

// Returns true only once the server has printed its address.
bool DevServer::Start(int port) {
    if (running() || dir_.empty()) return false;
    std::string out = dir_ + "/stdout.txt";
    std::string err = dir_ + "/stderr.txt";
    std::filesystem::create_directories(dir_ + "/data");
    // A restart must not find the previous run's listening line.
    std::filesystem::remove(out);
    std::vector<std::string> args = {"node", script_};
    if (script_.empty()) {
        args = {"node",    std::string(TAVORIN_SOURCE_DIR) + "/server/index.js",
                "--port",  std::to_string(port),
                "--admin", "--quiet",
                "--data",  dir_ + "/data"};
        if (verbose_) args.erase(std::find(args.begin(), args.end(), "--quiet"));
    }
    args.insert(args.end(), extraArgs_.begin(), extraArgs_.end());
    pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        // Appended, unlike stdout, so StderrText covers the runs before a restart too.
        int e = open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (o < 0 || e < 0) _exit(127);
        dup2(o, 1);
        dup2(e, 2);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp("node", argv.data());
        // Reached only if exec fails. _exit skips the exit handlers and buffers copied from the
        // test process; the parent sees the child end and returns false.
        _exit(127);
    }
    pid_ = pid;
    std::regex line(R"(listening on https?://127\.0\.0\.1:(\d+))");
    double until = NowSeconds() + 20;
    while (NowSeconds() < until) {
        std::smatch m;
        std::string text = ReadFile(out);
        if (std::regex_search(text, m, line)) {
            port_ = std::stoi(m[1]);
            return true;
        }
        int status = 0;
        // WNOHANG gives 0 while the child runs. Once it is reaped its pid may be reused, so it is
        // forgotten at once.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Kill(SIGKILL);
    return false;
}

void DevServer::Kill(int signal) {
    if (!running()) return;
    kill(pid_, signal);
    int status = 0;
    // Waiting reaps the child and lets a test start again on the same port.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

std::string DevServer::SocketUrl() const {
    return std::string(tls_ ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(port_) +
           "/socket.io/?EIO=4&transport=websocket";
}

std::string DevServer::StderrText() const { return ReadFile(dir_ + "/stderr.txt"); }

// Returns the HTTP status, or 0 if there was no connection or no readable status line.
int DevServer::Admin(const std::string& path, const Json& body, std::string* answer) const {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return 0;
    timeval tv{30, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return 0;
    }
    std::string text = body.dump();
    // Connection: close lets the end of the stream mark the end of the answer.
    std::string req = "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
                      "Content-Length: " + std::to_string(text.size()) + "\r\nConnection: close\r\n\r\n" + text;
    for (std::size_t sent = 0; sent < req.size();) {
        // send may take only part of the request. MSG_NOSIGNAL turns a vanished server into an
        // error instead of a fatal SIGPIPE.
        ssize_t n = send(fd, req.data() + sent, req.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            close(fd);
            return 0;
        }
        sent += static_cast<std::size_t>(n);
    }
    std::string resp;
    char buf[4096];
    for (;;) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        resp.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    int status = 0;
    // Skips the nine characters of "HTTP/1.1 ", so "HTTP/1.1 200 OK" gives 200.
    if (resp.rfind("HTTP/1.1 ", 0) == 0) status = std::atoi(resp.c_str() + 9);
    if (answer) {
        auto split = resp.find("\r\n\r\n");
        *answer = split == std::string::npos ? std::string{} : resp.substr(split + 4);
    }
    return status;
}

// Polls and tests at least once, even with zero seconds.
bool PollUntil(net::SocketIoClient& client, const std::function<bool()>& done, double seconds) {
    double until = NowSeconds() + seconds;
    for (;;) {
        client.Poll();
        if (done()) return true;
        if (NowSeconds() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void PollFor(net::SocketIoClient& client, double seconds) {
    PollUntil(
        client, [] { return false; }, seconds);
}

void Recorder::Attach(net::SocketIoClient& client, const std::vector<std::string>& events) {
    for (const auto& e : events) {
        // The handler keeps this, so the recorder must stay in place while the client can still
        // deliver events.
        client.On(e, [this, e](const jv::Doc& payload) { entries.push_back({e, payload.Tree()}); });
    }
}

int Recorder::Count(const std::string& event) const {
    int n = 0;
    for (const auto& e : entries) n += e.event == event;
    return n;
}

// Gives the first match. The pointer leads into entries, so do not hold it across further polling.
const Json* Recorder::Res(const std::string& en) const {
    for (const auto& e : entries) {
        if (e.event == "res" && e.payload.is_object() && e.payload.value("en", "") == en) return &e.payload;
    }
    return nullptr;
}

}  // namespace tv::nettest
