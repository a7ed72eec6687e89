/*
 * Builds cards, chips and result markers as small trees of scene nodes, with most measures scaled
 * from the size asked for. CardFace, CardBack, Chip and Marker first destroy the parent's
 * children, so a repeated call replaces the art, while Suit, Ring and Outline only add a node. A
 * server id goes through ParseCardId to a CardId, which CardFace draws with RankLabel and Suit.
 * Positions count from the parent's centre, with y growing downwards, and nodes added later are
 * meant to lie over earlier ones.
 */
#include "games/dragon_tiger/dt_art.h"

#include <algorithm>
#include <cmath>

#include "platform/json/value.h"
#include "ui/widgets.h"

using tv::Color;
using tv::Node;
using tv::Vec2;
using ui::kClear;
using ui::kWhite;

namespace dt_art {

namespace {
// Letters drawn on the art are flat: no shadow under them.
Node* Flat(Node* label) {
    label->Txt().shadow = ui::kClear;
    return label;
}

// Base piece of the art. It takes no raycasts, so a touch isn't caught by the decoration.
Node* Shape(Node* parent, const std::string& name, Vec2 pos, Vec2 size, tv::Shape shape, Color c) {
    Node* n = tv::MakeNode(parent, name, pos, size);
    n->Img().shape = shape;
    n->Img().color = c;
    n->blocksRaycasts = false;
    return n;
}

// Rounded lobes with a diamond below: the heart; flipped, the body of a spade.
void Lobes(Node* g, float s, bool flipped, Color c) {
    // Mirrors the figure by changing the sign of each y. For a heart the circles sit 0.1 s above
    // the centre and the square 0.075 s below it; for a spade it is the other way round.
    const float k = flipped ? -1.f : 1.f;
    Shape(g, "L", {-0.235f * s, -0.1f * s * k}, {0.54f * s, 0.54f * s}, tv::Shape::Circle, c);
    Shape(g, "R", {0.235f * s, -0.1f * s * k}, {0.54f * s, 0.54f * s}, tv::Shape::Circle, c);
    Node* d = Shape(g, "V", {0, 0.075f * s * k}, {0.5f * s, 0.5f * s}, tv::Shape::Rect, c);
    // The turned square's half diagonal is about 0.354 s, so the heart's tip ends about 0.43 s
    // below the centre, inside the symbol's box.
    d->rotation = 45;
}

// Shared by spade and club. The stem starts 0.06 s below the centre, inside the body, so no gap
// shows between them.
void Stem(Node* g, float s, Color c) {
    Shape(g, "Stem", {0, 0.24f * s}, {0.11f * s, 0.36f * s}, tv::Shape::Rect, c);
    Node* foot = Shape(g, "Foot", {0, 0.4f * s}, {0.38f * s, 0.1f * s}, tv::Shape::RoundRect, c);
    foot->Img().cornerRadius = 0.05f * s;
}
}  // namespace

// Gives the 52 ids in the order of kSuits, from "heart-1" to "spade-13", in the spelling
// ParseCardId reads.
std::vector<std::string> AllCardIds() {
    std::vector<std::string> ids;
    for (const char* s : kSuits)
        for (int r = 1; r <= 13; ++r) ids.push_back(std::string(s) + "-" + std::to_string(r));
    return ids;
}

// Splits at the first dash: "heart-12" gives 'H' and 12. Text without a dash, an unknown suit or a
// rank outside 1 to 13 gives nullopt, which DT_CardView takes as the sign to show the name as a
// plain picture. Suit names must match exactly, in lower case.
std::optional<CardId> ParseCardId(const std::string& id) {
    size_t dash = id.find('-');
    if (dash == std::string::npos) return std::nullopt;
    const std::string suit = id.substr(0, dash);
    char s = suit == "heart" ? 'H' : suit == "diamond" ? 'D' : suit == "club" ? 'C' : suit == "spade" ? 'S' : 0;
    if (!s) return std::nullopt;
    auto r = jv::ParseInt(id.substr(dash + 1));
    if (!r || *r < 1 || *r > 13) return std::nullopt;
    return CardId{s, *r};
}

std::string RankLabel(const std::string& rank) {
    if (rank == "1") return "A";
    if (rank == "11") return "J";
    if (rank == "12") return "Q";
    if (rank == "13") return "K";
    return rank;
}

// All parts hang under one node of size s, so the caller can place or turn the symbol as a whole,
// as the corner indices do. Any letter other than H, S or C draws the diamond.
void Suit(Node* parent, const std::string& name, char suit, Vec2 pos, float s, Color c) {
    Node* g = tv::MakeNode(parent, name, pos, {s, s});
    g->blocksRaycasts = false;
    switch (suit) {
        case 'H': Lobes(g, s, false, c); break;
        case 'S':
            Lobes(g, s, true, c);
            Stem(g, s, c);
            break;
        case 'C':
            Shape(g, "Top", {0, -0.22f * s}, {0.44f * s, 0.44f * s}, tv::Shape::Circle, c);
            Shape(g, "L", {-0.23f * s, 0.07f * s}, {0.44f * s, 0.44f * s}, tv::Shape::Circle, c);
            Shape(g, "R", {0.23f * s, 0.07f * s}, {0.44f * s, 0.44f * s}, tv::Shape::Circle, c);
            // The two lower circles are 0.44 s wide with centres 0.46 s apart, so a slit stays
            // open between them; this small circle closes it above the stem.
            Shape(g, "Mid", {0, 0}, {0.26f * s, 0.26f * s}, tv::Shape::Circle, c);
            Stem(g, s, c);
            break;
        default: {  // diamond: a turned square pressed narrow
            Node* narrow = tv::MakeNode(g, "Narrow", {0, 0}, {s, s});
            // The squeeze is on a parent node so that it acts across the turned square and not
            // along its sides. The diagonal of about 0.93 s stays as the height, and the width
            // becomes about 0.69 s.
            narrow->scale = {0.74f, 1.f};
            narrow->blocksRaycasts = false;
            Node* d = Shape(narrow, "V", {0, 0}, {0.66f * s, 0.66f * s}, tv::Shape::Rect, c);
            d->rotation = 45;
            break;
        }
    }
}

// Clears the parent, then puts everything under one paper panel. Ranks 11 to 13 get the framed
// letter, the others a single large suit symbol, so the number of a 2 to 10 is read from the
// corners only.
void CardFace(Node* parent, const CardId& card, Vec2 size) {
    parent->DestroyChildren();
    const float w = size.x, h = size.y;
    const Color ink = card.suit == 'H' || card.suit == 'D' ? kInkRed : kInkBlack;
    Node* base =
        ui::Panel(parent, "Face", {0, 0}, size, {ui::Fill(kCardPaper, Color::Rgb(0xf1eadb)), w * 0.09f, 2, kCardEdge});
    base->blocksRaycasts = false;
    const std::string rank = RankLabel(std::to_string(card.rank));

    // Corner indices; the lower one is turned round as on a real card.
    for (int corner = 0; corner < 2; ++corner) {
        Node* idx = tv::MakeNode(base, corner ? "Index_BR" : "Index_TL", {0, 0}, {w * 0.26f, h * 0.34f});
        idx->position = corner ? Vec2{w * 0.355f, h * 0.3f} : Vec2{-w * 0.355f, -h * 0.3f};
        // Turning the whole index node carries the rank and the pip with it, so both corners share
        // the same child positions.
        idx->rotation = corner ? 180.f : 0.f;
        idx->blocksRaycasts = false;
        Flat(ui::Label(idx, "Rank", {0, -h * 0.065f}, {w * 0.3f, h * 0.2f}, rank, h * 0.17f, ink, true));
        Suit(idx, "Pip", card.suit, {0, h * 0.085f}, w * 0.15f, ink);
    }

    if (card.rank >= 11) {
        // Court cards: a framed panel with the letter and the suit.
        Node* frame = ui::Panel(base, "Court", {0, 0}, {w * 0.46f, h * 0.6f},
                                {ui::Fill(Color::Rgb(0xfff1c9), Color::Rgb(0xf3cf7a)), w * 0.05f, 2, ink});
        frame->blocksRaycasts = false;
        Node* crown = ui::Panel(frame, "Band", {0, -h * 0.22f}, {w * 0.4f, h * 0.06f}, {ink.WithAlpha(0.85f), 3});
        crown->blocksRaycasts = false;
        Flat(ui::Label(frame, "Letter", {0, -h * 0.04f}, {w * 0.42f, h * 0.3f}, rank, h * 0.25f, ink, true));
        Suit(frame, "Big", card.suit, {0, h * 0.18f}, w * 0.2f, ink);
    } else {
        // The ace's symbol is half the card's width, the number cards' two fifths.
        const float big = card.rank == 1 ? w * 0.5f : w * 0.4f;
        Suit(base, "Big", card.suit, {0, h * 0.02f}, big, ink);
        if (card.rank == 1) {
            // The ace of spades carries the house's flourish.
            if (card.suit == 'S') Ring(base, "Flourish", {0, h * 0.02f}, w * 0.74f, 2.5f, ui::kGoldDeep);
        }
    }
}

void CardBack(Node* parent, Vec2 size) {
    parent->DestroyChildren();
    const float w = size.x, h = size.y;
    Node* base = ui::Panel(parent, "Back", {0, 0}, size,
                           {ui::Fill(Color::Rgb(0xa3182b), Color::Rgb(0x5e0915)), w * 0.09f, 3, ui::kGold});
    base->blocksRaycasts = false;
    Node* inner =
        ui::Panel(base, "Inset", {0, 0}, {w - 16, h - 16}, {kClear, w * 0.06f, 1.5f, ui::kGold.WithAlpha(0.8f)});
    inner->blocksRaycasts = false;
    // A lattice of small diamonds, symmetric so the back reads the same
    // whichever way the card faces.
    const int cols = 4, rows = 6;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // Spreads the columns evenly about the centre: with w = 124 the span is 90 and the
            // four x values are -45, -15, 15 and 45. The rows work the same way with the height.
            float x = (c - (cols - 1) * 0.5f) * (w - 34) / (cols - 1);
            float y = (r - (rows - 1) * 0.5f) * (h - 34) / (rows - 1);
            Node* d = Shape(inner, "L" + std::to_string(r) + std::to_string(c), {x, y}, {w * 0.1f, w * 0.1f},
                            tv::Shape::Rect, ui::kGold.WithAlpha(0.32f));
            d->rotation = 45;
        }
    // Added to the base after the inset, so it covers the middle of the lattice.
    Node* medal = Shape(base, "Medal", {0, 0}, {w * 0.56f, w * 0.56f}, tv::Shape::Circle, Color::Rgb(0x6e0b19));
    medal->Img().outlineWidth = 3;
    medal->Img().outlineColor = ui::kGold;
    Node* gem = Shape(medal, "Gem", {0, 0}, {w * 0.24f, w * 0.24f}, tv::Shape::Rect, ui::kGold);
    gem->rotation = 45;
    Shape(medal, "GemCore", {0, 0}, {w * 0.1f, w * 0.1f}, tv::Shape::Circle, Color::Rgb(0xfff3c4));
}

