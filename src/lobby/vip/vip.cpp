/*
 * Shows the VIP screen, one page per level. Opening it requests the level data; SET_VIP_DATA keeps
 * the answer and draws page 0, and from then on the arrows change Level and redraw from that
 * stored copy without asking the server again. ShowLevel does the drawing for both paths. The
 * bonus buttons only send requests.
 */
#include "lobby/vip/vip.h"

#include <algorithm>

#include "lobby/dashboard/dashboard_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/shop/shop.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/scene/animator.h"
#include "session/socket_event_manager.h"
#include "session/state.h"
#include "ui/labels.h"
#include "ui/popup.h"

VIP* VIP::Inst = nullptr;

namespace {

SocketEventManager* Requests() { return SocketEventManager::Inst; }

std::string VipName(int level) { return "VIP" + std::to_string(level); }

}  // namespace

VIP::~VIP() {
    if (Inst == this) Inst = nullptr;
}

void VIP::Awake() { Inst = this; }

void VIP::OPEN_VIP() {
    // The arrows are set for the first page, which fits because CLOSE_VIP and SET_VIP_DATA both
    // put Level back to 0.
    if (Left_Arraw) Left_Arraw->SetActive(false);
    if (Right_Arraw) Right_Arraw->SetActive(true);
    lobby::Click();
    if (Requests()) lobby::Send(Requests()->VIP_INFO());
    ui::Open(node);
    const int lng = labels::PlayersLanguage();
    for (tv::Node* n : {node, lobby::SceneObject("VIP_INFO_POP")}) labels::SetScreenLabels("VIP", n, lng);
    // Comes after the screen's labels are set, so that the title naming the current level is the
    // one that stays.
    SetTitle(Level);
}

void VIP::CLOSE_VIP() {
    Level = 0;
    lobby::Click();
    ui::Close(node);
}

// "VIP5 Privileges", in the player's language where the label table words it.
void VIP::SetTitle(int L) {
    // For level 5 the "VIP0" inside the wording becomes "VIP5", wherever the translation places
    // it. A wording without "VIP0" is replaced by the English title.
    std::string title = labels::Say("VIP", "Txt_Box_Header", "VIP0 Privileges");
    const size_t at = title.find("VIP0");
    if (at == std::string::npos)
        title = VipName(L) + " Privileges";
    else
        title.replace(at, 4, VipName(L));
    lobby::SetText(Txt_Privelig_Level, title);
}

void VIP::SET_VIP_DATA(const Json& data) {
    VIP_DATA = data;
    // The page shows level 0 again, so the browsing starts there too.
    Level = 0;
    if (Left_Arraw) Left_Arraw->SetActive(false);
    if (Right_Arraw) Right_Arraw->SetActive(true);
    ShowLevel(0);
}

