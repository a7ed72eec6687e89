// The betting felt: the single-zero layout of three rows of twelve numbers
// with the zero at their left and the three columns' bets at their right,
// the dozens under them and the six even chances under those. felt.svg draws
// the cells on this grid (make_roulette.py); each spot over it is a button
// named after its bet (a number's name ends in "_b"), whose first child is
// its highlight.
//
// Nothing on the felt is a drawn shape: the table zooms while the wheel
// spins, and shapes are drawn afresh at every scale, pictures and text are
// not.
#include <cmath>

#include "games/roulette/rl_bets.h"
#include "games/roulette/rl_layout_parts.h"
#include "games/roulette/rl_manager.h"
#include "games/roulette/rl_number_clicked.h"
#include "platform/scene/animator.h"
#include "platform/tween/tween.h"
#include "ui/kit.h"

using tv::Color;
using tv::Node;
using tv::Vec2;

namespace rl_layout {

namespace {

// The felt's grid in layout pixels, as felt.svg draws it.
constexpr float kLeft = -122, kTop = -240;
constexpr float kZeroW = 44, kCellW = 45, kColumnW = 44;
constexpr float kRowH = 66, kOutsideH = 46;
constexpr float kMargin = 6;
constexpr float kNumbersLeft = kLeft + kZeroW;
constexpr float kNumbersW = 12 * kCellW;
constexpr float kFeltW = kZeroW + kNumbersW + kColumnW, kFeltH = 3 * kRowH + 2 * kOutsideH;

// The highlight's glow for a winning spot: it pulses for three seconds and
// then shows again only if it marks the spot last bet on.
void AddGlowState(Node* glow, Roullate_NumberClicked* spot) {
    tv::Ref<Roullate_NumberClicked> owner = spot;
    glow->Anim().states["Glow_HightLight_Anim"] = [owner](Node& n) {
        tv::Tweens().KillTarget(&n);
        n.Show();
        n.alpha = 1;
        auto seq = tv::Tweens().Sequence(&n);
        for (int i = 0; i < 6; ++i) {
            seq->Append(tv::Tweens().FadeGroup(&n, 0.25f, 0.25f)->SetEase(tv::Ease::InOutSine));
            seq->Append(tv::Tweens().FadeGroup(&n, 1, 0.25f)->SetEase(tv::Ease::InOutSine));
        }
        seq->AppendCallback([owner, node = &n] {
            Roullate_NumberClicked* s = owner.get();
            if (!s || !s->Marked()) node->Hide();
        });
    };
}

// One spot. Its first child is the highlight, then the caption.
Node* Spot(Node* felt, Roullate_Manager* rm, const std::string& betId, Vec2 centre, Vec2 size) {
    // Spots are placed in layout pixels; the felt picture is centred on the grid.
    const Vec2 feltCentre{kLeft + kFeltW / 2, kTop + kFeltH / 2};
    Node* spot = tv::MakeNode(felt, rl_bets::SpotName(betId), centre - feltCentre, size);
    Node* glow = ui::Panel(spot, "Glow", {0, 0}, size - Vec2{3, 3},
                           {ui::Fill(Color::Rgb(0xffe9a0, 0.42f)), 0, 3, Color::Rgb(0xffd84a)});
    glow->blocksRaycasts = false;
    auto* clicked = spot->AddBehaviour<Roullate_NumberClicked>();
    AddGlowState(glow, clicked);
    ui::OnClick(spot, [betId] {
        if (Roullate_Manager::Inst) Roullate_Manager::Inst->ON_SEND_BET_Box_Click(betId);
    });
    spot->Btn().pressScale = 0.97f;
    rm->All_HightLight_Glow_OBJ.push_back(clicked);
    return spot;
}

// Where a spot's chips land (their scatter's centre): off its caption, as a
// dealer leaves a number readable, and inside the spot.
void ChipPoint(Node* spot, Vec2 at) { tv::MakeNode(spot, "ChipPoint", at, {1, 1})->blocksRaycasts = false; }

Node* Caption(Node* spot, const std::string& text, float size, float angle = 0) {
    Node* l = ui::Label(spot, "Caption", {0, 0}, spot->size - Vec2{6, 6}, text, size, ui::kWhite, true);
    l->rotation = angle;
    if (angle != 0) l->size = {spot->size.y - 6, spot->size.x - 6};
    l->blocksRaycasts = false;
    return l;
}

void Numbers(Node* felt, Roullate_Manager* rm) {
    // The zero spans the three rows.
    Node* zero = Spot(felt, rm, "0", {kLeft + kZeroW / 2, kTop + 1.5f * kRowH}, {kZeroW, 3 * kRowH});
    Caption(zero, "0", 26);
    ChipPoint(zero, {0, kRowH});
    for (int c = 0; c < 12; ++c)
        for (int r = 0; r < 3; ++r) {
            const int n = 3 * (c + 1) - r;  // the top row holds 3, 6, ... 36
            const Vec2 centre{kNumbersLeft + (c + 0.5f) * kCellW, kTop + (r + 0.5f) * kRowH};
            Node* spot = Spot(felt, rm, std::to_string(n), centre, {kCellW, kRowH});
            Caption(spot, std::to_string(n), 22);
            ChipPoint(spot, {0, kRowH * 0.32f});  // under the number
        }
}

void Outside(Node* felt, Roullate_Manager* rm) {
    const float dozensY = kTop + 3 * kRowH + kOutsideH / 2;
    const float evensY = kTop + 3 * kRowH + kOutsideH * 1.5f;
    for (const rl_bets::OutsideBet& b : rl_bets::Outside()) {
        Vec2 centre, size;
        if (b.kind == "column" && b.place < 3) {
            // "col3" (the numbers 3, 6, ... 36) is the top row's.
            const int row = 2 - b.place;
            centre = {kNumbersLeft + kNumbersW + kColumnW / 2, kTop + (row + 0.5f) * kRowH};
            size = {kColumnW, kRowH};
        } else if (b.kind == "dozen" && b.place < 3) {
            centre = {kNumbersLeft + (b.place + 0.5f) * 4 * kCellW, dozensY};
            size = {4 * kCellW, kOutsideH};
        } else if (b.kind == "even" && b.place < 6) {
            centre = {kNumbersLeft + (b.place + 0.5f) * 2 * kCellW, evensY};
            size = {2 * kCellW, kOutsideH};
        } else {
            continue;  // no place on this layout
        }
        Node* spot = Spot(felt, rm, b.id, centre, size);
        // A dozen's chips go right of its caption; a column's under its
        // words, an even chance's in its corner.
        if (b.kind == "dozen")
            ChipPoint(spot, {size.x * 0.34f, 0});
        else if (b.kind == "column")
            ChipPoint(spot, {0, size.y * 0.3f});
        else
            ChipPoint(spot, {size.x * 0.35f, size.y * 0.22f});
        if (b.id == "red" || b.id == "black") continue;  // the felt shows a diamond of the colour
        const std::string text = Say(("Bet_" + b.id).c_str(), b.caption.c_str());
        Caption(spot, text, b.kind == "column" ? 15 : 19, b.kind == "column" ? 90 : 0);
    }
}

}  // namespace

void BuildFelt(Node* table, Roullate_Manager* rm) {
    Node* felt = Pic(table, "Felt", {kLeft + kFeltW / 2, kTop + kFeltH / 2},
                     {kFeltW + 2 * kMargin, kFeltH + 2 * kMargin}, "felt.svg");
    felt->blocksRaycasts = true;
    Numbers(felt, rm);
    Outside(felt, rm);
}

}  // namespace rl_layout
