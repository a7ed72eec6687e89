#pragma once
#include <functional>
#include <memory>
#include <string>
#include "platform/json/doc.h"
#include "platform/json/json.h"
namespace tv::net {
class SocketIoClient {
public:
    virtual ~SocketIoClient() = default;
    std::string url;  // full address, e.g. ws://127.0.0.1:3000/socket.io/?EIO=4&transport=websocket (or wss://)
    std::string sid;  // Engine.IO session id; cleared by the connection manager before Close()
    virtual void SetUpWS() = 0;  // prepare the WebSocket for the current url
    virtual void Connect() = 0;  // start connecting (async); no-op while connecting/connected
    virtual void Close() = 0;    // close; "close" is reported afterwards, also for a local Close()
    // The payload is read in place (jv::Str(payload, "en") and friends, or
    // payload.Tree() for a tree); it lives for the call only.
    using Handler = std::function<void(const jv::Doc& payload)>;
    virtual void On(const std::string& event,
                    Handler handler) = 0;  // "open","error","close" (payload null) and server events ("res","hb")
    // Sends 42["event",payload] once the namespace is open. While not open the
    // emit is dropped with a log line: a request held back over a reconnect
    // would reach the server before the new login and act on a stale screen.
    virtual void Emit(const std::string& event, const Json& payload) = 0;
    virtual void Poll() = 0;  // called once per frame on the main thread: io_context.poll() (restart() when it ran out
                              // of work), deliver events

    // Seconds from Connect() until "open" (resolve, TCP, TLS, WebSocket and
    // both Socket.IO handshakes) before the attempt is given up with "error".
    double connectTimeout = 10.0;
};
struct TlsOptions {
    std::string extraCaFile;
    bool verifyPeer = true;
};
// Real backend (Boost.Beast websocket over TCP or TLS), defined in socketio_beast.cpp.
std::unique_ptr<SocketIoClient> MakeBeastSocketIo(TlsOptions tls = {});
}  // namespace tv::net