// Draws one page from VIP_DATA. Without level_configs only the title changes and the rest of the
// page stays as it was.
void VIP::ShowLevel(int L) {
    const char* where = "VIP_INFO";
    SetTitle(L);
    auto levels = jv::Arr(VIP_DATA, "level_configs", where);
    if (!levels) return;
    // Looks up a level with a bounds check: an index outside the list is logged and gives null, so
    // callers must test the result.
    auto level = [&](int i) -> const Json* {
        if (i < 0 || static_cast<size_t>(i) >= levels->size()) {
            tv::log::Line(std::string(where) + ": no level_configs entry " + std::to_string(i));
            return nullptr;
        }
        return &(*levels)[static_cast<size_t>(i)];
    };
    const std::string dep = jv::Str(VIP_DATA, "deposit_amount", where).value_or("0");
    // The target to reach is stored with the next level, so page 4 reads entry 5. Past 20 the page
    // uses its own entry, so page 21 reads entry 21.
    const int N = L <= 20 ? L + 1 : L;
    double up = 0;
    // If the entry or its amount is missing, up stays 0 and the bar below reads as full.
    if (const Json* next = level(N)) up = jv::Money(*next, "upgrade_amount", where).value_or(0);
    const std::string upText = DashboardManager::PlainNumber(up);

    if (const Json* cfg = level(L)) {
        lobby::SetText(Txt_DailyBonusComes, jv::Str(*cfg, "daily_bouns", where).value_or(""));
        lobby::SetText(Txt_WeeklyBonusComes, jv::Str(*cfg, "weekly_bonus", where).value_or(""));
        lobby::SetText(Txt_MonthBonusComes, jv::Str(*cfg, "monthly_bonus", where).value_or(""));
        lobby::SetText(Txt_LevelBonusComes, jv::Str(*cfg, "level_bonus", where).value_or(""));
    }
    lobby::SetText(TxtUpgradeLevel, dep + "/" + upText);
    lobby::SetText(TxtUpgradeLevel_Amount, upText);

    if (L <= kTopLevel && GS::Inst) {
        const auto& badges = GS::Inst->VIP_LEVEL_LIST;
        // The top level has no successor, so its own badge and name stand in for the next one.
        const int next = L + 1 > kTopLevel ? L : L + 1;
        lobby::SetSprite(User_VIP_LEVEL, lobby::LevelPicture(badges, L));
        lobby::SetText(TXT_User_VIP_LEVEL, VipName(L));
        lobby::SetSprite(User_VIP_Next_Level, lobby::LevelPicture(badges, next));
        lobby::SetText(TXT_User_VIP_Next_Level, VipName(next));
    }
    if (Vip_GreenFiller) {
        // Deposits of 250 towards 1000 fill a quarter of the bar; 1500 towards 1000 would give 1.5
        // and is clamped to 1. Text that is no number counts as 0.
        const float depositsSoFar = jv::ParseFloat(dep).value_or(0.f);
        // Nothing to reach (a level without a target) reads as full.
        const float fill = up > 0 ? depositsSoFar / static_cast<float>(up) : 1.f;
        Vip_GreenFiller->Img().fillAmount = std::clamp(fill, 0.f, 1.f);
    }
}

// "R" goes forward and any other value goes back. An arrow is not hidden on reaching the last page
// but on the next press there, which leaves Level as it is; a step the other way shows it again.
void VIP::BTN_LEFT_RIGHT_ARROW(const std::string& LR) {
    lobby::Click();
    if (LR == "R") {
        if (Level < kLastBrowsed) {
            if (Left_Arraw) Left_Arraw->SetActive(true);
            if (LeftRightAnimation) LeftRightAnimation->Anim().Play(*LeftRightAnimation, "VIP_BOX_ANIM");
            ++Level;
            SetTitle(Level);
        } else if (Right_Arraw) {
            Right_Arraw->SetActive(false);
        }
    } else {
        if (Level > 0) {
            if (Right_Arraw) Right_Arraw->SetActive(true);
            if (LeftRightAnimation) LeftRightAnimation->Anim().Play(*LeftRightAnimation, "VIP_BOX_ANIM_Back");
            --Level;
            SetTitle(Level);
        } else if (Left_Arraw) {
            Left_Arraw->SetActive(false);
        }
    }
    // Runs after either branch, even when the level did not change, and sets the title again along
    // with the rest of the page.
    ShowLevel(Level);
}

void VIP::BTN_BUY_VIP() {
    lobby::Click();
    // The shop opens over this screen; the VIP screen stays open under it.
    if (Shop::Inst) Shop::Inst->OPEN_SHOP();
}

void VIP::OPEN_VIP_INFO() {
    lobby::Click();
    ui::Open(lobby::SceneObject("VIP_INFO_POP"));
}

void VIP::CLOSE_VIP_INFO() {
    lobby::Click();
    ui::Close(lobby::SceneObject("VIP_INFO_POP"));
}

// Like the monthly and level buttons below, this changes nothing on the screen itself; the
// collected amount is announced by DailyBonus::OPEN_CLAIMED_MSG.
void VIP::Click_Weekly_Bonus() {
    lobby::Click();
    if (Requests()) lobby::Send(Requests()->WEEKLY_BONUS_COLLECT());
}

void VIP::Click_Monthly_Bonus() {
    lobby::Click();
    if (Requests()) lobby::Send(Requests()->MONTHLY_BONUS_COLLECT());
}

void VIP::Click_Level_Bonus() {
    lobby::Click();
    if (Requests()) lobby::Send(Requests()->LEVEL_BONUS_COLLECT());
}
