#pragma once
// The automatic login that runs on every socket open, and the session start
// when the server's login answer "AppLunchDetails" arrives.
#include "platform/event.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"

#include <string>

// What a login answer changed for the player.
struct LoginOutcome {
    // The game (its title) the player was at when the answer came and that
    // the answer takes them out of; empty when they stay where they were.
    std::string leftGame;
};

class LoginProcess : public tv::Behaviour {
public:
    static LoginProcess* Inst;
    // Raised for every login answer applied, before the lobby loads.
    static tv::Event<const LoginOutcome&> OnLoginApplied;

    ~LoginProcess() override;
    void Awake() override;

    // Sends the saved login again, or shows the login screen.
    void OnGetCallFromSocketOpen();
    // The login answer: user record, saved login, lobby.
    void AppLunchDetails(const Json& data);

private:
    tv::Subscription open_;
};
