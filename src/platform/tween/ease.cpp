/*
 * Computes eased progress for tweens, from named curve functions or from a table of keys. Evaluate
 * clamps the time to [0, 1] and calls the function EaseFunction finds by the enum's integer value;
 * EaseFromName goes the other way and turns a row number back into an Ease, so the table rows must
 * stay in enum order. EaseCurve clamps in the same way, then joins its own keys by straight lines.
 * Nothing here keeps state between calls.
 */
#include "platform/tween/ease.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace tv {

namespace {

constexpr float kPi = 3.14159265358979f;
// The usual overshoot of the Back curves (about 10 %).
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;
// The elastic sines take 10t, so 2 pi / 3 per unit makes one full swing last 0.3 of the tween;
// InOutElastic takes 20t with 4.5, a swing of 0.225.
constexpr float kElastic = 2 * kPi / 3;
constexpr float kElasticInOut = 2 * kPi / 4.5f;

// clang-format off
float Linear(float t) { return t; }
float InQuad(float t) { return t * t; }
float OutQuad(float t) { return 1 - (1 - t) * (1 - t); }
// Two mirrored halves meet at 0.5: t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 /
// 2 = 0.875. The InOut curves of higher power below work the same way.
float InOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2; }
float InCubic(float t) { return t * t * t; }
float OutCubic(float t) { return 1 - std::pow(1 - t, 3.f); }
float InOutCubic(float t) { return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2; }
float InQuart(float t) { return t * t * t * t; }
float OutQuart(float t) { return 1 - std::pow(1 - t, 4.f); }
float InOutQuart(float t) { return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.f) / 2; }
float InQuint(float t) { return t * t * t * t * t; }
float OutQuint(float t) { return 1 - std::pow(1 - t, 5.f); }
float InOutQuint(float t) { return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.f) / 2; }
// clang-format on
float InSine(float t) { return t >= 1 ? 1 : 1 - std::cos(t * kPi / 2); }
float OutSine(float t) { return std::sin(t * kPi / 2); }
// The end is returned outright, so rounding in pi and the cosine cannot leave the value slightly
// off 1.
float InOutSine(float t) { return t >= 1 ? 1 : -(std::cos(kPi * t) - 1) / 2; }
// The exponential curves are cut at the ends: 2^(10t-10) never reaches 0 by
// itself.
float InExpo(float t) { return t <= 0 ? 0 : t >= 1 ? 1 : std::pow(2.f, 10 * t - 10); }
float OutExpo(float t) { return t >= 1 ? 1 : t <= 0 ? 0 : 1 - std::pow(2.f, -10 * t); }
float InOutExpo(float t) {
    // Without the cuts t = 0 would give 2^-10 / 2, about 0.0005, and t = 1 would stop short of 1
    // by as much.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
}
// Rounding could push the difference just below zero, where the square root gives NaN; max keeps
// it at zero.
float InCirc(float t) { return 1 - std::sqrt(std::max(0.f, 1 - t * t)); }
float OutCirc(float t) { return std::sqrt(std::max(0.f, 1 - (t - 1) * (t - 1))); }
float InOutCirc(float t) {
    return t < 0.5f ? (1 - std::sqrt(std::max(0.f, 1 - 4 * t * t))) / 2
                    : (std::sqrt(std::max(0.f, 1 - std::pow(-2 * t + 2, 2.f))) + 1) / 2;
}
// Dips below zero first: t = 0.5 gives 0.338 - 0.425, about -0.088.
float InBack(float t) { return t >= 1 ? 1 : (kBack + 1) * t * t * t - kBack * t * t; }
float OutBack(float t) {
    if (t >= 1) return 1;
    // u runs from -1 to 0, which mirrors InBack: t = 0.5 gives about 1.088, past the target before
    // it settles.
    float u = t - 1;
    return 1 + (kBack + 1) * u * u * u + kBack * u * u;
}
float InOutBack(float t) {
    if (t >= 1) return 1;
    return t < 0.5f ? (std::pow(2 * t, 2.f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                    : (std::pow(2 * t - 2, 2.f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) + 2) / 2;
}
float InElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // The offset 10.75 puts the sine at -pi / 2 when t = 1, so the formula runs into the pinned
    // value 1 without a jump.
    return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * kElastic);
}
float OutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * kElastic) + 1;
}
float InOutElastic(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // At t = 0.5 both sines are -1 and both powers are 1, so each half gives 0.5.
    return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2
                    : (std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * kElasticInOut)) / 2 + 1;
}
float OutBounce(float t) {
    // Four parabolas of equal steepness, which touch 1 where they meet. The first ends at t = 1 /
    // 2.75, and the later ones are shifted to their own lowest points of 0.75, 0.9375 and
    // 0.984375.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t >= 1) return 1;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
// OutBounce played backwards and upside down; its exact 1 at the end becomes an exact 0 here.
float InBounce(float t) { return 1 - OutBounce(1 - t); }
float InOutBounce(float t) { return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2; }

// One row of kTable. A row missing there would still compile and leave a null fn in the last
// entry.
struct Entry {
    std::string_view name;
    EaseFn fn;
};

// clang-format off
constexpr std::array<Entry, kEaseCount> kTable{{
    {"Linear", Linear},
    {"InQuad", InQuad}, {"OutQuad", OutQuad}, {"InOutQuad", InOutQuad},
    {"InCubic", InCubic}, {"OutCubic", OutCubic}, {"InOutCubic", InOutCubic},
    {"InQuart", InQuart}, {"OutQuart", OutQuart}, {"InOutQuart", InOutQuart},
    {"InQuint", InQuint}, {"OutQuint", OutQuint}, {"InOutQuint", InOutQuint},
    {"InSine", InSine}, {"OutSine", OutSine}, {"InOutSine", InOutSine},
    {"InExpo", InExpo}, {"OutExpo", OutExpo}, {"InOutExpo", InOutExpo},
    {"InCirc", InCirc}, {"OutCirc", OutCirc}, {"InOutCirc", InOutCirc},
    {"InBack", InBack}, {"OutBack", OutBack}, {"InOutBack", InOutBack},
    {"InElastic", InElastic}, {"OutElastic", OutElastic}, {"InOutElastic", InOutElastic},
    {"InBounce", InBounce}, {"OutBounce", OutBounce}, {"InOutBounce", InOutBounce},
}};
// clang-format on

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower is undefined for negative values, so bytes above 127 go through unsigned char first.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

float Clamp01(float t) {
    if (!(t > 0)) return 0;  // also NaN
    return t < 1 ? t : 1;
}

}  // namespace

