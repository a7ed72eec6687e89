#pragma once
// The development server (server/index.js) run as a child process for the
// transport tests, with its admin controls, plus small loopback helpers.
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/json/json.h"
#include "platform/net/socketio.h"

namespace tv::nettest {

class DevServer {
public:
    explicit DevServer(std::vector<std::string> extraArgs = {});
    // Another Node script of this folder instead of the dev server; it prints
    // the same "listening on http://127.0.0.1:PORT" line.
    static DevServer Script(const std::string& name, std::vector<std::string> args);
    // The dev server with its request log on (info lines), for tests that
    // read what it writes about requests.
    static DevServer Verbose(std::vector<std::string> extraArgs = {});
    DevServer(DevServer&& other) noexcept;
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Starts on `port` (0: a free one) and waits for the listening line.
    bool Start(int port = 0);
    void Kill(int signal);  // and reap it
    bool running() const { return pid_ > 0; }
    int port() const { return port_; }
    // ws:// or wss:// Socket.IO address of the running server.
    std::string SocketUrl() const;
    std::string StderrText() const;
    // The server's --data folder (its accounts database).
    std::string DataDir() const { return dir_ + "/data"; }

    // POST to an admin control over plain HTTP; returns the status (0 when
    // the server could not be reached) and fills `answer` with the body.
    int Admin(const std::string& path, const Json& body, std::string* answer = nullptr) const;

private:
    std::string script_;  // empty: server/index.js with admin controls
    std::vector<std::string> extraArgs_;
    std::string dir_;
    pid_t pid_ = -1;
    int port_ = 0;
    bool tls_ = false;
    bool verbose_ = false;
};

// Polls `client` until `done` holds or `seconds` pass; false on timeout.
bool PollUntil(net::SocketIoClient& client, const std::function<bool()>& done, double seconds);
// Polls for a while regardless, so late events have a chance to show up.
void PollFor(net::SocketIoClient& client, double seconds);

// Every event the client reported, in order.
struct Recorder {
    struct Entry {
        std::string event;
        Json payload;
    };
    std::vector<Entry> entries;
    void Attach(net::SocketIoClient& client, const std::vector<std::string>& events);
    int Count(const std::string& event) const;
    // First "res" whose "en" is `en`, or nullptr.
    const Json* Res(const std::string& en) const;
    void Clear() { entries.clear(); }
};

// Makes a temporary folder; removed by RemoveTree.
std::string MakeTempDir(const std::string& prefix);
void RemoveTree(const std::string& dir);

}  // namespace tv::nettest