// Shortens whole thousands only: "5000" becomes "5K", while "500", "1500" and text that isn't a
// number come back unchanged.
std::string ChipLabel(const std::string& value) {
    auto v = jv::ParseInt(value);
    if (v && *v >= 1000 && *v % 1000 == 0) return std::to_string(*v / 1000) + "K";
    return value;
}

void Chip(Node* parent, const std::string& value, float d) {
    parent->DestroyChildren();
    // Grey with white spots is the look of the template chip and of a value not listed below. A
    // new value in kChipValues needs its own case here to get a colour.
    Color body = Color::Rgb(0x8a8f99), edge = kWhite;
    auto v = jv::ParseInt(value);
    if (v) switch (*v) {
            case 10: body = Color::Rgb(0x2f7de1); break;
            case 50: body = Color::Rgb(0xe0492f); break;
            case 100: body = Color::Rgb(0x1f9e4f); break;
            case 500: body = Color::Rgb(0x7a3fd1); break;
            case 1000:
                body = Color::Rgb(0x222228);
                edge = ui::kGold;
                break;
            case 5000:
                body = Color::Rgb(0xd9a21b);
                edge = Color::Rgb(0x5a2b00);
                break;
            default: break;
        }
    // Comes before the disc so that it lies beneath it, with only the lower right edge showing.
    Node* shadow = Shape(parent, "Shadow", {d * 0.04f, d * 0.07f}, {d, d}, tv::Shape::Circle, Color{0, 0, 0, 0.35f});
    (void)shadow;
    Node* disc = Shape(parent, "Disc", {0, 0}, {d, d}, tv::Shape::Circle, body);
    disc->Img().outlineWidth = std::max(1.5f, d * 0.04f);
    disc->Img().outlineColor = Color{0, 0, 0, 0.45f};
    // Edge spots, as on a casino chip.
    for (int i = 0; i < 8; ++i) {
        // Eight spots, 45 degrees apart, in radians for the sine and cosine.
        float a = i * 3.14159265f / 4;
        Node* spot = Shape(disc, "Spot" + std::to_string(i), {std::cos(a) * d * 0.39f, std::sin(a) * d * 0.39f},
                           {d * 0.16f, d * 0.09f}, tv::Shape::Rect, edge);
        // Keeps each spot's long side along the rim: the right-hand spot (i = 0) is turned by 90
        // degrees, the bottom one (i = 2) by 0.
        spot->rotation = -i * 45.f + 90.f;
    }
    Node* face = Shape(disc, "Inlay", {0, 0}, {d * 0.64f, d * 0.64f}, tv::Shape::Circle, body);
    face->Img().outlineWidth = std::max(1.f, d * 0.035f);
    face->Img().outlineColor = edge.WithAlpha(0.9f);
    Node* shine =
        Shape(disc, "Shine", {-d * 0.12f, -d * 0.16f}, {d * 0.34f, d * 0.2f}, tv::Shape::Circle, Color{1, 1, 1, 0.18f});
    (void)shine;
    // The template chip has no label. Otherwise the text takes the colour of the edge spots.
    if (!value.empty())
        ui::Label(disc, "Value", {0, 0}, {d * 0.6f, d * 0.4f}, ChipLabel(value), d * 0.3f,
                  edge == kWhite ? kWhite : edge, true)
            ->Txt()
            .shadow = Color{0, 0, 0, 0.6f};
}

