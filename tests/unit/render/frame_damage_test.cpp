// A piece's hash covers everything that decides its pixels, its place too.
// Damage between frames: a pixel may only change where a piece appeared,
// went, changed or moved in the drawing order, and nothing else is redrawn.
#include "platform/render/frame_damage.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

using Piece = tv::FrameDamage::Piece;

// Takes a corner and a size, while Piece holds two corners: P(2, 100, 100) spans 100 to 120 both
// ways.
Piece P(uint64_t hash, float x, float y, float w = 20, float h = 20) { return {hash, x, y, x + w, y + h}; }

// Plays one frame. The order of Add calls is the drawing order and is part of what gets compared,
// and Compare must come after the last Add.
void Frame(tv::FrameDamage& d, const std::vector<Piece>& pieces, bool everything = false) {
    d.Begin();
    for (const Piece& p : pieces) d.Add(p);
    d.Compare(everything);
}

// Right and bottom edges are exclusive, so a point on the border between two rectangles belongs to
// one of them.
bool Covers(const tv::FrameDamage& d, float x, float y) {
    if (d.full()) return true;
    for (const auto& r : d.rects())
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
    return false;
}

// A background over the whole 1280x720 screen, with three small pieces far apart so that their
// damage cannot merge by accident.
const std::vector<Piece> kTable = {P(1, 0, 0, 1280, 720), P(2, 100, 100), P(3, 600, 300), P(4, 1000, 600)};

TEST(FrameDamage, FirstFrameAndForcedFramesAreDrawnWhole) {
    tv::FrameDamage d;
    Frame(d, kTable);
    EXPECT_TRUE(d.full());
    Frame(d, kTable);
    EXPECT_TRUE(d.none());
    EXPECT_EQ(d.area(), 0.f);
    Frame(d, kTable, true);
    EXPECT_TRUE(d.full());
    // After Forget there is no earlier frame to compare with, so even an identical list is drawn
    // whole.
    d.Forget();
    Frame(d, kTable);
    EXPECT_TRUE(d.full());
}

TEST(FrameDamage, OnlyWhatChangedIsDamaged) {
    struct Case {
        const char* what;
        std::vector<Piece> next;
        std::vector<std::pair<float, float>> damaged, clean;
    };
    // The clean points still lie on the background, so they also show that an unchanged piece
    // underneath is not counted as damage.
    const Case cases[] = {
        {"a piece moves: where it was and where it is",
         {kTable[0], P(22, 300, 100), kTable[2], kTable[3]},
         {{110, 110}, {310, 110}},
         {{610, 310}, {1010, 610}, {200, 400}}},
        {"a piece changes in place (its colour, its text)",
         {kTable[0], kTable[1], P(33, 600, 300), kTable[3]},
         {{610, 310}},
         {{110, 110}, {1010, 610}}},
        {"a piece goes", {kTable[0], kTable[1], kTable[3]}, {{610, 310}}, {{110, 110}, {1010, 610}}},
        {"a piece comes", {kTable[0], kTable[1], kTable[2], P(5, 50, 650), kTable[3]}, {{60, 660}}, {{110, 110}}},
        {"two overlapping pieces swap their order",
         {kTable[0], P(3, 600, 300), P(2, 605, 305), kTable[3]},
         {{610, 310}},
         {{1010, 610}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tv::FrameDamage d;
        Frame(d, kTable);
        std::vector<Piece> first = kTable;
        // The swap needs its own starting frame: the same two pieces at the same places, in the
        // opposite order. Otherwise piece 2 would also have moved from 100, 100.
        if (std::string(c.what).find("swap") != std::string::npos)
            first = {kTable[0], P(2, 605, 305), P(3, 600, 300), kTable[3]};
        // The first frame is drawn whole, so this second one sets the starting point and the third
        // gives the damage under test.
        Frame(d, first);
        Frame(d, c.next);
        ASSERT_FALSE(d.full());
        for (auto [x, y] : c.damaged) EXPECT_TRUE(Covers(d, x, y)) << x << "," << y;
        for (auto [x, y] : c.clean) EXPECT_FALSE(Covers(d, x, y)) << x << "," << y;
        // A piece of 20x20 is 400 of 921600 pixels, so even two places stay far below this share
        // of the screen.
        EXPECT_LT(d.area(), 0.05f);
    }
}

TEST(FrameDamage, DamageOverMostOfTheScreenIsOneFullRedraw) {
    tv::FrameDamage d;
    Frame(d, kTable);
    std::vector<Piece> moved = kTable;
    moved[0].hash = 99;  // the background itself changed
    Frame(d, moved);
    EXPECT_TRUE(d.full());
    // Pieces off the screen or with no finite size are handled, not trusted.
    Frame(d, kTable);
    // The frame before puts the plain table back, which leaves the off-screen piece as the one
    // difference.
    Frame(d, {kTable[0], P(7, -500, -500), kTable[1], kTable[2], kTable[3]});
    EXPECT_TRUE(d.none() || d.area() < 0.01f);
    // An infinite right edge gives no usable rectangle, so the whole frame is redrawn.
    Frame(d, {kTable[0], Piece{8, 0, 0, std::numeric_limits<float>::infinity(), 10}, kTable[1], kTable[2], kTable[3]});
    EXPECT_TRUE(d.full());
}

}  // namespace
