/*
 * Keeps one seat in step with the server's player data and the hub's bet and leave events, and
 * holds the helpers for ids, rings, balances and pictures that other table classes use too. The ID
 * decides what a seat reacts to: SET_PLAYER_DATA sets it, LEAVE clears it, and both event handlers
 * compare against it. Results are written to WinOrLose_Chips and Played_Chips from outside and
 * shown by Update_Win_Loss_Chips.
 */
#include "games/table/seat.h"

#include <charconv>

#include "games/table/seat_manager.h"
#include "games/table/win_ring.h"
#include "platform/http/http.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/scene/animator.h"
#include "platform/services.h"
#include "session/overlays.h"
#include "session/state.h"

namespace tablekit {

std::optional<std::string> PlayerId(const Json& player, std::string_view where) {
    const Json* id = jv::Member(player, "_id");
    if (!id || !(id->is_string() || id->is_number())) {
        tv::log::Line(std::string(where) + ": player without a usable \"_id\"");
        return std::nullopt;
    }
    // A numeric id is turned into text so that it can be compared with the string ids the hub
    // events carry.
    std::string text = jv::Text(*id);
    if (text.empty()) return std::nullopt;
    return text;
}

std::string VipRing(int32_t level) {
    if (!GS::Inst || GS::Inst->VIP_RING_LIST.empty()) return {};
    const auto& rings = GS::Inst->VIP_RING_LIST;
    // With five rings, level 7 is logged and shown as entry 0; the empty list was ruled out above,
    // so entry 0 exists.
    if (level < 0 || level >= static_cast<int32_t>(rings.size())) {
        tv::log::Line("table: no VIP ring for level " + std::to_string(level));
        level = 0;
    }
    return rings[static_cast<size_t>(level)];
}

std::optional<double> ParseBalance(const std::string& label) {
    if (label.empty() || label == " ") return std::nullopt;
    std::string plain;
    // Undoes the grouping of the "n2" labels: "1,234.50" is parsed as 1234.50.
    for (char c : label)
        if (c != ',') plain += c;
    return jv::ParseDouble(plain);
}

std::string Amount(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::to_string(v);
}

void ShowResult(tv::Node* label, WinRing* ring, double amount) {
    // Zero is not a loss: it takes the path below and shows "+0" in green with the ring. For -50
    // the sign is written by hand and the amount negated, giving "-50".
    if (amount < 0) {
        if (label) {
            label->Txt().color = tv::Color{1, 0, 0, 1};
            label->Txt().text = "-" + Amount(-amount);
        }
        return;
    }
    if (ring) ring->Show();
    if (label) {
        label->Txt().color = tv::Color{0, 1, 0, 1};
        label->Txt().text = "+" + Amount(amount);
    }
}

void LoadPicture(IMGLoader* loader, const std::string& url, const std::string& fallback) {
    if (!loader) return;
    // A download still on its way for the previous occupant must not land.
    tv::HttpClient().CancelOwner(loader);
    tv::Image& img = loader->node->Img();
    // Only a texture the image owns may be released. Clearing the handle and the flag afterwards
    // keeps the next call from releasing it a second time.
    if (img.ownsTexture && img.texture) tv::ReleaseTexture(img.texture);
    img.texture = 0;
    img.ownsTexture = false;
    img.shape = tv::Shape::Sprite;
    img.sprite = fallback;
    // With no url the fallback simply stays, which is how LEAVE brings up the empty seat's
    // picture.
    if (!url.empty()) loader->LoadIMG(url, false, false);
}

Seat::Seat(SeatPolicy policy) : policy_(std::move(policy)) {}

void Seat::OnEnable() {
    if (!policy_.hub) return;
    if (policy_.hub->chaal) chaal_ = policy_.hub->chaal->Subscribe([this](const std::string& id) { CHAAL(id); });
    if (policy_.hub->leave) leave_ = policy_.hub->leave->Subscribe([this](const std::string& id) { LEAVE(id); });
}

void Seat::OnDisable() {
    chaal_.Reset();
    leave_.Reset();
}

void Seat::SET_PLAYER_DATA(const Json& player) {
    const std::string& where = policy_.name;
    auto id = PlayerId(player, where);
    // Checked before any field is written, so a player without a usable id leaves the seat exactly
    // as it was.
    if (!id) return;  // nobody to seat
    ID = *id;
    if (Txt_UserName) Txt_UserName->Txt().text = jv::Str(player, "user_name", where).value_or("");
    MyCoins = jv::Money(player, "wallet", where).value_or(0);
    if (TxtChips) TxtChips->Txt().text = jv::FormatN2(MyCoins);
    Is_Bot = jv::BoolOr(player, "is_robot", false);
    LoadPicture(User_PIC, jv::StrOr(player, "profile_url"), "common/avatar_default.svg");
    if (Vip_Ring) Vip_Ring->Img().sprite = VipRing(jv::IntOr(player, "vip_level", 0));
    _Status = Status::Play;
}

void Seat::LEAVE(const std::string& userId) {
    // An empty seat has an empty ID, so without the first test an empty user id would match every
    // free seat.
    if (userId.empty() || ID != userId) return;
    _Status = Status::Null;
    if (Txt_UserName) Txt_UserName->Txt().text.clear();
    if (TxtChips) TxtChips->Txt().text.clear();
    ID.clear();
    LoadPicture(User_PIC, "", EmptySeat_Sprite);
    if (Vip_Ring) Vip_Ring->Img().sprite = VipRing(0);
    MyCoins = 0;
    Is_Bot = false;
    if (WinCircleANim) WinCircleANim->Stop_Loader();
}

void Seat::CHAAL(const std::string& userId) {
    if (userId.empty() || ID != userId) return;
    // Only records the latest bettor; the chip and the balance label are handled in
    // SeatManager::PLAYER_CHAAL.
    if (SeatManager::Inst) SeatManager::Inst->Chal_Player = this;
}

// May be called once per paying token. The label and ring are refreshed on every call, while the
// balance and the animation depend on the mark, which is cleared first so that they happen once
// per result.
void Seat::Update_Win_Loss_Chips() {
    ShowResult(TxtPlusMinus, WinCircleANim, WinOrLose_Chips);
    if (!Played_Chips) return;
    Played_Chips = false;
    // A loss leaves the balance alone, since PLAYER_CHAAL took the bet off the label when it was
    // placed. A win of 250 on "1,000.00" gives "1250"; a label that can't be read is kept and
    // logged unless it is blank.
    if (WinOrLose_Chips > 0 && TxtChips) {
        if (auto balance = ParseBalance(TxtChips->Txt().text))
            TxtChips->Txt().text = Amount(*balance + WinOrLose_Chips);
        else if (!TxtChips->Txt().text.empty() && TxtChips->Txt().text != " ")
            tv::log::Line(policy_.name + ": seat balance \"" + TxtChips->Txt().text + "\" is not a number");
    }
    if (Win_Plus_Minus_Anim) Win_Plus_Minus_Anim->Anim().Play(*Win_Plus_Minus_Anim, "WinPlusMinus_Anim");
}

}  // namespace tablekit
