#include "games/dragon_tiger/dt_player_manager.h"

#include <algorithm>

#include "games/dragon_tiger/dt_circle_anim.h"
#include "games/dragon_tiger/dt_event_setup.h"
#include "games/dragon_tiger/dt_manager.h"
#include "games/dragon_tiger/dt_pfb_coins.h"
#include "games/dragon_tiger/dt_player.h"
#include "games/dragon_tiger/dt_random.h"
#include "games/dragon_tiger/dt_sound_manager.h"
#include "games/dragon_tiger/dt_ui_manager.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/animator.h"
#include "platform/services.h"
#include "platform/tween/tween.h"
#include "session/overlays.h"
#include "session/state.h"

DT_PlayerManager* DT_PlayerManager::Inst = nullptr;

DT_PlayerManager::~DT_PlayerManager() {
    if (Inst == this) Inst = nullptr;
}

void DT_PlayerManager::Awake() { Inst = this; }

// ---- seats and the player's panel ----------------------------------------------------

void DT_PlayerManager::SET_PLAYER_DATA(const Json& data) {
    Json robots = jv::Arr(data, "join_robots", "DRAGON_TIGER_GAME_INFO").value_or(Json::array());
    const size_t n = std::min(robots.size(), Player_Bot_List.size());
    for (size_t i = 0; i < n; ++i)
        if (Player_Bot_List[i]) Player_Bot_List[i]->SET_PLAYER_DATA(robots[i]);

    auto info = jv::Obj(data, "user_info", "DRAGON_TIGER_GAME_INFO");
    if (!info) return;
    if (Txt_MyUserName) Txt_MyUserName->Txt().text = jv::Str(*info, "user_name", "user_info").value_or("");
    if (Txt_MyUser_Chips)
        if (auto wallet = jv::Money(*info, "wallet", "user_info")) Txt_MyUser_Chips->Txt().text = jv::FormatN2(*wallet);
    dt_seat::LoadPicture(User_Pic, jv::StrOr(*info, "profile_url"), "common/avatar_default.svg");
    const int32_t vip = jv::Member(*info, "vip_level") ? jv::Int(*info, "vip_level", "user_info").value_or(0) : 0;
    if (User_Vip_Ring) User_Vip_Ring->Img().sprite = dt_seat::VipRing(vip);
}

void DT_PlayerManager::REFRESH_PLAYER_DATA(const Json& data) {
    Json users = jv::Arr(data, "user_lists", "DRAGON_TIGER_INIT_GAME").value_or(Json::array());
    const std::string& me = DT_LocalUserId();
    size_t seat = 0;
    for (const Json& u : users) {
        if (seat >= Player_Bot_List.size()) break;
        if (jv::StrOr(u, "_id") == me) continue;
        if (Player_Bot_List[seat]) Player_Bot_List[seat]->SET_PLAYER_DATA(u);
        ++seat;
    }
}

void DT_PlayerManager::SET_WALLET(double total) {
    if (Txt_MyUser_Chips) Txt_MyUser_Chips->Txt().text = jv::FormatN2(total);
}

// ---- bets ---------------------------------------------------------------------------------

tv::Node* DT_PlayerManager::AreaOf(const std::string& side) const {
    if (side == "dragon") return DragonBox;
    if (side == "tie") return TieBox;
    if (side == "tiger") return TigerBox;
    return nullptr;
}

tv::Node* DT_PlayerManager::ChipPointOf(const std::string& side) const {
    if (side == "dragon") return Dragon_Coin_Local_OBJ;
    if (side == "tie") return Tie_Coin_Local_OBJ;
    if (side == "tiger") return Tiger_Coin_Local_OBJ;
    return nullptr;
}