Node* Ring(Node* parent, const std::string& name, Vec2 pos, float d, float width, Color c) {
    Node* n = tv::MakeNode(parent, name, pos, {d, d});
    n->blocksRaycasts = false;
    auto& l = n->Line();
    l.width = width;
    l.color = c;
    const int seg = 48;
    // The line runs along the middle of its width, so the radius is reduced by half of it: d = 100
    // and width = 4 give 48, and the outer edge stays at 50.
    const float r = (d - width) * 0.5f;
    // Runs to seg inclusive, 49 points for 48 segments, so the last point falls back on the first
    // and closes the ring.
    for (int i = 0; i <= seg; ++i) {
        float a = 6.2831853f * i / seg;
        l.points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return n;
}

Node* Outline(Node* parent, const std::string& name, Vec2 pos, Vec2 size, float radius, float width, Color c) {
    Node* n = tv::MakeNode(parent, name, pos, size);
    n->blocksRaycasts = false;
    auto& l = n->Line();
    l.width = width;
    l.color = c;
    const float hx = (size.x - width) * 0.5f, hy = (size.y - width) * 0.5f;
    // A radius too large for the box becomes the largest that fits: size 100 by 40 with width 4
    // allows at most 18. The width must not exceed either side, since std::clamp needs an upper
    // bound not below the lower one.
    const float r = std::clamp(radius, 0.f, std::min(hx, hy));
    // Clockwise from the top right. Each start angle belongs to the centre of the same index, so
    // the two tables must keep the same order.
    const Vec2 centres[4] = {{hx - r, -hy + r}, {hx - r, hy - r}, {-hx + r, hy - r}, {-hx + r, -hy + r}};
    const float start[4] = {-90, 0, 90, 180};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= 6; ++i) {
            // Seven points per corner in steps of 15 degrees. The straight sides need no points of
            // their own: they are the lines from one arc's end to the next one's start.
            float a = (start[k] + 15.f * i) * 3.14159265f / 180.f;
            l.points.push_back({centres[k].x + r * std::cos(a), centres[k].y + r * std::sin(a)});
        }
    l.points.push_back(l.points.front());
    return n;
}

// An empty name draws a faint empty slot. Any name other than the dragon's or the tiger's,
// kMarkTie included, draws the green disc with "=".
void Marker(Node* parent, const std::string& sprite, float d) {
    parent->DestroyChildren();
    if (sprite.empty()) {
        Node* slot = Shape(parent, "Empty", {0, 0}, {d, d}, tv::Shape::Circle, Color{0, 0, 0, 0.25f});
        slot->Img().outlineWidth = 1.5f;
        slot->Img().outlineColor = Color{1, 1, 1, 0.25f};
        return;
    }
    Color c = kTieGreen;
    std::string letter = "T";
    if (sprite == kMarkDragon)
        c = kDragonRed, letter = "D";
    else if (sprite == kMarkTiger)
        c = kTigerBlue, letter = "T";
    else
        letter = "=";
    Node* disc = Shape(parent, "Disc", {0, 0}, {d, d}, tv::Shape::Circle, c);
    disc->Img().outlineWidth = std::max(1.f, d * 0.08f);
    disc->Img().outlineColor = Color{1, 1, 1, 0.85f};
    Flat(ui::Label(disc, "Letter", {0, -d * 0.02f}, {d, d}, letter, d * 0.56f, kWhite, true));
}

}  // namespace dt_art
