#pragma once
// What the player is told about the connection, over every scene: a strip
// while the link is down ("Reconnecting… (attempt 3)"), and a toast after a
// login again that changed what they saw (taken out of a table, a round the
// server settled or refunded while they were away).
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/scene/node.h"
#include "session/login_process.h"
#include "session/socket_event_receiver.h"

// A thin bar at the top of the screen. It takes no taps: the scene under it
// stays usable (the lobby, the menu, the exit).
class ReconnectStrip : public tv::Behaviour {
public:
    static ReconnectStrip* Inst;
    // A blip shorter than this (a reconnect that succeeds at once) shows
    // nothing.
    static constexpr double kShowAfterSeconds = 1.5;

    tv::Node* text = nullptr;
    tv::Node* spinner = nullptr;

    ~ReconnectStrip() override;
    void Awake() override;
    void Update(float dt) override;
    bool Showing() const;
    // "Connection lost. Reconnecting… (attempt 3)" in the player's language.
    static std::string Text(int attempt);

private:
    int shownAttempt_ = -1;
    int shownLanguage_ = -1;
};

class ConnectionNotices : public tv::Behaviour {
public:
    // The recovered rounds come in the answer right after the login: they
    // are gathered into one toast.
    static constexpr double kGatherSeconds = 0.6;
    // Long enough to read two sentences.
    static constexpr double kToastSeconds = 6.0;

    void Awake() override;
    // The toast's text for what happened, in the player's language; empty
    // when there is nothing to say.
    static std::string Compose(const std::string& leftGame, const std::vector<RecoveredRound>& rounds);

private:
    void Gather();
    void Flush();
    std::string leftGame_;
    std::vector<RecoveredRound> rounds_;
    tv::Subscription login_, recovered_;
};

namespace connection_ui {
// Builds the strip and the notices on the persistent root.
void Build(tv::Node& persistent);
}  // namespace connection_ui
