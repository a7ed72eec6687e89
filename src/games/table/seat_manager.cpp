/*
 * Fills the seats and the player's panel from server data, turns each bet message into a flying
 * chip and shows the results after a payout. PLAYER_CHAAL works out whose bet it is and hands the
 * starting point to ChipFlight, which makes the token with the table's PFB_COINS template. Tokens
 * later call Play_DiductionAnimation from their payout flight, so the result code can run several
 * times per payout and relies on the Played_Chips marks.
 */
#include "games/table/seat_manager.h"

#include <algorithm>

#include "games/common/server.h"
#include "games/common/sound_manager.h"
#include "games/table/chip_token.h"
#include "games/table/seat.h"
#include "games/table/table.h"
#include "games/table/win_ring.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/animator.h"
#include "platform/services.h"
#include "platform/tween/tween.h"
#include "session/state.h"

namespace tablekit {

SeatManager* SeatManager::Inst = nullptr;

SeatManager::SeatManager(SeatManagerPolicy policy) : policy_(std::move(policy)) {}

SeatManager::~SeatManager() {
    // Another manager may have taken over Inst in its Awake; its pointer must survive the end of
    // this one.
    if (Inst == this) Inst = nullptr;
}

void SeatManager::Awake() { Inst = this; }

// The bettor's kind makes no difference here: chips land around the side's own area.
tv::Node* SeatManager::LandingPoint(const std::string& side, bool) const { return AreaOf(side); }

// ---- seats and the player's panel ----------------------------------------------------

void SeatManager::SET_PLAYER_DATA(const Json& data) {
    const std::string where = policy_.events + "_GAME_INFO";
    Json robots = jv::Arr(data, "join_robots", where).value_or(Json::array());
    // Robots beyond the last seat are dropped, and seats beyond the last robot keep what they
    // show: three robots and five seats fill seats 0 to 2.
    const size_t n = std::min(robots.size(), Player_Bot_List.size());
    for (size_t i = 0; i < n; ++i)
        if (Player_Bot_List[i]) Player_Bot_List[i]->SET_PLAYER_DATA(robots[i]);

    auto info = jv::Obj(data, "user_info", where);
    // The robots are already seated by now; without user info only the player's panel stays
    // unchanged.
    if (!info) return;
    if (Txt_MyUserName) Txt_MyUserName->Txt().text = jv::Str(*info, "user_name", "user_info").value_or("");
    // An unreadable wallet keeps the balance already on the label instead of showing zero.
    if (Txt_MyUser_Chips)
        if (auto wallet = jv::Money(*info, "wallet", "user_info")) Txt_MyUser_Chips->Txt().text = jv::FormatN2(*wallet);
    LoadPicture(User_Pic, jv::StrOr(*info, "profile_url"), "common/avatar_default.svg");
    const int32_t vip = jv::Member(*info, "vip_level") ? jv::Int(*info, "vip_level", "user_info").value_or(0) : 0;
    if (User_Vip_Ring) User_Vip_Ring->Img().sprite = VipRing(vip);
}

void SeatManager::REFRESH_PLAYER_DATA(const Json& data) {
    Json users = jv::Arr(data, "user_lists", policy_.events + "_INIT_GAME").value_or(Json::array());
    const std::string& me = gamekit::LocalUserId();
    size_t seat = 0;
    for (const Json& u : users) {
        if (seat >= Player_Bot_List.size()) break;
        // The player has a panel of their own and must not use up a seat: for A, the player, B the
        // seats 0 and 1 get A and B. A null entry in the seat list, by contrast, does use up a
        // user.
        if (jv::StrOr(u, "_id") == me) continue;
        if (Player_Bot_List[seat]) Player_Bot_List[seat]->SET_PLAYER_DATA(u);
        ++seat;
    }
}

void SeatManager::SET_WALLET(double total) {
    // Changes the label only; no balance is stored in this class here.
    if (Txt_MyUser_Chips) Txt_MyUser_Chips->Txt().text = jv::FormatN2(total);
}

// ---- bets ---------------------------------------------------------------------------------

void SeatManager::PLAYER_CHAAL(const jv::Ref& data) {
    const std::string where = policy_.events + "_BET_INFO";
    const std::string userId = jv::Str(data, "user_id", where).value_or("");
    const std::string side = jv::StrOr(data, "side");
    const jv::Ref totalMember = jv::Member(data, "user_total_bet");
    const std::string amountText = totalMember.type() != jv::Ref::Type::Absent ? totalMember.Text() : std::string();
    Table* table = Table::Inst;

    // The player's own bet is tested first, then a seated user's, and whatever remains flies from
    // the shared position for other users. The empty test keeps a message without a user id from
    // matching an unset local id.
    if (!userId.empty() && userId == gamekit::LocalUserId()) {
        ChipFlight(side, amountText, table ? table->MyUser_Chal_Pos : nullptr,
                   table ? table->My_User_ChalAnim : nullptr, false, true);
    } else if (Seat* seat = table ? table->SeatOf(userId) : nullptr) {
        // Raised before the chip flies, so that the seat holding this user has set Chal_Player
        // through Seat::CHAAL.
        if (policy_.hub && policy_.hub->chaal) policy_.hub->chaal->Invoke(userId);
        // The balance on the label goes down by the bet at once; the
        // server's own figure comes with the next seat fill.
        auto balance = seat->TxtChips ? ParseBalance(seat->TxtChips->Txt().text) : std::nullopt;
        // Both numbers must be readable for the label to change: "1,000.00" less a bet of 50
        // becomes "950.00". The seat's MyCoins keeps the server's last figure.
        auto bet = jv::ParseDouble(amountText);
        if (balance && bet)
            seat->TxtChips->Txt().text = jv::FormatN2(*balance - *bet);
        else
            tv::log::Line(where + ": seat balance of " + userId + " not reduced (balance or bet unreadable)");
        ChipFlight(side, amountText, seat->node, seat->Chaal_Anim, true, false);
    } else {
        ChipFlight(side, amountText, table ? table->Real_User_Chal_Pos : nullptr, table ? table->Chaal_Anim : nullptr,
                   false, false);
    }
    // Runs for every bet, even when ChipFlight gave up because a node was missing.
    ShowTotals(data);
}

void SeatManager::ChipFlight(const std::string& side, const std::string& amountText, tv::Node* origin,
                             tv::Node* animator, bool fromSeat, bool mine) {
    tv::Node* area = AreaOf(side);
    tv::Node* centre = LandingPoint(side, fromSeat);
    Table* table = Table::Inst;
    // Checked before the template is called, so a bet that can't fly leaves no stray token on the
    // table.
    if (!area || !centre || !origin || !table || !table->PFB_COINS) return;

    const float s = policy_.scatter;
    const float u = policy_.unit;
    // The offset and the scatter are given in scene units and scaled here. With a scatter of 0.5
    // and a unit of 40 a chip lands up to 20 away from the centre on each axis, so that chips
    // don't pile up on one point.
    const tv::Vec2 target =
        centre->WorldPosition() + policy_.landingOffset * u + tv::Vec2{Uniform(-s, s) * u, Uniform(-s, s) * u};
    tv::Node* token = table->PFB_COINS(area);
    if (!token) return;
    if (tv::PrefStore().GetInt(prefkey::Sound) == 1 && table->Coin_Audio_Source && gamekit::SoundManager::Inst) {
        std::string clip = gamekit::SoundManager::Inst->EffectClip(policy_.chipPlaced);
        if (!clip.empty()) table->Coin_Audio_Source->PlayOneShot(clip);
    }
    auto* coin = token->GetBehaviour<ChipToken>();
    // Only amounts in the list have artwork of their own; for any other the token keeps the
    // template's plain chip.
    if (coin && std::find(Chips_Sprite_List.begin(), Chips_Sprite_List.end(), amountText) != Chips_Sprite_List.end())
        coin->SetArtwork(amountText);
    // The token is created inside the betting area, so it has to be put at the bettor before the
    // move starts, or it would fly from the wrong place.
    token->SetWorldPosition(origin->WorldPosition());
    // The player's own chips are never hidden, and a negative delay turns hiding off for the
    // others too. A token hidden here shows again at the payout if its policy sets showOnGather.
    if (coin && !mine && policy_.hideOthersAfter >= 0)
        coin->Invoke("Hide", policy_.hideOthersAfter, [coin] { coin->node->Hide(); });
    tv::Tweens().ScaleAtSpeed(token, {1, 1}, 4.5f)->SetEase(tv::Ease::Linear);
    tv::Tweens().MoveWorld(token, target, policy_.flightSeconds)->SetEase(tv::Ease::OutExpo);
    if (animator) animator->Anim().Play(*animator, "LeftPlayerChaalAnim");
}

// ---- results ---------------------------------------------------------------------------------

void SeatManager::Play_DiductionAnimation() {
    // Seats with no new result are called as well; what keeps their balance from changing is the
    // cleared mark, not this loop.
    for (Seat* seat : Player_Bot_List)
        if (seat) seat->Update_Win_Loss_Chips();
    Update_Win_Loss_Chips();
}

void SeatManager::Update_Win_Loss_Chips() {
    ShowResult(TxtPlusMinus, WinCircleANim, WinOrLose_Chips);
    if (!Played_Chips) return;
    // With localKeepsMark the mark stays set, so the animation below starts again on each later
    // call. Unlike a seat's, the player's balance is not touched here; its label is written by
    // SET_WALLET and SET_PLAYER_DATA.
    if (!policy_.localKeepsMark) Played_Chips = false;
    if (Win_Plus_Minus_Anim) Win_Plus_Minus_Anim->Anim().Play(*Win_Plus_Minus_Anim, "WinPlusMinus_Anim");
}

}  // namespace tablekit
