#pragma once
// The round's id and the betting panel's two locks: the full betting lock
// covers the whole panel (a bet confirmed or submitted, a flight running),
// the automatic-betting lock the controls that must not change while
// automatic betting runs.
#include <string>

#include "games/common/named.h"
#include "platform/scene/node.h"

class Crash_UI_Manager : public gamekit::Named<Crash_UI_Manager, tv::Behaviour> {
public:
    tv::Node* TxtGameID = nullptr;
    tv::Node* BlockUIFull = nullptr;
    tv::Node* BlockUIAutoMode = nullptr;
    tv::Node* StartBet = nullptr;  // kept for the layout's sake; nothing uses them
    tv::Node* StopBet = nullptr;

    // "sb" hides the full lock, any other screen shows it; `action` is not used.
    void NEW_ROUND_START_STOP(int action, const std::string& screen);
    void ShowFullLock(bool on);
    void ShowAutoLock(bool on);
    void SetGameID(const std::string& id);
};
