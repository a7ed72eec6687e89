#pragma once
// The player strip, filled when the player joins: the round's id, the
// wallet, the bet the server holds for this round, the player's name and
// picture, and the saved crash settings (flee target, stop percentages and
// automatic betting, which resumes when it was running).
#include "games/common/named.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"

class IMGLoader;

class Crash_PlayerManager : public gamekit::Named<Crash_PlayerManager, tv::Behaviour> {
public:
    IMGLoader* User_Pic = nullptr;
    tv::Node* Txt_UserName = nullptr;
    bool Played_Chips = false;

    void SET_PLAYER_DATA(const Json& data);
};
