// The Crash scene on the 1280x720 design: the top bar (menu, round, the
// strip of recent results, history and leave), the flight screen across the
// width (night sky, scrolling axes, the rocket's path and trail, the
// multiplier and the countdown), and below it the player's card and the
// betting panel (crash_layout_panel.cpp); the pop-ups go on top
// (crash_layout_popups.cpp).
#include "games/crash/crash_layout.h"

#include <algorithm>
#include <cmath>

#include "games/crash/crash_assets.h"
#include "games/crash/crash_axis_points.h"
#include "games/crash/crash_controller.h"
#include "games/crash/crash_history_manager.h"
#include "games/crash/crash_layout_parts.h"
#include "games/crash/crash_manager.h"
#include "games/crash/crash_manu.h"
#include "games/crash/crash_player_manager.h"
#include "games/crash/crash_sound_manager.h"
#include "games/crash/crash_timer.h"
#include "games/crash/crash_ui_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/tween/tween.h"
#include "session/overlays.h"

namespace crash_layout {

// ---- shared pieces -----------------------------------------------------------------------

Node* Pic(Node* parent, std::string name, Vec2 pos, Vec2 size, const std::string& asset) {
    Node* n = ui::Picture(parent, std::move(name), pos, size, Crash_Asset(asset));
    // Decoration must not catch clicks meant for the button it lies on. IconButton therefore makes
    // its picture directly instead of going through here.
    n->blocksRaycasts = false;
    return n;
}

Node* IconButton(Node* parent, std::string name, Vec2 pos, float size, const std::string& icon,
                 std::function<void()> onClick) {
    Node* b = ui::Picture(parent, std::move(name), pos, {size, size}, Crash_Asset(icon));
    return ui::OnClick(b, std::move(onClick));
}

ui::Popup CrashPopup(Node* root, const std::string& name, Vec2 panelSize, const std::string& title,
                     const std::string& titleName, const std::string& closeName) {
    // The popup handed back carries its root, which is opened and closed, and its panel, on which
    // the caller places the content.
    return ui::BuildPopup(root, name,
                          ui::PopupSpec(panelSize).Framed(kFrame, title).TitleName(titleName).WithClose(closeName));
}

}  // namespace crash_layout

using namespace crash_layout;

