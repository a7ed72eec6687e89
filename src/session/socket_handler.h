#pragma once
// The one game connection: brings it up, keeps it alive with the heartbeat,
// notices when it is gone, reconnects, sends requests on "req" and hands
// every "res" to its subscribers.
#include <functional>
#include <memory>
#include <string>

#include "platform/event.h"
#include "platform/json/doc.h"
#include "platform/json/json.h"
#include "platform/net/socketio.h"
#include "platform/scene/node.h"
#include "platform/timer/scheduler.h"

enum class SocketState { None = 0, Close = 1, Connecting = 2, Open = 3, Running = 4, Error = 5 };
const char* SocketStateName(SocketState s);

class SocketHandler : public tv::Behaviour {
public:
    static SocketHandler* Inst;

    std::unique_ptr<tv::net::SocketIoClient> socket;
    SocketState _socketState = SocketState::None;
    int pingMissCounter = 0;
    // Every answer, read in place (valid for the call only).
    static tv::Event<const jv::Doc&> OnSocketResponse;
    static tv::Event<> OnSocketOpenCustomCall;
    bool isSocketClosed = false;
    bool isPongReceived = false;
    bool socketopen = false;

    // How the socket client is made (the app: Beast; tests: a fake).
    static std::function<std::unique_ptr<tv::net::SocketIoClient>()> factory;

    // What the player is told about the link (the reconnecting strip, the
    // splash). Kept from the client's own open, error and close reports, not
    // from _socketState, which "OSR" sets to Close while the link stays up.
    bool everOpened = false;  // the link was up once in this run
    int connectAttempts = 0;  // Connect() calls since the link was last up
    int failedAttempts = 0;   // of those, the ones that ended without an open
    bool LinkUp() const { return linkUp_; }
    // Seconds the link has been down since it was last up; 0 while it is up
    // and before the first open.
    double DownSeconds() const;

    ~SocketHandler() override;
    void Awake() override;
    void Update(float dt) override;

    void Create();
    void Init();
    void Connect();
    bool IsConnected() const;
    void CloseSocket();
    void SendData(const Json& obj);
    void INTERNET_OK();
    void LOST_AGAIN();
    // The platform told us the app is (no longer) paused.
    void OnApplicationPause(bool paused);

private:
    tv::Task HeartbeatSequence();
    tv::Task ReconnectSequence();
    void ReconnectWatcher();
    void NetworkWatcher();
    void OnRes(const jv::Doc& payload);
    void LinkEnded();
    bool initialised_ = false;
    int pauseHook_ = -1;
    bool linkUp_ = false;
    bool attempting_ = false;
    double downSince_ = -1;
};

// Log text of a request or answer with secrets (tokens, codes) shown as ***.
std::string RedactedDump(const Json& obj);
// The same written straight into a log line, from the text as it arrived.
void AppendRedacted(std::string& out, const jv::Ref& value);
bool IsSecretKey(std::string_view key);
// The same redaction as a tree (what a recording keeps).
Json Redacted(const Json& obj);
