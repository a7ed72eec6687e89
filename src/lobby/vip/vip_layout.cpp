// The VIP screen: the two level badges with the deposit progress between
// them and the recharge button, the privileges of the browsed level with its
// collect buttons between two arrows, and the VIP rules pop-up. The daily
// bonus calendar of seven day tiles and the claimed pop-up.
#include <string>

#include "lobby/lobby_screen.h"
#include "lobby/vip/daily_bonus.h"
#include "lobby/vip/vip.h"
#include "lobby/vip/vip_module.h"
#include "platform/scene/animator.h"
#include "platform/tween/tween.h"
#include "session/state.h"
#include "ui/kit.h"

using tv::Node;

namespace {

// Takes the picture from the loaded level list when GS exists. Otherwise it builds a path from the
// number, so Badge(1) gives "vip/level_1.svg" and the screen can be laid out before any session
// state is there.
std::string Badge(int level) {
    return GS::Inst ? lobby::LevelPicture(GS::Inst->VIP_LEVEL_LIST, level)
                    : "vip/level_" + std::to_string(level) + ".svg";
}

// The label table's name of a collect button's caption: "Click_Weekly_Bonus"
// -> "Txt_Collect_Weekly".
std::string CollectCaption(std::string button) {
    // Each end is cut only if present. "Click_Weekly_Bonus" loses its first 6 characters, then the
    // 6 of "_Bonus", which leaves "Weekly"; a name with neither end is appended whole.
    const std::string head = "Click_", tail = "_Bonus";
    if (button.rfind(head, 0) == 0) button.erase(0, head.size());
    // The size test comes first because size() is unsigned: on a shorter string the subtraction
    // would wrap to a huge position and compare would throw. Being strict, it also leaves a bare
    // "_Bonus" uncut.
    if (button.size() > tail.size() && button.compare(button.size() - tail.size(), tail.size(), tail) == 0)
        button.erase(button.size() - tail.size());
    return "Txt_Collect_" + button;
}

// A row of the privileges: icon, what it is, the amount, and its collect
// button when it has one.
Node* PrivilegeRow(Node* box, float y, const char* name, const char* icon, const char* whatName, const char* what,
                   Node** amount, const char* collect, std::function<void()> onCollect) {
    // The amount label goes back to the caller through amount, which is written without a check
    // and so must not be null. onCollect is used only when collect names a button.
    Node* row = ui::Panel(box, name, {0, y}, {620, 56}, ui::kCard);
    ui::Picture(row, "Icon", {-270, 0}, {42, 42}, icon);
    ui::Label(row, whatName, {-140, 0}, {200, 32}, what, ui::kTextBody, ui::kCream, true, tv::HAlign::Left);
    // The amount starts empty and is filled from the server's data later. The label's name is
    // built from the row's: "DailyBonusComes" gives "Txt_DailyBonusComes", the same as the VIP
    // field that points to it.
    Node* plate = ui::Panel(row, "AmountPlate", {60, 0}, {160, 40}, ui::kAmountPlate);
    ui::Picture(plate, "Coin", {-58, 0}, {30, 30}, "common/coin.svg");
    *amount = ui::Label(plate, std::string("Txt_") + name, {12, 0}, {110, 32}, "", ui::kTextBody, ui::kGold, true);
    // A null collect, as the daily row passes, means the bonus is not collected here: the row gets
    // an Open button that leads to the daily calendar instead.
    if (collect)
        ui::PlateButton(row, collect, {220, 0}, {140, 44}, ui::kPlayPlate,
                        ui::Caption("Collect").Name(CollectCaption(collect)).Size(ui::kTextCaption),
                        std::move(onCollect));
    else
        ui::PlateButton(row, "OPEN_DAILY_BONUS_VIP", {220, 0}, {140, 44}, ui::kPillButton,
                        ui::Caption("Open").Name("Txt_Open_BTN").Size(ui::kTextCaption), [] {
                            // Inst is looked up at the click, not when the row is built, since the
                            // calendar belongs to a separate screen. With no DailyBonus alive the
                            // click does nothing.
                            if (DailyBonus::Inst) DailyBonus::Inst->OPEN_DAILY_BONUS();
                        });
    return row;
}

// Hangs the rules pop-up on the screen's root, beside the VIP pop-up and not inside its panel. It
// has no behaviour of its own, so v must exist already: its close button calls v.
void BuildVipInfo(Node& root, VIP* v) {
    ui::Popup pop = ui::BuildPopup(&root, "VIP_INFO_POP",
                                   ui::PopupSpec({700, 480}).WithClose("CLOSE_VIP_INFO", [v] { v->CLOSE_VIP_INFO(); }));
    ui::Title(pop.panel, {0, -190}, {480, 50}, "VIP RULES", ui::kTextTitle, "TxtRulesHeader");
    // The levels and pay-out rules are plain text here, not derived from VIP::kTopLevel, so a
    // change of the top level has to be made in both places.
    ui::Message(pop.panel, "Txt_Info", {0, 14}, {600, 320},
                "Your VIP level rises with your deposits: every level from VIP1 to VIP21 needs a total of deposits, "
                "shown on the bar.\n\nEach level pays a daily bonus (in the daily calendar), a weekly bonus once a "
                "week, a monthly bonus once a month and a level bonus once when you reach it. All bonuses go to your "
                "bonus chips.",
                ui::kTextBody);
}

// Attaches the VIP behaviour to the pop-up first, then builds the nodes and stores them in its
// fields. The click handlers keep v as a raw pointer, so the behaviour has to live as long as the
// buttons do.
void BuildVip(Node& root) {
    ui::Popup pop =
        ui::BuildPopup(&root, "VIP", ui::PopupSpec({1120, 650}).At({0, 8}).Drawn({ui::kVelvet, 30, 5, ui::kGold}));
    auto* v = pop.root->AddBehaviour<VIP>();
    Node* panel = pop.panel;
    ui::CloseButton(panel, "CLOSE_VIP", {520, -285}, [v] { v->CLOSE_VIP(); });
    ui::TitleBand(panel, "TitleBand", {0, -300}, {420, 58}, "VIP CLUB", ui::kTextHeading, "TxtHeader");
    Node* info = ui::PlateButton(panel, "OPEN_VIP_INFO", {-510, -285}, {56, 56}, ui::kGoldDisc,
                                 ui::Caption("?").Size(ui::kTextHeading), [v] { v->OPEN_VIP_INFO(); });
    (void)info;

    // Progress: this level's badge, the bar, the next level's badge.
    Node* top = tv::MakeNode(panel, "Progress", {0, -170}, {1000, 170});
    // Levels 0 and 1, here and in the labels below, are only a starting look until VIP_INFO brings
    // the player's own level.
    v->User_VIP_LEVEL = ui::Picture(top, "User_VIP_LEVEL", {-400, -16}, {170, 68}, Badge(0), true);
    v->TXT_User_VIP_LEVEL =
        ui::Label(top, "TXT_User_VIP_LEVEL", {-400, 36}, {140, 30}, "VIP0", ui::kTextLabel, ui::kGold, true);
    v->User_VIP_Next_Level = ui::Picture(top, "User_VIP_Next_Level", {400, -16}, {170, 68}, Badge(1), true);
    v->TXT_User_VIP_Next_Level =
        ui::Label(top, "TXT_User_VIP_Next_Level", {400, 36}, {140, 30}, "VIP1", ui::kTextLabel, ui::kGold, true);
    ui::Label(top, "Txt_Deposit_L", {0, -56}, {560, 30}, "Deposits towards the next level", ui::kTextBody,
              ui::kLilacText);
    Node* track = ui::Panel(top, "Track", {0, -14}, {580, 40}, {ui::kVelvetWell, ui::kPill, 2, ui::kGoldDeep});
    // The filler is 566 by 28 in a track of 580 by 40, which leaves a rim of 7 at the sides and 6
    // above and below. Resize the two together.
    v->Vip_GreenFiller = ui::FillBar(track, "Vip_GreenFiller", {0, 0}, {566, 28}, ui::kGreenGlow);
    // Added after the filler so that the figures lie over the bar and not under it.
    v->TxtUpgradeLevel = ui::Label(track, "TxtUpgradeLevel", {0, 0}, {540, 30}, "0/0", ui::kTextBody, ui::kWhite, true);
    ui::Label(top, "Txt_Recharg", {-130, 40}, {300, 28}, "you can recharge it with", ui::kTextSmall, ui::kCream, false,
              tv::HAlign::Right);
    v->TxtUpgradeLevel_Amount = ui::Label(top, "TxtUpgradeLevel_Amount", {100, 40}, {140, 28}, "", ui::kTextBody,
                                          ui::kGold, true, tv::HAlign::Left);
    ui::SpriteButton(top, "BTN_BUY_VIP", {250, 40}, {150, 48}, ui::kGoldButton,
                     ui::Caption("Recharge").Name("Txt_Recharge_BTN").Size(ui::kTextCaption),
                     [v] { v->BTN_BUY_VIP(); });

    // The privileges of the browsed level.
    Node* box = ui::Panel(panel, "VIP_BOX", {0, 120}, {680, 360}, {ui::kSmokeDeep, 24, 2, ui::kGoldDeep});
    // The box itself is the animated node, so its heading and rows slide as one. The arrows are
    // children of the panel and stay in place.
    v->LeftRightAnimation = box;
    Node* head = ui::Panel(box, "Head", {0, -148}, {660, 48}, ui::kGoldBand);
    v->Txt_Privelig_Level =
        ui::Label(head, "Txt_Privelig_Level", {0, 0}, {600, 40}, "VIP0 Privileges", ui::kTextLabel, ui::kInk, true);
    v->Txt_Privelig_Level->Txt().shadow = ui::kGlint;
    // The rows stand 64 apart (-78, -14, 50, 114) and are 56 high, which leaves gaps of 8. The
    // last one ends at 142, inside the box's half height of 180.
    PrivilegeRow(box, -78, "DailyBonusComes", "engage/daily.svg", "Txt_Daily_L", "Daily bonus", &v->Txt_DailyBonusComes,
                 nullptr, {});
    PrivilegeRow(box, -14, "WeeklyBonusComes", "lobby/bonus.svg", "Txt_Weekly_L", "Weekly bonus",
                 &v->Txt_WeeklyBonusComes, "Click_Weekly_Bonus", [v] { v->Click_Weekly_Bonus(); });
    PrivilegeRow(box, 50, "MonthBonusComes", "engage/gift.svg", "Txt_Monthly_L", "Monthly bonus",
                 &v->Txt_MonthBonusComes, "Click_Monthly_Bonus", [v] { v->Click_Monthly_Bonus(); });
    PrivilegeRow(box, 114, "LevelBonusComes", "lobby/vip.svg", "Txt_Level_L", "Level bonus", &v->Txt_LevelBonusComes,
                 "Click_Level_Bonus", [v] { v->Click_Level_Bonus(); });
    // The page slides in from the side it was browsed to.
    auto slide = [](float from) {
        // from is captured by value because the returned function runs long after slide has ended.
        // It puts the box off centre and faint, then brings it back to x 0, the box's resting
        // place, keeping its y. A box laid out at another x would end up shifted.
        return [from](Node& n) {
            n.position.x = from;
            n.alpha = 0.3f;
            tv::Tweens().Move(&n, {0, n.position.y}, 0.25f)->SetEase(tv::Ease::OutQuad);
            tv::Tweens().FadeGroup(&n, 1.f, 0.25f);
        };
    };
    // The state names are the strings by which the animations are played, so they must stay as
    // they are. "VIP_BOX_ANIM" starts 60 to the right of the resting place, "VIP_BOX_ANIM_Back" 60
    // to the left.
    box->Anim().states["VIP_BOX_ANIM"] = slide(60);
    box->Anim().states["VIP_BOX_ANIM_Back"] = slide(-60);

    v->Left_Arraw = ui::Picture(panel, "BTN_LEFT_RIGHT_ARROW_L", {-410, 120}, {64, 86}, "engage/arrow_right.svg");
    // Both arrows use the one right-pointing picture; half a turn makes this one point left.
    v->Left_Arraw->rotation = 180;
    // The two arrows share one handler and differ only in the letter they pass.
    ui::OnClick(v->Left_Arraw, [v] { v->BTN_LEFT_RIGHT_ARROW("L"); });
    v->Right_Arraw = ui::Picture(panel, "BTN_LEFT_RIGHT_ARROW_R", {410, 120}, {64, 86}, "engage/arrow_right.svg");
    ui::OnClick(v->Right_Arraw, [v] { v->BTN_LEFT_RIGHT_ARROW("R"); });
    // Browsing starts at level 0, which has no page before it.
    v->Left_Arraw->SetActive(false);

    BuildVipInfo(root, v);
}

// ---- daily bonus -----------------------------------------------------------------

void BuildClaimed(Node& root, DailyBonus* d) {
    // Attached to the root, not to the calendar's panel, because it also answers the collect
    // buttons of the VIP screen and must be able to show without the calendar. The amount stays
    // empty until an answer fills it.
    ui::Popup pop = ui::BuildPopup(&root, "BONUS_CLAIM_POP", ui::PopupSpec({560, 400}));
    ui::Picture(pop.panel, "Gift", {0, -100}, {150, 150}, "engage/gift.svg");
    ui::Title(pop.panel, {0, -6}, {460, 48}, "BONUS COLLECTED", ui::kTextTitle, "TxtClaimedHeader");
    Node* plate = ui::Panel(pop.panel, "AmountPlate", {0, 62}, {300, 70}, ui::kAmountPlate);
    ui::Picture(plate, "Coin", {-112, 0}, {50, 50}, "common/coin.svg");
    d->TxtClaimed_Amount =
        ui::Label(plate, "TxtClaimed_Amount", {20, 0}, {210, 56}, "", ui::kTextTitle, ui::kGold, true);
    ui::SpriteButton(pop.panel, "CLOSE_CLAIMED_MSG", {0, 148}, {200, 64}, ui::kGoldButton,
                     ui::Caption("OK").Name("Txt_OK_BTN"), [d] { d->CLOSE_CLAIMED_MSG(); });
}

void BuildDaily(Node& root) {
    ui::Popup pop =
        ui::BuildPopup(&root, "DailyBonus", ui::PopupSpec({1080, 480}).Drawn({ui::kVelvet, 30, 5, ui::kGold}));
    auto* d = pop.root->AddBehaviour<DailyBonus>();
    Node* panel = pop.panel;
    ui::CloseButton(panel, "CLOSE_DAILY_BONUS", {490, -200}, [d] { d->CLOSE_DAILY_BONUS(); });
    ui::TitleBand(panel, "TitleBand", {0, -216}, {420, 58}, "DAILY BONUS", ui::kTextHeading, "TxtHeader");
    ui::Label(panel, "Txt_Msg", {0, -150}, {900, 30}, "Come back every day: the bonus grows day by day.", ui::kTextBody,
              ui::kLilacText);
    // Both pictures have to be set before the loop, which reads them for the tiles' first look.
    // They stay on the behaviour as the tile backgrounds.
    d->DailyBonus_PFB_BG_Green = "engage/daily_green.svg";
    d->DailyBonus_PFB_BG_Gold = "engage/daily_gold.svg";
    for (int day = 1; day <= 7; ++day) {
        // Tiles are 146 apart and 132 wide, so 14 lies between them. Day 1 is at -438, day 4 at 0
        // and day 7 at 438, which centres the row. Day 1 starts green and the rest gold.
        Node* t = ui::Picture(panel, "PFB_DailyBonus_" + std::to_string(day), {-438.f + 146.f * (day - 1), 30},
                              {132, 172}, day == 1 ? d->DailyBonus_PFB_BG_Green : d->DailyBonus_PFB_BG_Gold);
        ui::Label(t, "TxtDay", {0, -62}, {120, 30}, "Day " + std::to_string(day), ui::kTextLabel, ui::kWhite, true);
        Node* amount = ui::Label(t, "TxtBonus", {0, 58}, {120, 30}, "", ui::kTextLabel, ui::kGoldPale, true);
        Node* checked = ui::Picture(t, "IMG_Checked", {36, 20}, {54, 54}, "engage/check.svg");
        // The check mark lies on top of the tile, so it must let clicks through to the tile's own
        // handler.
        checked->blocksRaycasts = false;
        auto* tile = t->AddBehaviour<PFB_DailyBonus>();
        // MyDay counts from 1 while the list counts from 0: the tile of day 3 is
        // PFB_Bonus_list[2]. The loop pushes the tiles in day order, which keeps that relation.
        tile->MyDay = day;
        tile->TxtBonus = amount;
        // Every tile calls the same handler and passes no day, so the handler cannot tell from the
        // call which tile was clicked.
        ui::OnClick(t, [d] { d->Btn_Claimed_Bonus(); });
        d->PFB_Bonus_list.push_back(tile);
    }
    BuildClaimed(root, d);
}

}  // namespace

namespace lobby {

// Gives the screen's name, the function that builds it and the server events it answers. The event
// names are matched as strings and must equal the server's.
modules::Screen VipModule() { return {"VIP", BuildVip, {{"VIP_INFO", modules::Call(&VIP::SET_VIP_DATA)}}}; }

// All four collect answers open the same claimed pop-up. A weekly, monthly or level bonus
// collected on the VIP screen is therefore confirmed by DailyBonus.
modules::Screen DailyBonusModule() {
    return {"DailyBonus",
            BuildDaily,
            {{"DAILY_BONUS_INFO", modules::Call(&DailyBonus::SET_DAILY_BONUS_DATA)},
             {"DAILY_BONUS_COLLECT", modules::Call(&DailyBonus::OPEN_CLAIMED_MSG)},
             {"WEEKLY_BONUS_COLLECT", modules::Call(&DailyBonus::OPEN_CLAIMED_MSG)},
             {"MONTHLY_BONUS_COLLECT", modules::Call(&DailyBonus::OPEN_CLAIMED_MSG)},
             {"LEVEL_BONUS_COLLECT", modules::Call(&DailyBonus::OPEN_CLAIMED_MSG)}}};
}

}  // namespace lobby
