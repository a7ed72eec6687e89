/*
 * Fills the ranking popup from "RANK_LISTS" answers. OPEN_RANKING sends the request and shows the
 * popup without waiting; the answer reaches SET_RANK_LIST later, through the handler that
 * RankingModule binds. There the scroll list first makes its rows, then a second pass gives each
 * row its entry and position and looks for the player's own entry. The player's line is filled
 * from that entry, or from a separate object when the player is outside the list.
 */
#include "lobby/refer/ranking.h"

#include "lobby/lobby_screen.h"
#include "lobby/refer/ref_and_earn.h"
#include "platform/json/value.h"
#include "session/overlays.h"
#include "session/socket_event_manager.h"
#include "session/state.h"
#include "ui/labels.h"
#include "ui/popup.h"
#include "ui/scroll_list.h"

Ranking* Ranking::Inst = nullptr;

namespace {

// Leaves the picture as it is when the level is missing or the game state does not exist yet.
void Badge(tv::Node* n, const Json& who, const char* where) {
    if (auto level = jv::Int(who, "level", where); level && GS::Inst)
        lobby::SetSprite(n, lobby::LevelPicture(GS::Inst->VIP_LEVEL_LIST, *level));
}

}  // namespace

void PFB_RANK::SET_RANK_DATA(const Json& e, int RankNo, const std::array<std::string, 4>& rankBg,
                             const std::array<std::string, 3>& crowns) {
    const char* where = "rank entry";
    lobby::SetText(TxtRankNo, std::to_string(RankNo));
    lobby::SetText(TxtName, jv::Str(e, "user_name", where).value_or(""));
    if (auto chips = jv::Money(e, "chips", where)) lobby::SetText(TxtChips, jv::FormatN2(*chips));
    if (auto pic = jv::Str(e, "profile_url", where); pic && UserPic) UserPic->LoadIMG(*pic, false, false);
    if (auto level = jv::Int(e, "level", where); level && GS::Inst) {
        lobby::SetSprite(Vip_Ring, lobby::LevelPicture(GS::Inst->VIP_RING_LIST, *level));
        lobby::SetSprite(IMG_VIP, lobby::LevelPicture(GS::Inst->VIP_LEVEL_LIST, *level));
    }
    // The first three ranks show a crown in place of the number. Rank 2 gives k = 1, so it takes
    // rankBg[1] and crowns[1]; rank 4 and beyond take rankBg[3] and no crown.
    if (RankNo >= 1 && RankNo <= 3) {
        const size_t k = static_cast<size_t>(RankNo - 1);
        lobby::SetText(TxtRankNo, "");
        lobby::SetSprite(RankLable_BG, rankBg[k]);
        if (IMG_CROWN) {
            IMG_CROWN->SetActive(true);
            lobby::SetSprite(IMG_CROWN, crowns[k]);
        }
        if (RankNo == 2) {
            if (TxtName) TxtName->Txt().color = kGrey;
            if (TxtChips) TxtChips->Txt().color = kGrey;
        }
    } else {
        lobby::SetSprite(RankLable_BG, rankBg[3]);
        if (IMG_CROWN) IMG_CROWN->SetActive(false);
    }
}

Ranking::~Ranking() {
    // A newer instance may already have taken Inst in its Awake, so only the current holder clears
    // it.
    if (Inst == this) Inst = nullptr;
}

void Ranking::Awake() { Inst = this; }

void Ranking::OPEN_RANKING() {
    lobby::Click();
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->RANK_LISTS());
    ui::Open(node);
    labels::SetScreenLabels("Ranking", node, labels::PlayersLanguage());
}

void Ranking::CLOSE_RANKING() {
    lobby::Click();
    ui::Close(node);
}

// A missing name clears the label, while missing chips leave the previous amount standing.
void Ranking::OwnLine(const std::string& rank, const Json& who) {
    const char* where = "RANK_LISTS";
    lobby::SetText(TxtRankNo, rank);
    lobby::SetText(TxtUserName, jv::Str(who, "user_name", where).value_or(""));
    if (auto chips = jv::Money(who, "chips", where)) lobby::SetText(TxtUserChips, jv::FormatN2(*chips));
    Badge(IMG_VIP, who, where);
}

void Ranking::SET_RANK_LIST(const Json& data) {
    const char* where = "RANK_LISTS";
    if (!DataParent) return;
    const bool inList = jv::Bool(data, "user_in_list", where).value_or(false);
    const std::string me = GS::Inst ? GS::Inst->_userData.Id : std::string();
    auto entries = jv::Arr(data, "rank_lists", where);
    DataParent->Refill(entries ? *entries : Json());
    // The rows were made in order; they are numbered by their position.
    if (entries) {
        const auto& rows = DataParent->Rows();
        // The loop runs over the entries, not the rows, so the player's line is filled even if an
        // entry got no row.
        for (size_t p = 0; p < entries->size(); ++p) {
            const Json& e = (*entries)[p];
            const int r = static_cast<int>(p) + 1;
            // The test for an empty id keeps an unknown player from matching an entry that has no
            // id.
            if (inList && !me.empty() && jv::StrOr(e, "_id") == me) OwnLine(std::to_string(r), e);
            if (p < rows.size())
                if (auto* row = rows[p]->GetBehaviour<PFB_RANK>()) row->SET_RANK_DATA(e, r, Rank_BG, Rank_Crown);
        }
    }
    if (!inList) {
        auto info = jv::Obj(data, "user_info", where);
        OwnLine("100+", info ? *info : Json::object());
    }
}
