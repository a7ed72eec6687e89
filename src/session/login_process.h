#pragma once
// The automatic login that runs on every socket open, and the session start
// when the server's login answer "AppLunchDetails" arrives.
#include "platform/event.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"

class LoginProcess : public tv::Behaviour {
public:
    static LoginProcess* Inst;

    ~LoginProcess() override;
    void Awake() override;

    // Sends the saved login again, or shows the login screen.
    void OnGetCallFromSocketOpen();
    // The login answer: user record, saved login, lobby.
    void AppLunchDetails(const Json& data);

private:
    tv::Subscription open_;
};
