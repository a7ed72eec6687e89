/*
 * Turns a list of control points into a smooth curve that can be walked by distance. The
 * constructor samples each segment with CatmullRom and stores the running length at each sample;
 * At and Direction then look a distance up in that table through SampleIndexAt. samples_ and
 * lengths_ run in parallel, and control point i sits at index i * perSegment_.
 */
#include "platform/tween/spline.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

float Knot(float t, Vec2 a, Vec2 b, float alpha) {
    // The interval grows with distance to the power alpha: 16 units apart gives 4 for centripetal
    // spacing and 1 for uniform.
    float d = (b - a).Length();
    // Coincident neighbours would give a zero interval; keep a tiny one.
    return t + std::max(std::pow(d, alpha), 1e-4f);
}

}  // namespace

Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float s, float alpha) {
    if (s <= 0) return p1;
    if (s >= 1) return p2;
    // Barry and Goldman's pyramidal form, which takes any knot spacing.
    float t0 = 0;
    float t1 = Knot(t0, p0, p1, alpha);
    float t2 = Knot(t1, p1, p2, alpha);
    float t3 = Knot(t2, p2, p3, alpha);
    // From here t lies between t1 and t2. Three lines through neighbouring points are blended into
    // two curves, then into one; the divisions rely on Knot making each interval positive.
    float t = t1 + (t2 - t1) * s;
    Vec2 a1 = p0 * ((t1 - t) / (t1 - t0)) + p1 * ((t - t0) / (t1 - t0));
    Vec2 a2 = p1 * ((t2 - t) / (t2 - t1)) + p2 * ((t - t1) / (t2 - t1));
    Vec2 a3 = p2 * ((t3 - t) / (t3 - t2)) + p3 * ((t - t2) / (t3 - t2));
    Vec2 b1 = a1 * ((t2 - t) / (t2 - t0)) + a2 * ((t - t0) / (t2 - t0));
    Vec2 b2 = a2 * ((t3 - t) / (t3 - t1)) + a3 * ((t - t1) / (t3 - t1));
    return b1 * ((t2 - t) / (t2 - t1)) + b2 * ((t - t1) / (t2 - t1));
}

SplinePath::SplinePath(const std::vector<Vec2>& points, int samplesPerSegment, float alpha) {
    perSegment_ = std::max(1, samplesPerSegment);
    for (Vec2 p : points) {
        // One NaN or infinite point would spoil each length after it.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!points_.empty() && (p - points_.back()).Length() < 1e-2f) continue;
        points_.push_back(p);
    }
    if (points_.empty()) return;
    samples_.push_back(points_[0]);
    lengths_.push_back(0);
    const size_t n = points_.size();
    samples_.reserve((n - 1) * perSegment_ + 1);
    lengths_.reserve((n - 1) * perSegment_ + 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        Vec2 p1 = points_[i], p2 = points_[i + 1];
        // Mirrored end points give the open ends a natural tangent.
        Vec2 p0 = i > 0 ? points_[i - 1] : p1 * 2 - p2;
        Vec2 p3 = i + 2 < n ? points_[i + 2] : p2 * 2 - p1;
        for (int k = 1; k <= perSegment_; ++k) {
            // The last step takes the control point itself, which keeps the i * perSegment_ rule
            // exact.
            Vec2 q = k == perSegment_ ? p2 : CatmullRom(p0, p1, p2, p3, float(k) / perSegment_, alpha);
            lengths_.push_back(lengths_.back() + (q - samples_.back()).Length());
            samples_.push_back(q);
        }
    }
}

size_t SplinePath::SampleIndexAt(float distance) const {
    // The last sample whose distance is at or below `distance`, never the end.
    auto it = std::upper_bound(lengths_.begin(), lengths_.end(), distance);
    size_t i = it == lengths_.begin() ? 0 : size_t(it - lengths_.begin()) - 1;
    // Needs at least two samples, as size() - 2 would wrap around otherwise; both callers check
    // this first. The cap keeps i + 1 valid.
    return std::min(i, lengths_.size() - 2);
}

Vec2 SplinePath::At(float u) const {
    if (samples_.empty()) return {};
    if (samples_.size() == 1 || !(u > 0)) return samples_.front();
    if (u >= 1) return samples_.back();
    // With lengths 0, 10, 30 and u = 0.5, d is 15, i is 1 and the point lies 5 / 20 = 0.25 into
    // the second step.
    float d = u * Length();
    size_t i = SampleIndexAt(d);
    float span = lengths_[i + 1] - lengths_[i];
    float f = span > 0 ? (d - lengths_[i]) / span : 0.f;
    return Lerp(samples_[i], samples_[i + 1], std::clamp(f, 0.f, 1.f));
}

Vec2 SplinePath::Direction(float u) const {
    if (samples_.size() < 2 || Length() <= 0) return {};
    size_t i = SampleIndexAt(std::clamp(u, 0.f, 1.f) * Length());
    // Skip zero-length sample steps.
    for (size_t j = i; j + 1 < samples_.size(); ++j) {
        Vec2 d = samples_[j + 1] - samples_[j];
        float len = d.Length();
        if (len > 0) return d / len;
    }
    return {};
}

float SplinePath::ShareAtPoint(size_t i) const {
    if (Length() <= 0 || i >= points_.size()) return 0;
    // With 10 samples per segment, control point 2 is read at index 20.
    return lengths_[i * perSegment_] / Length();
}

}  // namespace tv
