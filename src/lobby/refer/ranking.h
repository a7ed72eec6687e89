#pragma once
// The ranking of the richest players with the player's own position, and the
// routing of "RANK_LISTS" between it and Refer and earn's rank tab.
#include <array>
#include <string>

#include "platform/json/json.h"
#include "platform/scene/node.h"
#include "session/modules.h"

class IMGLoader;
namespace ui {
class ScrollList;
}

class PFB_RANK : public tv::Behaviour {
public:
    static constexpr tv::Color kGrey{0.5f, 0.5f, 0.5f, 1};

    tv::Node *TxtRankNo = nullptr, *TxtName = nullptr, *TxtChips = nullptr;
    IMGLoader* UserPic = nullptr;
    tv::Node *Vip_Ring = nullptr, *IMG_VIP = nullptr, *IMG_CROWN = nullptr, *RankLable_BG = nullptr;

    void SET_RANK_DATA(const Json& entry, int RankNo, const std::array<std::string, 4>& rankBg,
                       const std::array<std::string, 3>& crowns);
};

class Ranking : public tv::Behaviour {
public:
    static Ranking* Inst;

    ui::ScrollList* DataParent = nullptr;
    std::array<std::string, 4> Rank_BG;     // first, second, third, everyone else
    std::array<std::string, 3> Rank_Crown;  // first, second, third
    tv::Node *TxtRankNo = nullptr, *TxtUserName = nullptr, *TxtUserChips = nullptr, *IMG_VIP = nullptr;

    ~Ranking() override;
    void Awake() override;

    void OPEN_RANKING();
    void CLOSE_RANKING();
    void SET_RANK_LIST(const Json& data);

private:
    void OwnLine(const std::string& rank, const Json& who);
};

namespace lobby {
modules::Screen RefAndEarnModule();
// Binds "RANK_LISTS": Refer and earn's rank tab while that screen is open,
// else this screen.
modules::Screen RankingModule();
}  // namespace lobby
