#include "platform/render/frame_damage.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {
// Linear filtering and SDL's rounding of rectangles reach a pixel beyond a
// piece's exact box.
constexpr float kMargin = 2;
// A piece found this far ahead in the last frame's order (past a run of
// particles that all moved, say) counts as the same piece only when the one
// after it matches too, so a lone look-alike does not declare everything in
// between changed.
constexpr size_t kNearSkip = 64;
// Past this share of tiles one full redraw is cheaper than many clipped ones.
constexpr float kFullShare = 0.6f;
}  // namespace

void FrameDamage::Begin() { cur_.clear(); }

void FrameDamage::Mark(const Piece& p) {
    if (!std::isfinite(p.x0) || !std::isfinite(p.y0) || !std::isfinite(p.x1) || !std::isfinite(p.y1)) {
        std::fill(tiles_.begin(), tiles_.end(), 1);
        return;
    }
    const float x0 = std::max(0.f, p.x0 - kMargin), y0 = std::max(0.f, p.y0 - kMargin);
    const float x1 = std::min(float(kCols * kTile) - 1, p.x1 + kMargin);
    const float y1 = std::min(float(kRows * kTile) - 1, p.y1 + kMargin);
    if (x1 < x0 || y1 < y0) return;  // off screen
    const int c0 = static_cast<int>(x0) / kTile, c1 = static_cast<int>(x1) / kTile;
    const int r0 = static_cast<int>(y0) / kTile, r1 = static_cast<int>(y1) / kTile;
    for (int r = r0; r <= r1; ++r) std::fill(tiles_.begin() + r * kCols + c0, tiles_.begin() + r * kCols + c1 + 1, 1);
}

void FrameDamage::Compare(bool everything) {
    rects_.clear();
    full_ = everything || !havePrev_;
    area_ = full_ ? 1.f : 0.f;
    if (!full_) {
        std::fill(tiles_.begin(), tiles_.end(), 0);
        std::vector<uint8_t> used(prev_.size(), 0);
        bool sorted = false;
        size_t next = 0;
        for (size_t ci = 0; ci < cur_.size(); ++ci) {
            const Piece& c = cur_[ci];
            if (next < prev_.size() && prev_[next].hash == c.hash) {
                used[next++] = 1;
                continue;
            }
            if (!sorted) {
                lookup_.resize(prev_.size());
                for (size_t i = 0; i < prev_.size(); ++i) lookup_[i] = static_cast<uint32_t>(i);
                std::sort(lookup_.begin(), lookup_.end(), [&](uint32_t a, uint32_t b) {
                    return prev_[a].hash != prev_[b].hash ? prev_[a].hash < prev_[b].hash : a < b;
                });
                sorted = true;
            }
            auto it = std::lower_bound(lookup_.begin(), lookup_.end(), std::pair{c.hash, next},
                                       [&](uint32_t i, const std::pair<uint64_t, size_t>& k) {
                                           return prev_[i].hash != k.first ? prev_[i].hash < k.first : i < k.second;
                                       });
            const bool found = it != lookup_.end() && prev_[*it].hash == c.hash;
            const bool near = found && *it < next + kNearSkip;
            const bool confirmed =
                found && ci + 1 < cur_.size() && *it + 1 < prev_.size() && prev_[*it + 1].hash == cur_[ci + 1].hash;
            if (near || confirmed) {
                used[*it] = 1;
                next = *it + 1;
            } else {
                Mark(c);
            }
        }
        for (size_t i = 0; i < prev_.size(); ++i)
            if (!used[i]) Mark(prev_[i]);

        const int marked = static_cast<int>(std::count(tiles_.begin(), tiles_.end(), 1));
        area_ = static_cast<float>(marked) / (kCols * kRows);
        if (area_ > kFullShare) {
            full_ = true;
        } else if (marked) {
            // Runs of tiles in each row; a run directly below one of the same
            // width extends it.
            std::vector<size_t> open, nextOpen;
            for (int r = 0; r < kRows; ++r) {
                nextOpen.clear();
                for (int c = 0; c < kCols;) {
                    if (!tiles_[r * kCols + c]) {
                        ++c;
                        continue;
                    }
                    int e = c;
                    while (e < kCols && tiles_[r * kCols + e]) ++e;
                    const int x = c * kTile, w = (e - c) * kTile;
                    size_t found = rects_.size();
                    for (size_t o : open)
                        if (rects_[o].x == x && rects_[o].w == w) found = o;
                    if (found == rects_.size()) rects_.push_back({x, r * kTile, w, 0});
                    rects_[found].h += kTile;
                    nextOpen.push_back(found);
                    c = e;
                }
                open.swap(nextOpen);
            }
        }
    }
    if (full_) area_ = 1;
    prev_.swap(cur_);
    cur_.clear();
    havePrev_ = true;
}

}  // namespace tv
