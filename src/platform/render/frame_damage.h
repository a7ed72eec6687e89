#pragma once
// What changed on screen between two frames, so a backend redraws only there.
//
// A frame is recorded as pieces in drawing order: a quad, a fan, a band of
// triangles that share vertices. Each piece has a hash of everything that
// decides its pixels (texture, clip, vertices, colours) and a bounding box. A
// pixel can differ from the frame before only where a piece appeared,
// disappeared, changed or moved in the drawing order; everywhere else the
// same pieces cover it in the same order. That damage is collected on a grid
// of tiles and handed out as a few rectangles.
#include <cstdint>
#include <vector>

namespace tv {

struct DamageRect {
    int x = 0, y = 0, w = 0, h = 0;  // logical pixels, whole tiles clamped to the screen
};

class FrameDamage {
public:
    static constexpr int kTile = 16;  // logical pixels
    static constexpr int kCols = 80, kRows = 45;

    struct Piece {
        uint64_t hash = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // logical pixels
    };

    // Starts recording the next frame; the one recorded before is what the
    // screen shows.
    void Begin();
    void Add(const Piece& p) { cur_.push_back(p); }
    // Compares the recorded frame with the one before it. `everything` (the
    // first frame, a new target, another clear colour) damages the whole
    // screen.
    void Compare(bool everything);
    // After Compare: nothing to draw, draw everything, or draw `rects()`.
    bool none() const { return !full_ && rects_.empty(); }
    bool full() const { return full_; }
    const std::vector<DamageRect>& rects() const { return rects_; }
    // Share of the screen the damage covers, 0..1.
    float area() const { return area_; }
    // The next Compare damages everything (the screen was lost or replaced).
    void Forget() { prev_.clear(), havePrev_ = false; }

private:
    void Mark(const Piece& p);

    std::vector<Piece> prev_, cur_;
    bool havePrev_ = false;
    std::vector<uint8_t> tiles_ = std::vector<uint8_t>(kCols * kRows);
    std::vector<DamageRect> rects_;
    std::vector<uint32_t> lookup_;  // previous pieces sorted by hash, built when the order breaks
    bool full_ = true;
    float area_ = 1;
};

}  // namespace tv
