#pragma once
// Server discovery: one HTTP question for the socket endpoint, then the
// connection manager takes over. Plus the reachability probe.
#include <string>

#include "platform/json/json.h"
#include "platform/scene/node.h"
#include "platform/timer/scheduler.h"
#include "session/state.h"

namespace discovery {
// The socket address for a discovery answer, or empty (with `why` set) when
// the answer lacks a value. https base addresses give a wss socket.
std::string SocketAddress(const Json& answer, const std::string& baseUrl, std::string* why);
// Scheme tests, case-insensitive as URL schemes are.
bool IsTls(const std::string& url);
bool IsPlainHttp(const std::string& url);
tv::Task Run(Config* config);
}  // namespace discovery

class CheckInternetConnection : public tv::Behaviour {
public:
    static CheckInternetConnection* Inst;
    static std::string probeUrl;  // a setting; the app points it at the game server
    bool internetAvailable = false;
    ~CheckInternetConnection() override;
    void Awake() override;
    void Start() override;
};