EaseFn EaseFunction(Ease e) {
    int i = static_cast<int>(e);
    return i >= 0 && i < kEaseCount ? kTable[i].fn : Linear;
}

float Evaluate(Ease e, float t) { return EaseFunction(e)(Clamp01(t)); }

std::string_view EaseName(Ease e) {
    int i = static_cast<int>(e);
    return i >= 0 && i < kEaseCount ? kTable[i].name : std::string_view("Linear");
}

std::optional<Ease> EaseFromName(std::string_view name) {
    // A bare "ease" keeps its four letters and matches no row, so it gives nullopt.
    if (name.size() > 4 && SameLetters(name.substr(0, 4), "ease")) name.remove_prefix(4);
    for (int i = 0; i < kEaseCount; ++i)
        if (SameLetters(kTable[i].name, name)) return static_cast<Ease>(i);
    return std::nullopt;
}

float EaseCurve::operator()(float t) const {
    t = Clamp01(t);
    if (keys.empty()) return t;
    if (t <= keys.front().first) return keys.front().second;
    if (t >= keys.back().first) return keys.back().second;
    // Finds the first key later than t; the two returns above ensure that it exists and has a key
    // before it. With keys (0, 0), (0.5, 1), (1, 0) and t = 0.25 the result is 0 + 1 * (0.25 /
    // 0.5) = 0.5. Where inner keys share a time, the last of them counts from that time on.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const std::pair<float, float>& k) { return v < k.first; });
    auto lo = hi - 1;
    float span = hi->first - lo->first;
    if (span <= 0) return hi->second;
    return lo->second + (hi->second - lo->second) * ((t - lo->first) / span);
}

}  // namespace tv
