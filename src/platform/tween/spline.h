#pragma once
// Catmull-Rom splines through a list of points, and a path over one that is
// walked by distance, so a tween along it moves at an even speed whatever the
// spacing of the points.
#include <vector>

#include "platform/math.h"

namespace tv {

// Knot spacing: 0 uniform, 0.5 centripetal (no cusps or loops where the
// points are unevenly spaced), 1 chordal.
inline constexpr float kCentripetal = 0.5f;
inline constexpr float kUniform = 0.f;

// The point at s in [0, 1] on the segment from p1 to p2 (p0 and p3 shape the
// ends). s = 0 gives p1 and s = 1 gives p2 exactly.
Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float s, float alpha = kCentripetal);

class SplinePath {
public:
    SplinePath() = default;
    // Points closer than a hundredth of a pixel to the previous one are
    // dropped: a repeated point has no direction to carry the curve. Each
    // segment is sampled `samplesPerSegment` times (at least 1); the
    // distance table is built from the samples.
    SplinePath(const std::vector<Vec2>& points, int samplesPerSegment, float alpha = kCentripetal);

    // The point at a share u in [0, 1] of the path's length. Control points
    // are samples, so the path passes through each of them exactly.
    Vec2 At(float u) const;
    // Unit direction of travel at u (zero on a path without length).
    Vec2 Direction(float u) const;
    float Length() const { return lengths_.empty() ? 0.f : lengths_.back(); }
    // Share of the length at which control point i (after dropping repeats)
    // is passed.
    float ShareAtPoint(size_t i) const;
    const std::vector<Vec2>& Points() const { return points_; }
    const std::vector<Vec2>& Samples() const { return samples_; }

private:
    size_t SampleIndexAt(float distance) const;
    std::vector<Vec2> points_;
    std::vector<Vec2> samples_;
    std::vector<float> lengths_;  // distance from the start at each sample
    int perSegment_ = 1;
};

}  // namespace tv