namespace {

// The graph: 300 layout pixels per 1.0x of multiplier and 87.3 per second,
// so the axes scroll at the growth of the multiplier once the path ends.
constexpr Vec2 kGraphSize{1240, 420};
// y grows downwards, so the origin lies 60 px above the bottom edge (210 - 150) and 60 px in from
// the left one (620 - 560), which leaves room for the axis labels.
constexpr Vec2 kOrigin{-560, 150};  // 1.00x at 0 s
constexpr float kPxPerSecond = 87.3f;
constexpr float kPxPerX = 300.f;
// Ten stretches need eleven points, since waypoint 0 is the origin itself.
constexpr int kWaypoints = 11;  // waypoint n at n seconds

// The trail's glow: a wider, fainter line under it along the same points.
class Crash_TrailGlow : public tv::Behaviour {
public:
    // Set by BuildRocket once both lines exist; until then Update does nothing.
    tv::Node* trail = nullptr;
    void Update(float) override {
        if (!trail || !trail->line || !node->line) return;
        const auto& from = trail->line->points;
        auto& to = node->line->points;
        // Comparing the count and the last point spares a copy on frames where the trail stands
        // still. This is enough as long as a change to the trail alters one of the two. The count
        // is compared first, so from cannot be empty when its last point is read.
        if (to.size() != from.size() || (!to.empty() && to.back() != from.back())) to = from;
    }
};

// Axis labels show only inside the plot: a label scrolling past the graph's
// edge, below the time axis or left of the multiplier axis fades out over a
// few pixels instead of being cut in half or drawn over the other axis.
class Crash_AxisFade : public tv::Behaviour {
public:
    // Chooses the pair of edges Shown measures against; Axis sets it as it adds the behaviour.
    bool vertical = false;
    void Update(float) override {
        // Labels are recognised by the name Axis gives them, so the bar and StartPos, children of
        // the same layer, keep their alpha. Adding the layer's own position turns a label's place
        // into graph coordinates, also after the layer has moved.
        for (auto& c : node->children)
            if (c->name == "AxisLabel") c->alpha = Shown(node->position + c->position);
    }

private:
    // Rises from 0 at the edge to 1 at a depth of "over" pixels: 7 px inside with a fade of 14
    // gives 0.5, and outside the edge it stays 0.
    static float Ramp(float inside, float over) { return std::clamp(inside / over, 0.f, 1.f); }
    float Shown(Vec2 at) const {
        constexpr float kFade = 14, kHalfHeight = 11, kHalfText = 20;
        // Of the two ramps the smaller wins, so being near one edge is enough to fade a label. On
        // the multiplier axis a label is full from y = -185 to 150 and gone at -199 and 164.
        const Vec2 half = kGraphSize * 0.5f;
        if (vertical)
            return std::min(Ramp(at.y - (-half.y + kHalfHeight), kFade), Ramp(kOrigin.y + kFade - at.y, kFade));
        // On the time axis a label is full from x = -560 to 586 and gone at -574 and 600, so one
        // standing exactly at the origin still shows whole.
        return std::min(Ramp(at.x - (kOrigin.x - kFade), kFade), Ramp(half.x - kHalfText - at.x, kFade));
    }
};

// The path of the first 10 s: from the origin to (10 s, 1.80x), rising ever
// faster, cut into stretches of equal length so the rocket passes waypoint n
// n seconds in (the path is flown at an even speed).
std::vector<Vec2> PathPoints() {
    // 10 s take 873 px and 0.8x takes 240 px, so the path ends at (313, -90).
    const Vec2 end{kOrigin.x + 10 * kPxPerSecond, kOrigin.y - 0.8f * kPxPerX};
    std::vector<Vec2> dense;
    for (int i = 0; i <= 400; ++i) {
        const float u = i / 400.f;
        // The exponent keeps the start flat and the end steep: halfway across, at u = 0.5, the
        // path has climbed about 0.27 of its height, some 64 of 240 px.
        dense.push_back({kOrigin.x + (end.x - kOrigin.x) * u, kOrigin.y - (kOrigin.y - end.y) * std::pow(u, 1.9f)});
    }
    // along[i] is the length of the curve from the origin to dense[i]. The braces make one element
    // of value 0, which belongs to dense[0] and keeps the two vectors equally long.
    std::vector<float> along{0};
    for (size_t i = 1; i < dense.size(); ++i) along.push_back(along.back() + (dense[i] - dense[i - 1]).Length());
    std::vector<Vec2> out;
    // Kept from one waypoint to the next: the wanted length only grows, so the search never has to
    // go back.
    size_t j = 0;
    for (int n = 0; n < kWaypoints; ++n) {
        // Waypoint n lies at n tenths of the length, not of the width, so the waypoints move
        // closer together in x as the curve steepens.
        const float want = along.back() * n / (kWaypoints - 1);
        while (j + 1 < along.size() && along[j + 1] < want) ++j;
        // Past the last sample there is no next length; the 1 only keeps the division below
        // defined.
        const float span = j + 1 < along.size() ? along[j + 1] - along[j] : 1.f;
        const float t = span > 0 ? std::clamp((want - along[j]) / span, 0.f, 1.f) : 0.f;
        // Interpolates between the two samples around the wanted length. Should rounding push j to
        // the last sample, the end of the path is taken instead of reading beyond the vector.
        out.push_back(j + 1 < dense.size() ? dense[j] + (dense[j + 1] - dense[j]) * t : dense.back());
    }
    return out;
}

// Carries the behaviours of the manager node to the builders, which bind nodes to their fields.
// These are plain pointers, so the struct frees nothing.
struct Controllers {
    Crash_Manager* manager = nullptr;
    Crash_UI_Manager* ui = nullptr;
    Crash_Timer* timer = nullptr;
    Crash_PlayerManager* players = nullptr;
    Crash_HistoryManager* history = nullptr;
};

Controllers BuildControllers(Node& root) {
    Node* gm = root.Add("Crash_GameManager");
    gm->size = {0, 0};
    // The braces fill the fields in the order they are declared, so a new controller has to take
    // the same place here and in the struct.
    Controllers c{gm->AddBehaviour<Crash_Manager>(), gm->AddBehaviour<Crash_UI_Manager>(),
                  gm->AddBehaviour<Crash_Timer>(), gm->AddBehaviour<Crash_PlayerManager>(),
                  gm->AddBehaviour<Crash_HistoryManager>()};
    gamekit::SetUpSources(gm->AddBehaviour<Crash_SoundManager>(), gm,
                          {.music = "crash_music", .effects = "crash_sfx_", .count = 3, .asset = Crash_Asset});
    // The rows of the full history read these names through Crash_HistoryManager::Inst; a name
    // left empty would make SetBox keep the picture a box already has.
    c.history->normalBoxSprite = Crash_Asset("hist_box.svg");
    c.history->red_Hist_Sprite = Crash_Asset("hist_high.svg");
    c.history->green_Hist_Sprite = Crash_Asset("hist_low.svg");
    return c;
}

// ---- the top bar -----------------------------------------------------------------------------

void BuildTopBar(Node& root, const Controllers& c) {
    // Centred at -331 and 58 px high, the bar reaches from -360, the top of the design, to -302,
    // just above the flight frame.
    Node* bar = ui::Panel(&root, "TopBar", {0, -331}, {1280, 58}, {ui::kVelvetBar, 0});
    ui::Panel(bar, "Trim", {0, 28}, {1280, 2}, {ui::kTrim, 0});
    // The instance is looked up at the click and not captured, because the menu is built after
    // this bar; without an instance the click does nothing. The history and leave buttons work the
    // same way.
    IconButton(bar, "Open_Manu", {-602, 0}, 50, "icon_menu.svg", [] {
        if (Crash_Manu::Inst) Crash_Manu::Inst->Open_Manu();
    });
    Node* round = ui::Panel(bar, "RoundInfo", {-420, 0}, {270, 38}, ui::kIdPlate);
    ui::Label(round, "Txt_Round", {-100, 0}, {62, 22}, "ROUND", ui::kTextFine, ui::kGold, true);
    c.ui->TxtGameID =
        ui::Label(round, "TxtGameID", {30, 0}, {190, 26}, "", ui::kTextFine, ui::kCream, true, tv::HAlign::Left);

    // The recent results, newest first.
    Node* strip = ui::Panel(bar, "HIST_LIST", {100, 0}, {700, 40}, {ui::kSmoke, ui::kPill});
    // Ten chips 68.4 px apart run from x = -308 to 307.6. At 62 px wide they leave 6.4 px between
    // them and stay inside the 700 px strip.
    for (int i = 0; i < 10; ++i) {
        Node* chip = tv::MakeNode(strip, "Hist_" + std::to_string(i), {-308.f + i * 68.4f, 0}, {62, 30});
        chip->blocksRaycasts = false;
        chip->Img().shape = tv::Shape::RoundRect;
        chip->Img().cornerRadius = 15;
        chip->Img().color = c.history->histColorGray;
        // SET_HISTO looks for the children "green", "red" and "Text" by name and passes over one
        // it cannot find, so a name changed only here would stop that part from updating without
        // any error.
        Node* green =
            ui::Panel(chip, "green", {0, 0}, {62, 30}, {ui::kClear, ui::kPill, 1.5f, ui::kWhite.WithAlpha(0.35f)});
        green->blocksRaycasts = false;
        Node* red = ui::Panel(chip, "red", {0, 0}, {62, 30}, {ui::kGlass, ui::kPill, 2, ui::kGoldPale});
        red->blocksRaycasts = false;
        Pic(red, "Spark", {27, -12}, {18, 18}, "sparkle.svg");
        red->SetActive(false);
        ui::Label(chip, "Text", {0, 0}, {58, 26}, "", ui::kTextFine, ui::kWhite, true);
        chip->SetActive(false);
        // The place in this list is the index of the result shown, so the chips have to be added
        // from left to right.
        c.history->HIST_LIST.push_back(chip);
    }
    IconButton(bar, "Open_Full_History", {488, 0}, 48, "icon_history.svg", [] {
        if (Crash_Full_HistoryManager::Inst) Crash_Full_HistoryManager::Inst->Open_Full_History();
    });
    Node* exit = ui::Picture(bar, "Open_Popup", {602, 0}, {50, 50}, "common/back.svg");
    ui::OnClick(exit, [] {
        if (Crash_Exit::Inst) Crash_Exit::Inst->Open_Popup();
    });
}

// ---- the flight screen ---------------------------------------------------------------------------

// One axis on its graph layer: the bar and its labels, each label with a
// faint grid line across the graph.
void Axis(Node* layer, bool vertical) {
    auto* axis = layer->AddBehaviour<AxisPoints>();
    layer->AddBehaviour<Crash_AxisFade>()->vertical = vertical;
    Node* start = tv::MakeNode(layer, "StartPos",
                               vertical ? Vec2{kOrigin.x - 34, kOrigin.y} : Vec2{kOrigin.x, kOrigin.y + 26}, {1, 1});
    start->blocksRaycasts = false;
    axis->startPos = start;
    // The bar starts with its 3 px of thickness and no length along the axis.
    axis->barRect = ui::Panel(layer, vertical ? "VBar" : "HBar", kOrigin, vertical ? Vec2{3, 0} : Vec2{0, 3},
                              {ui::kGoldPale.WithAlpha(0.7f), 0});
    axis->barRect->blocksRaycasts = false;
    axis->maxPoint = 100;
    if (vertical) {
        axis->direction = {0, -1};
        // Labels stand 60 px apart for 0.2x. The 0.2 here and the one in seed belong together, and
        // kPxPerX ties them to the scale PathPoints draws with; changing one alone would set the
        // labels against the rocket's height.
        axis->placeDistance = 0.2f * kPxPerX;
        axis->startFrom = 1;
        axis->seed = 0.2f;
        axis->formate = "{0}x";
    } else {
        axis->direction = {1, 0};
        // Likewise 2 s take 174.6 px, with the same 2 in seed.
        axis->placeDistance = 2 * kPxPerSecond;
        axis->startFrom = 0;
        axis->seed = 2;
        axis->formate = "{0}s";
    }
    // Stored and called after Axis has returned, hence the capture by value. The grid offsets undo
    // the label's distance from its axis: for a label at x = -594 the grid line is centred at 60
    // and runs from -560, the axis itself, to 680, where the graph cuts it off at 620.
    axis->textPrefabe = [vertical](Node* parent) {
        // Right-aligned up the left edge, inside the graph.
        Node* label = ui::Label(parent, "AxisLabel", {0, 0}, {vertical ? 52.f : 60.f, 22}, "", ui::kTextFine,
                                ui::kLilacText, true, vertical ? tv::HAlign::Right : tv::HAlign::Center);
        label->blocksRaycasts = false;
        // The grid line from the label across the graph.
        Node* grid = ui::Panel(label, "Grid", vertical ? Vec2{34 + 620, 0} : Vec2{0, -26 - 210},
                               vertical ? Vec2{1240, 1} : Vec2{1, 420}, {ui::kWhite.WithAlpha(0.07f), 0});
        grid->blocksRaycasts = false;
        label->SetActive(false);
        return label;
    };
}

tv::ParticleEffect& Particles(Node* n) { return n->Particles(); }

void BuildRocket(Node* graph, CrashController* cc) {
    // Stars streaming past, the feeling of speed.
    Node* stars = tv::MakeNode(graph, "StarParticle", {640, 0}, {4, 4});
    stars->blocksRaycasts = false;
    auto& sp = Particles(stars);
    sp.rate = 26;
    sp.lifetime = 3.2f;
    // In 3.2 s at this base speed a star covers 1344 px, more than the graph's 1240. The emitter
    // stands at x = 640, 20 px outside the right edge, so stars come into view already moving.
    sp.speed = 420;
    sp.speedJitter = 260;
    sp.direction = 180;
    sp.spread = 6;
    sp.emitBox = {0, 210};
    sp.sizeStart = 4;
    sp.sizeEnd = 2;
    sp.colorStart = tv::Color{1, 1, 1, 0.9f};
    sp.colorEnd = tv::Color{0.8f, 0.85f, 1, 0.2f};
    stars->SetActive(false);
    cc->starParticle = stars;

    // Made before the trail so that it lies beneath it. Calling Line() here also gives the node
    // the line Crash_TrailGlow needs before it copies anything.
    Node* glow = tv::MakeNode(graph, "TrailGlow", {0, 0}, {1, 1});
    glow->blocksRaycasts = false;
    glow->Line().width = 16;
    glow->Line().color = kTrail.WithAlpha(0.22f);
    Node* trail = tv::MakeNode(graph, "LineRenderer", {0, 0}, {1, 1});
    trail->blocksRaycasts = false;
    trail->Line().width = 5;
    trail->Line().color = kTrail;
    glow->AddBehaviour<Crash_TrailGlow>()->trail = trail;
    cc->LineRenderer = trail;

    Node* path = tv::MakeNode(graph, "pathParent", {0, 0}, {1, 1});
    path->blocksRaycasts = false;
    const std::vector<Vec2> waypoints = PathPoints();
    // Added in flight order under a parent at (0, 0), so child n is waypoint n and its position is
    // already in graph coordinates.
    for (size_t i = 0; i < waypoints.size(); ++i)
        tv::MakeNode(path, "Waypoint_" + std::to_string(i), waypoints[i], {1, 1})->blocksRaycasts = false;
    cc->pathParent = path;

    Node* rocket = Pic(graph, "Rocket", waypoints.front(), {104, 52}, "rocket.svg");
    // Half the rocket's 104 px width behind its centre, which is the tail. As a child of the
    // rocket it moves and hides with it.
    Node* exhaust = tv::MakeNode(rocket, "RocketTrail", {-52, 0}, {4, 4});
    exhaust->blocksRaycasts = false;
    auto& ex = Particles(exhaust);
    ex.rate = 90;
    ex.lifetime = 0.45f;
    ex.speed = 190;
    ex.speedJitter = 80;
    ex.direction = 180;
    ex.spread = 26;
    ex.emitBox = {2, 4};
    ex.sizeStart = 16;
    ex.sizeEnd = 3;
    ex.colorStart = tv::Color::Rgb(0xfff3a0);
    ex.colorEnd = tv::Color{1, 0.35f, 0.1f, 0};
    // Puts the rocket above the trail and the path; the blast and the texts added to the graph
    // later still come on top of it.
    rocket->SetAsLastSibling();
    rocket->SetActive(false);
    cc->rocket = cc->rocketRect = rocket;
    cc->rocketTrail = exhaust;

    Node* blast = Pic(graph, "RocketBlast", waypoints.front(), {200, 200}, "blast.svg");
    Node* sparks = tv::MakeNode(blast, "Sparks", {0, 0}, {4, 4});
    sparks->blocksRaycasts = false;
    auto& bs = Particles(sparks);
    // Without a loop and with a rate of 0 only the burst is left: 46 sparks at once, spread over
    // the full circle.
    bs.loop = false;
    bs.rate = 0;
    bs.burst = 46;
    bs.lifetime = 0.9f;
    bs.speed = 260;
    bs.speedJitter = 180;
    bs.spread = 360;
    bs.sizeStart = 10;
    bs.sizeEnd = 2;
    bs.colorStart = tv::Color::Rgb(0xfff3a0);
    bs.colorEnd = tv::Color{1, 0.3f, 0.05f, 0};
    blast->SetActive(false);
    cc->rocketBlast = blast;

    // The other players' cash-outs start from this template.
    Node* other =
        ui::Panel(graph, "otherUserCashoutText", {0, 0}, {210, 32}, {ui::kPlateShade, ui::kPill, 1.5f, ui::kGold});
    other->blocksRaycasts = false;
    ui::Label(other, "Text", {0, 0}, {200, 26}, "", ui::kTextFine, kWinGreen, true);
    // The template itself stays hidden.
    other->SetActive(false);
    cc->otherUserCashoutText = other;
}

void BuildCountdownPanel(Node* graph, CrashController* cc) {
    Node* panel = ui::Panel(graph, "gameStartIn", {0, 64}, {440, 224}, ui::kFrostPlate);
    panel->blocksRaycasts = false;
    ui::Label(panel, "Txt_PlaceYourBets", {0, -88}, {400, 40}, "PLACE YOUR BETS", ui::kTextHeading, ui::kGold, true);
    // The track has the place and size of the ring above it, so it shows wherever the ring is not
    // filled.
    Pic(panel, "RingTrack", {-110, 22}, {130, 130}, "ring_track.svg");
    Node* ring = Pic(panel, "timerProgress", {-110, 22}, {130, 130}, "ring.svg");
    ring->Img().fillMethod = tv::FillMethod::Radial360;
    ring->Img().fillFromEnd = true;
    cc->timerProgress = ring;
    Pic(panel, "RingRocket", {-110, 22}, {64, 32}, "rocket.svg")->rotation = 30;
    ui::Label(panel, "Txt_NextRound", {70, -14}, {240, 30}, "NEXT FLIGHT IN", ui::kTextCaption, ui::kLilacText, true);
    cc->gameStartInText = ui::Label(panel, "gameStartInText", {70, 30}, {240, 60}, "0s", 50, ui::kWhite, true);
    cc->gameStartIn = panel;
}

void BuildMultiplier(Node* graph, CrashController* cc) {
    Node* bg = tv::MakeNode(graph, "valueBg", {0, -116}, {330, 104});
    bg->blocksRaycasts = false;
    bg->Img().shape = tv::Shape::RoundRect;
    // Half the height of 104, which makes both ends fully round.
    bg->Img().cornerRadius = 52;
    bg->Img().color = tv::Color::Rgb(0x1f9e4f);
    bg->Img().outlineWidth = 3;
    bg->Img().outlineColor = ui::kGoldPale;
    Node* gloss = ui::Panel(bg, "Gloss", {0, -24}, {290, 40}, {ui::kGlass, ui::kPill});
    gloss->blocksRaycasts = false;
    cc->valueBg = bg;
    cc->valueText = ui::Label(bg, "valueText", {0, 2}, {310, 92}, "1.00x", 74, ui::kWhite, true);
    cc->valueText->Txt().shadow = ui::kTextShadow;
    // A child of the graph and not of the badge, so it can show or hide whatever valueBg does.
    cc->crashedText = ui::Label(graph, "Txt_Crashed", {0, -188}, {400, 36}, "FLEW AWAY!", ui::kTextHeading,
                                tv::Color::Rgb(0xff6a5a), true);
    cc->crashedText->SetActive(false);
    Node* wins = tv::MakeNode(graph, "Winnings", {0, -34}, {400, 60});
    wins->blocksRaycasts = false;
    cc->winningsText = ui::Label(wins, "winningsText", {0, 0}, {400, 60}, "", 46, kWinGreen, true);
    // Hidden through its alpha while the node stays active, so showing it means raising the alpha;
    // SetActive alone would change nothing visible.
    cc->winningsText->alpha = 0;
}

void BuildFlight(Node& root, CrashController* cc) {
    // Larger than the graph by 8 px on every side, so the 3 px border is not covered by the sky.
    Node* frame = ui::Panel(&root, "FlightFrame", {0, -81}, {1256, 436}, {ui::kVelvetWell, 18, 3, ui::kGold});
    Node* graph = tv::MakeNode(frame, "Graph", {0, 0}, kGraphSize);
    // Needed because the grid lines and the star emitter reach past the graph's edges on purpose.
    graph->clipChildren = true;
    graph->blocksRaycasts = false;
    // Later children lie on top: first the sky, then the axes, the flight, the multiplier and last
    // the countdown.
    Pic(graph, "Sky", {0, 0}, kGraphSize, "sky.svg");
    Node* vertical = tv::MakeNode(graph, "verticalGraph", {0, 0}, {1, 1});
    Node* horizontal = tv::MakeNode(graph, "horizontalGraph", {0, 0}, {1, 1});
    vertical->blocksRaycasts = horizontal->blocksRaycasts = false;
    Axis(vertical, true);
    Axis(horizontal, false);
    cc->verticalGraph = vertical;
    cc->horizontalGraph = horizontal;
    BuildRocket(graph, cc);
    BuildMultiplier(graph, cc);
    BuildCountdownPanel(graph, cc);
    cc->messText = ui::Label(frame, "messText", {-380, 200}, {460, 18}, "", 12, ui::kFaint, false, tv::HAlign::Left);
    cc->messText->SetActive(false);
}

// ---- the player's card -------------------------------------------------------------------------

void BuildPlayerCard(Node& root, CrashController* cc, Crash_PlayerManager* pm) {
    Node* card = ui::Panel(&root, "PlayerCard", {-514, 251}, {228, 206}, kBarPlate);
    // Pic_Mask and Pic_Ring are sized to this 92 px square. The mask, 132 px across with a 20 px
    // border, leaves a round hole of 92 px, and its outer radius of 66 just covers the picture's
    // corners, about 65 px from the centre. A picture of another size needs both changed.
    Node* pic = ui::Picture(card, "User_Pic", {0, -42}, {92, 92}, "common/avatar_default.svg", true);
    pic->blocksRaycasts = false;
    pm->User_Pic = pic->AddBehaviour<IMGLoader>();
    // Server pictures are square: a ring the colour of the card rounds them.
    ui::Panel(card, "Pic_Mask", {0, -42}, {132, 132}, {ui::kClear, ui::kRound, 20, tv::Color::Rgb(0x1c0629)})
        ->blocksRaycasts = false;
    ui::Panel(card, "Pic_Ring", {0, -42}, {96, 96}, {ui::kClear, ui::kRound, 3, ui::kGold})->blocksRaycasts = false;
    pm->Txt_UserName = ui::Label(card, "Txt_UserName", {0, 22}, {208, 26}, "", ui::kTextCaption, ui::kCream, true);
    Node* wallet = ui::Panel(card, "Wallet", {0, 66}, {206, 42}, ui::kAmountPlate);
    ui::Picture(wallet, "Coin", {-80, 0}, {30, 30}, "common/coin.svg")->blocksRaycasts = false;
    // The balance belongs to CrashController, while the name and picture of the same card belong
    // to Crash_PlayerManager.
    cc->coins_user = ui::Label(wallet, "coins_user", {16, 0}, {160, 30}, "0.00", ui::kTextCaption, ui::kGold, true);
}

}  // namespace

// Builds from back to front and fills the controllers' fields on the way. The controllers come
// first because the builders write into them, and the top bar also reads the history colours. The
// labels come last, since only then does every node with words exist.
void BuildCrashScene(Node& root) {
    ui::Panel(&root, "Background", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight}, {ui::kVelvet, 0});
    const Controllers c = BuildControllers(root);
    // The flight nodes are not children of this node; the controller reaches them through the
    // fields that the builders below fill in.
    Node* screen = tv::MakeNode(&root, "CrashController", {0, 0}, {0, 0});
    screen->blocksRaycasts = false;
    auto* cc = screen->AddBehaviour<CrashController>();
    BuildFlight(root, cc);
    BuildTopBar(root, c);
    BuildPlayerCard(root, cc, c.players);
    BuildBetPanel(root, cc, c.ui);
    // The pop-ups, above the game.
    BuildKeypad(root, cc);
    BuildFullHistory(root);
    BuildMenuAndRules(root);
    BuildLeaveDialog(root);
    // Built in English: the stored language replaces the words.
    labels::SetScreenLabels("Crash", &root, labels::PlayersLanguage());
}
