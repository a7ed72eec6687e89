/*
 * Builds the nodes of a table scene and stores pointers to them in the table, seat manager, seat
 * and online list objects that drive them later. Small helpers make pictures, masks, rings and
 * result pills, and the larger builders combine them with fixed positions and a look record.
 * Animations are registered as named states on the nodes and run only when something plays that
 * state. The table and manager objects must exist before the builders run, because their fields
 * are filled in directly.
 */
#include "games/table/table_layout.h"

#include <cmath>

#include "games/table/win_ring.h"
#include "platform/scene/animator.h"
#include "platform/tween/tween.h"
#include "session/overlays.h"
#include "ui/kit.h"

using tv::Color;
using tv::Node;
using tv::Vec2;

namespace tablekit {

namespace {

// Pictures made here ignore raycasts, so a click on one goes through to whatever button lies under
// it.
Node* Pic(AssetOf asset, Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& picture) {
    Node* n = ui::Picture(parent, name, pos, size, asset(picture));
    n->blocksRaycasts = false;
    return n;
}

// A server picture with its mask, in a loader.
Node* ServerPicture(AssetOf asset, Node* parent, const std::string& name, Vec2 pos, float side, Color behind,
                    IMGLoader*& loader) {
    Node* pic = Pic(asset, parent, name, pos, {side, side}, "common/avatar_default.svg");
    pic->Img().preserveAspect = true;
    // The loader is handed back through the reference, so the caller's field, such as a seat's
    // User_PIC, is set by this call.
    loader = pic->AddBehaviour<IMGLoader>();
    PictureMask(pic, {0, 0}, side, behind);
    return pic;
}

}  // namespace

void AddChaalState(Node* n) {
    n->Anim().states["LeftPlayerChaalAnim"] = [](Node& a) {
        // Bets can come faster than the 0.34 s bounce (0.12 up, 0.22 back). Stopping the running
        // one and resetting the scale makes each bounce start from full size instead of from
        // wherever the last was cut off.
        tv::Tweens().KillTarget(&a);
        a.scale = {1, 1};
        auto seq = tv::Tweens().Sequence(&a);
        seq->Append(tv::Tweens().Scale(&a, {1.16f, 1.16f}, 0.12f)->SetEase(tv::Ease::OutQuad));
        seq->Append(tv::Tweens().Scale(&a, {1, 1}, 0.22f)->SetEase(tv::Ease::OutBack));
    };
}

// The banner grows for 0.35 s, holds for 1.1 s and shrinks for 0.25 s, about 1.7 s in all. It ends
// at scale zero, so it hides itself and can be played again without a reset elsewhere.
void AddBannerState(Node* banner) {
    banner->Anim().states["StartBet_Anim"] = [](Node& n) {
        tv::Tweens().KillTarget(&n);
        n.scale = {0, 0};
        n.alpha = 1;
        auto seq = tv::Tweens().Sequence(&n);
        seq->Append(tv::Tweens().Scale(&n, {1, 1}, 0.35f)->SetEase(tv::Ease::OutBack));
        seq->AppendInterval(1.1f);
        seq->Append(tv::Tweens().Scale(&n, {0, 0}, 0.25f)->SetEase(tv::Ease::InBack));
    };
}

void AddResultState(Node* label) {
    // The resting place is read once, here, and captured by the state. The node must already be at
    // its final position, since a later move would be undone the next time the state plays.
    const Vec2 base = label->position;
    label->alpha = 0;
    label->Anim().states["WinPlusMinus_Anim"] = [base](Node& n) {
        tv::Tweens().KillTarget(&n);
        // y grows downwards, so the pill starts 18 units below its resting place and rises.
        // Setting position and alpha again also repairs a run that was killed halfway.
        n.position = base + Vec2{0, 18};
        n.alpha = 0;
        auto seq = tv::Tweens().Sequence(&n);
        seq->Append(tv::Tweens().FadeGroup(&n, 1, 0.2f));
        // Joined to the fade, so the 0.45 s rise begins together with the 0.2 s fade-in rather
        // than after it.
        seq->Join(tv::Tweens().Move(&n, base, 0.45f)->SetEase(tv::Ease::OutBack));
        seq->AppendInterval(1.6f);
        seq->Append(tv::Tweens().FadeGroup(&n, 0, 0.4f));
    };
}

Node* RoundButton(Node* parent, const std::string& name, Vec2 pos, std::function<void()> onClick) {
    return ui::OnClick(ui::Panel(parent, name, pos, {58, 58}, {ui::kVelvetButton, ui::kRound, 3, ui::kGold}),
                       std::move(onClick));
}

void PictureMask(Node* parent, Vec2 pos, float side, Color behind) {
    // The panel is clear with a thick border that does the covering. For a side of 96 the hole has
    // radius 47.04, just inside the picture's half side of 48, and the rim reaches 69.12, just
    // past the corners at about 67.9. An outer factor below 0.708 would let the corners show.
    const float inner = side * 0.49f, outer = side * 0.72f;
    Node* ring = ui::Panel(parent, "Pic_Mask", pos, {2 * outer, 2 * outer},
                           {ui::Fill(ui::kClear), ui::kRound, outer - inner, behind});
    ring->blocksRaycasts = false;
}

Node* WinRingNode(Node* parent, Vec2 pos, float d) {
    Node* ring = tv::MakeNode(parent, "WinCircleANim", pos, {d, d});
    ring->blocksRaycasts = false;
    // The image is only the ring's on/off switch; the ring itself is a line.
    ring->Img().shape = tv::Shape::Circle;
    ring->Img().color = ui::kClear;
    ring->Line().width = 5;
    ring->Line().color = ui::kGold;
    // There are 49 points for 48 segments: the last repeats the first and closes the circle. The
    // radius is reduced by 2.5, half the line width of 5, so the stroke's outer edge lies on the
    // diameter; for d = 124 the points are at 59.5 and the edge at 62.
    for (int i = 0; i <= 48; ++i) {
        float a = i * 6.2831853f / 48;
        ring->Line().points.push_back({std::cos(a) * (d * 0.5f - 2.5f), std::sin(a) * (d * 0.5f - 2.5f)});
    }
    // Ten sparks stand 36 degrees apart on the rim, alternating between large (13) and small (8).
    for (int i = 0; i < 10; ++i) {
        float a = i * 6.2831853f / 10;
        Node* spark = tv::MakeNode(ring, "Spark" + std::to_string(i), {std::cos(a) * d * 0.5f, std::sin(a) * d * 0.5f},
                                   {i % 2 ? 8.f : 13.f, i % 2 ? 8.f : 13.f});
        spark->Img().shape = tv::Shape::Circle;
        spark->Img().color = i % 2 ? Color::Rgb(0xfff4c2) : Color::Rgb(0xffb020);
        spark->blocksRaycasts = false;
    }
    ring->Img().enabled = false;
    ring->scale = {0, 0};
    return ring;
}

Node* ResultLabel(Node* parent, Vec2 pos, Node*& anim, const ui::PanelLook& look) {
    anim = ui::Panel(parent, "Win_Plus_Minus_Anim", pos, {124, 36}, look);
    anim->blocksRaycasts = false;
    Node* t = ui::Label(anim, "TxtPlusMinus", {0, -1}, {116, 32}, "", 24, Color{0, 1, 0, 1}, true);
    t->Txt().shadow = ui::kBlack.WithAlpha(0.85f);
    // The state belongs to the pill, not to the returned label, so it has to be played on `anim`;
    // the text moves and fades with it as its child.
    AddResultState(anim);
    return t;
}

void SetUpChips(Node* host, Table* table, SeatManager* seats, std::function<Node*(Node* area)> token,
                const std::vector<int>& values) {
    table->Coin_Audio_Source = &host->Add("Coin_Audio_Source")->Audio();
    table->PFB_COINS = std::move(token);
    // The names are the plain decimal amounts, 50 becoming "50", to match a bet's amount text.
    // They are appended, so a second call would list them twice.
    for (int v : values) seats->Chips_Sprite_List.push_back(std::to_string(v));
    seats->EmptySeat_Sprite = "common/avatar_default.svg";
}

void FillSeat(Node* s, Seat* p, const SeatLook& look) {
    Pic(look.asset, s, "Seat_BG", {0, 0}, {140, 170}, "seat.svg");
    if (look.winRing) p->WinCircleANim = look.winRing(WinRingNode(s, {0, -27}, 124));
    Node* pic = ServerPicture(look.asset, s, "User_PIC", {0, -27}, 96, look.maskBehind, p->User_PIC);
    // The picture is also the seat's animator. Its mask is a child and bounces with it, while the
    // VIP ring below is a sibling and keeps its size.
    p->Chaal_Anim = pic;
    AddChaalState(pic);
    p->Vip_Ring = Pic(look.asset, s, "Vip_Ring", {0, -27}, {146, 146}, "vip/ring_0.svg");
    p->Txt_UserName =
        ui::Label(s, "Txt_UserName", {0, look.nameY}, {look.labelWidth, 22}, "", look.nameSize, ui::kCream, true);
    p->TxtChips =
        ui::Label(s, "TxtChips", {0, look.chipsY}, {look.labelWidth, 20}, "", look.chipsSize, ui::kGold, true);
    p->TxtPlusMinus = ResultLabel(s, {0, -30}, p->Win_Plus_Minus_Anim, look.result);
    p->EmptySeat_Sprite = look.emptySeat;
}

void BuildOwnPanel(Node& root, Table* table, SeatManager* pm, const OwnPanelLook& look) {
    Node* mine = ui::Panel(&root, "MyUser", {-462, 290}, {320, 112}, look.strip);
    if (look.winRing) pm->WinCircleANim = look.winRing(WinRingNode(mine, {-104, 0}, 100));
    Node* myPic = ServerPicture(look.asset, mine, look.picName, {-104, 0}, 78, look.maskBehind, pm->User_Pic);
    pm->User_Vip_Ring = Pic(look.asset, mine, "User_Vip_Ring", {-104, 0}, {118, 118}, "vip/ring_0.svg");
    AddChaalState(myPic);
    // One node serves as both the start of the player's chips and the animator that bounces when
    // they leave.
    table->MyUser_Chal_Pos = myPic;
    table->My_User_ChalAnim = myPic;
    pm->Txt_MyUserName =
        ui::Label(mine, look.nameLabel, {50, -20}, {194, 30}, "", 22, ui::kWhite, true, tv::HAlign::Left);
    Pic(look.asset, mine, "Coin", {-38, 20}, {28, 28}, "common/coin.svg");
    pm->Txt_MyUser_Chips =
        ui::Label(mine, look.chipsLabel, {62, 20}, {170, 30}, "", 23, ui::kGold, true, tv::HAlign::Left);
    pm->TxtPlusMinus = ResultLabel(mine, {-104, -4}, pm->Win_Plus_Minus_Anim, look.result);
}

void BuildChipRow(Node& root, Table* table, const ChipRowLook& look,
                  const std::function<void(Node* chip, int value)>& addButton) {
    Node* chips = ui::Panel(&root, "Chips", {0, 292}, {560, 104}, look.strip);
    // The ring is made before the chips and the tick after them, so in child order the ring lies
    // behind the chips and the tick in front.
    table->Selected_Bet_Ring = tv::MakeNode(chips, "Selected_Bet_Ring", {0, 0}, {96, 96});
    table->Selected_Bet_Ring->blocksRaycasts = false;
    if (look.ringArt) look.ringArt(table->Selected_Bet_Ring);
    for (size_t i = 0; i < look.values.size(); ++i) {
        const int v = look.values[i];
        // Chips are 88 apart from -220, so six values end at 220 and are centred in the strip.
        // Another count keeps the left edge and sits off centre; a seventh, at 308, would fall
        // outside the 560-wide strip.
        Node* c = ui::Picture(chips, "Coin_" + std::to_string(v), {-220.f + 88.f * i, 0}, {78, 78},
                              look.chipSprite(std::to_string(v)));
        addButton(c, v);
    }
    // This small node only carries the badge, which is offset up and to the right. Placing the
    // node on a chip's centre therefore puts the badge at that chip's corner.
    table->Selected_Bet_Tick = tv::MakeNode(chips, "Selected_Bet_Tick", {0, 0}, {10, 10});
    table->Selected_Bet_Tick->blocksRaycasts = false;
    Node* tick =
        ui::Panel(table->Selected_Bet_Tick, "Badge", {28, -28}, {26, 26}, {look.tick, ui::kRound, 2, ui::kWhite});
    tick->blocksRaycasts = false;
    // Two thin bars, turned 45 and -40 degrees, form the check mark.
    Node* a = ui::Panel(tick, "Short", {-4, 2}, {4, 9}, {ui::kWhite, 0});
    a->rotation = 45;
    Node* b = ui::Panel(tick, "Long", {2, -1}, {4, 15}, {ui::kWhite, 0});
    b->rotation = -40;
}

void BuildOthers(Node& root, Table* table, const OthersLook& look, std::function<void()> openList) {
    Node* others =
        ui::OnClick(ui::Panel(&root, "BTN_GROUP_LIST", {462, 290}, {320, 112}, look.strip), std::move(openList));
    Node* crowd = tv::MakeNode(others, "Real_User_Chal_Pos", {-104, 2}, {90, 80});
    crowd->blocksRaycasts = false;
    for (int i = 0; i < 3; ++i) {
        // The middle figure is full size and bright; its neighbours are 26 to each side, 0.82 as
        // large and 6 lower. The left head, for example, is at x = -26, y = 6 - 13.12 = -7.12.
        const float x = (i - 1) * 26.f, s = i == 1 ? 1.f : 0.82f, y = i == 1 ? 0.f : 6.f;
        const Color col = i == 1 ? ui::kGold : ui::kGoldDeep;
        ui::Panel(crowd, "Head" + std::to_string(i), {x, y - 16 * s}, {28 * s, 28 * s}, {ui::Fill(col), ui::kRound})
            ->blocksRaycasts = false;
        ui::Panel(crowd, "Body" + std::to_string(i), {x, y + 18 * s}, {44 * s, 32 * s}, {ui::Fill(col), 14 * s})
            ->blocksRaycasts = false;
    }
    crowd->SetAsLastSibling();
    // The crowd is both where chips of players without a seat start and the node that bounces for
    // them.
    table->Real_User_Chal_Pos = crowd;
    table->Chaal_Anim = crowd;
    AddChaalState(crowd);
    ui::Label(others, "Title", {46, -18}, {190, 30}, look.title, 23, ui::kWhite, true, tv::HAlign::Left);
    ui::Label(others, "Hint", {46, 16}, {190, 26}, look.hint, 17, look.hintColor, false, tv::HAlign::Left);
}

void BuildMenuButton(Node& root, std::function<void()> openMenu) {
    Node* menuBtn = RoundButton(&root, "Open_Manu", {-594, -324}, std::move(openMenu));
    for (int i = 0; i < 3; ++i)
        ui::Panel(menuBtn, "Bar" + std::to_string(i), {0, -10.f + 10 * i}, {28, 5}, {ui::Fill(ui::kGold), 2.5f})
            ->blocksRaycasts = false;
}

Node* BuildRoundPlate(Node& root, const std::string& caption, const ui::PanelLook& plate) {
    Node* round = ui::Panel(&root, "RoundInfo", {-382, -324}, {330, 44}, plate);
    ui::Label(round, "Caption", {-124, 0}, {64, 24}, caption, 15, ui::kGold, true);
    return ui::Label(round, "TxtGameID", {34, 0}, {244, 30}, "", 17, ui::kWhite, true, tv::HAlign::Left);
}

void BuildBetBanners(Node& root, float y, AssetOf asset, Node*& start, Node*& stop) {
    start = ui::Picture(&root, "Start_Bet_Anim", {0, y}, {720, 150}, asset("start_bet.svg"));
    stop = ui::Picture(&root, "Stop_Bet_Anim", {0, y}, {720, 150}, asset("stop_bet.svg"));
    for (Node* b : {start, stop}) {
        b->blocksRaycasts = false;
        AddBannerState(b);
        // Both banners share one spot and start at scale zero, so neither shows until its state is
        // played.
        b->scale = {0, 0};
    }
}

void FillOnlineUsers(const ui::Popup& p, OnlineUsers* online, const OnlineUsersLook& look,
                     std::function<OnlineUserRow*(Node* row)> addRow) {
    online->Panel = p.root;
    ui::OnClick(p.close, [online] { online->BTN_CLOSE(); });
    online->List = ui::BuildScrollList(p.panel, "User_List", {0, 30}, {540, 460}, "DataParent");
    // Must equal the height given to each row below, or rows would overlap or leave gaps.
    online->List->rowHeight = 64;
    online->DataParent = online->List->content;
    // The look and the row maker are captured by value because rows are made later, when the
    // references passed to this function may no longer be valid.
    online->PFB_Online_User = [look, addRow](Node* parent) {
        Node* row = parent->Add(look.rowNode);
        row->size = {520, 64};
        row->blocksRaycasts = false;
        ui::ApplyLook(row, {ui::Fill(look.rowFill.WithAlpha(0.95f)), 12, 1, ui::kGold.WithAlpha(0.35f)});
        // The game's row class has to be on the node first, since the labels and pictures that
        // follow are stored in its fields.
        OnlineUserRow* r = addRow(row);
        if (look.numbered) r->Txt_Index = ui::Label(row, "Txt_Index", {-232, 0}, {40, 30}, "", 22, ui::kGold, true);
        ServerPicture(look.asset, row, look.picName, {look.picX, 0}, 46, look.rowFill, r->UserPIC);
        r->Vip_Ring = Pic(look.asset, row, "Vip_Ring", {look.picX, 0}, {70, 70}, "vip/ring_0.svg");
        r->Txt_Name = ui::Label(row, "Txt_Name", {look.nameX, 0}, {look.nameWidth, 30}, "", 21, ui::kWhite, true,
                                tv::HAlign::Left);
        Pic(look.asset, row, "Coin", {104, 0}, {26, 26}, "common/coin.svg");
        r->TXt_Chips = ui::Label(row, "TXt_Chips", {182, 0}, {130, 30}, "", 21, ui::kGold, true, tv::HAlign::Right);
        return row;
    };
}

}  // namespace tablekit