void DT_PlayerManager::PLAYER_CHAAL(const Json& data) {
    const std::string userId = jv::Str(data, "user_id", "DRAGON_TIGER_BET_INFO").value_or("");
    const std::string side = jv::StrOr(data, "side");
    const Json* totalMember = jv::Member(data, "user_total_bet");
    const std::string amountText = totalMember ? jv::Text(*totalMember) : std::string();
    DT_Manager* dm = DT_Manager::Inst;

    if (!userId.empty() && userId == DT_LocalUserId()) {
        ChipFlight(side, amountText, dm ? dm->MyUser_Chal_Pos : nullptr, dm ? dm->My_User_ChalAnim : nullptr, false);
    } else if (DT_Player* seat = dm ? dm->SeatOf(userId) : nullptr) {
        DT_EventSetup::CHAAL(userId);
        // The balance on the label goes down by the bet at once; the
        // server's own figure comes with the next seat fill.
        auto balance = seat->TxtChips ? dt_seat::ParseBalance(seat->TxtChips->Txt().text) : std::nullopt;
        auto bet = jv::ParseDouble(amountText);
        if (balance && bet)
            seat->TxtChips->Txt().text = jv::FormatN2(*balance - *bet);
        else
            tv::log::Line("DRAGON_TIGER_BET_INFO: seat balance of " + userId +
                          " not reduced (balance or bet unreadable)");
        ChipFlight(side, amountText, seat->node, seat->Chaal_Anim, true);
    } else {
        ChipFlight(side, amountText, dm ? dm->Real_User_Chal_Pos : nullptr, dm ? dm->Chaal_Anim : nullptr, false);
    }
    if (DT_UI_Manager::Inst) DT_UI_Manager::Inst->SET_PLAYED_TOTAL_CHIPS(data);
}

void DT_PlayerManager::ChipFlight(const std::string& side, const std::string& amountText, tv::Node* origin,
                                  tv::Node* animator, bool fromSeat) {
    tv::Node* area = AreaOf(side);
    tv::Node* centre = fromSeat ? area : ChipPointOf(side);
    DT_Manager* dm = DT_Manager::Inst;
    if (!area || !centre || !origin || !dm || !dm->PFB_COINS) return;

    const tv::Vec2 target = centre->WorldPosition() +
                            tv::Vec2{DT_Uniform(-1.1f, 1.1f) * kDT_SceneUnit, DT_Uniform(-1.1f, 1.1f) * kDT_SceneUnit};
    tv::Node* token = dm->PFB_COINS(area);
    if (!token) return;
    if (tv::PrefStore().GetInt(prefkey::Sound) == 1 && dm->Coin_Audio_Source && DT_SoundManager::Inst) {
        std::string clip = DT_SoundManager::Inst->EffectClip(6);
        if (!clip.empty()) dm->Coin_Audio_Source->PlayOneShot(clip);
    }
    if (auto* coin = token->GetBehaviour<DT_PFB_COINS>())
        if (std::find(Chips_Sprite_List.begin(), Chips_Sprite_List.end(), amountText) != Chips_Sprite_List.end())
            coin->SetArtwork(amountText);
    token->SetWorldPosition(origin->WorldPosition());
    tv::Tweens().ScaleAtSpeed(token, {1, 1}, 4.5f)->SetEase(tv::Ease::Linear);
    tv::Tweens().MoveWorld(token, target, 1.0f)->SetEase(tv::Ease::OutExpo);
    if (animator) animator->Anim().Play(*animator, "LeftPlayerChaalAnim");
}

// ---- results ---------------------------------------------------------------------------------

void DT_PlayerManager::Play_DiductionAnimation() {
    for (DT_Player* seat : Player_Bot_List)
        if (seat) seat->Update_Win_Loss_Chips();
    Update_Win_Loss_Chips();
}

void DT_PlayerManager::Update_Win_Loss_Chips() {
    dt_seat::ShowResult(TxtPlusMinus, WinCircleANim, WinOrLose_Chips);
    if (!Played_Chips) return;
    Played_Chips = false;
    if (Win_Plus_Minus_Anim) Win_Plus_Minus_Anim->Anim().Play(*Win_Plus_Minus_Anim, "WinPlusMinus_Anim");
}
