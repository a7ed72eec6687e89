#include "games/dragon_tiger/dt_player.h"

#include <charconv>
#include <cmath>

#include "games/dragon_tiger/dt_circle_anim.h"
#include "games/dragon_tiger/dt_event_setup.h"
#include "games/dragon_tiger/dt_player_manager.h"
#include "platform/http/http.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/scene/animator.h"
#include "platform/services.h"
#include "session/overlays.h"
#include "session/state.h"

namespace dt_seat {

std::optional<std::string> PlayerId(const Json& player, const char* where) {
    const Json* id = jv::Member(player, "_id");
    if (!id || !(id->is_string() || id->is_number())) {
        tv::log::Line(std::string(where) + ": player without a usable \"_id\"");
        return std::nullopt;
    }
    std::string text = jv::Text(*id);
    if (text.empty()) return std::nullopt;
    return text;
}

std::string VipRing(int32_t level) {
    if (!GS::Inst || GS::Inst->VIP_RING_LIST.empty()) return {};
    const auto& rings = GS::Inst->VIP_RING_LIST;
    if (level < 0 || level >= static_cast<int32_t>(rings.size())) {
        tv::log::Line("DT: no VIP ring for level " + std::to_string(level));
        level = 0;
    }
    return rings[static_cast<size_t>(level)];
}

std::optional<double> ParseBalance(const std::string& label) {
    if (label.empty() || label == " ") return std::nullopt;
    std::string plain;
    for (char c : label)
        if (c != ',') plain += c;
    return jv::ParseDouble(plain);
}

std::string Amount(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : std::to_string(v);
}

void ShowResult(tv::Node* label, DT_Circle_Anim* ring, double amount) {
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
    if (img.ownsTexture && img.texture) tv::ReleaseTexture(img.texture);
    img.texture = 0;
    img.ownsTexture = false;
    img.shape = tv::Shape::Sprite;
    img.sprite = fallback;
    if (!url.empty()) loader->LoadIMG(url, false, false);
}

}  // namespace dt_seat

void DT_Player::OnEnable() {
    chaal_ = DT_EventSetup::_DT_CHAAL.Subscribe([this](const std::string& id) { CHAAL(id); });
    leave_ = DT_EventSetup::_DT_LEAVE.Subscribe([this](const std::string& id) { LEAVE(id); });
}

void DT_Player::OnDisable() {
    chaal_.Reset();
    leave_.Reset();
}

void DT_Player::SET_PLAYER_DATA(const Json& player) {
    auto id = dt_seat::PlayerId(player, "DT_Player");
    if (!id) return;  // nobody to seat
    ID = *id;
    if (Txt_UserName) Txt_UserName->Txt().text = jv::Str(player, "user_name", "DT_Player").value_or("");
    MyCoins = jv::Money(player, "wallet", "DT_Player").value_or(0);
    if (TxtChips) TxtChips->Txt().text = jv::FormatN2(MyCoins);
    Is_Bot = jv::BoolOr(player, "is_robot", false);
    dt_seat::LoadPicture(User_PIC, jv::StrOr(player, "profile_url"), "common/avatar_default.svg");
    if (Vip_Ring) Vip_Ring->Img().sprite = dt_seat::VipRing(jv::IntOr(player, "vip_level", 0));
    _Status = Status::Play;
}

void DT_Player::LEAVE(const std::string& userId) {
    if (userId.empty() || ID != userId) return;
    _Status = Status::Null;
    if (Txt_UserName) Txt_UserName->Txt().text.clear();
    if (TxtChips) TxtChips->Txt().text.clear();
    ID.clear();
    dt_seat::LoadPicture(User_PIC, "", EmptySeat_Sprite);
    if (Vip_Ring) Vip_Ring->Img().sprite = dt_seat::VipRing(0);
    MyCoins = 0;
    Is_Bot = false;
    if (WinCircleANim) WinCircleANim->Stop_Loader();
}

void DT_Player::CHAAL(const std::string& userId) {
    if (userId.empty() || ID != userId) return;
    if (DT_PlayerManager::Inst) DT_PlayerManager::Inst->Chal_Player = this;
}

void DT_Player::Update_Win_Loss_Chips() {
    dt_seat::ShowResult(TxtPlusMinus, WinCircleANim, WinOrLose_Chips);
    if (!Played_Chips) return;
    Played_Chips = false;
    if (WinOrLose_Chips > 0 && TxtChips) {
        if (auto balance = dt_seat::ParseBalance(TxtChips->Txt().text))
            TxtChips->Txt().text = dt_seat::Amount(*balance + WinOrLose_Chips);
        else if (!TxtChips->Txt().text.empty() && TxtChips->Txt().text != " ")
            tv::log::Line("DT: seat balance \"" + TxtChips->Txt().text + "\" is not a number");
    }
    if (Win_Plus_Minus_Anim) Win_Plus_Minus_Anim->Anim().Play(*Win_Plus_Minus_Anim, "WinPlusMinus_Anim");
}
