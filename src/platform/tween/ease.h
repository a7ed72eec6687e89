#pragma once
// Ease curves: pure float(float) functions kept in one table, indexed by
// `Ease`. Every curve maps 0 to 0 and 1 to 1; Back and Elastic overshoot in
// between.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace tv {

// clang-format off
enum class Ease {
    Linear,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InSine, OutSine, InOutSine,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on
inline constexpr int kEaseCount = static_cast<int>(Ease::InOutBounce) + 1;
inline constexpr Ease kDefaultEase = Ease::OutQuad;

using EaseFn = float (*)(float);

// The table entry of a curve (an out-of-range value gives Linear).
EaseFn EaseFunction(Ease e);
// t is clamped to [0, 1] (NaN counts as 0) before the curve sees it.
float Evaluate(Ease e, float t);

// "OutExpo"; names are also accepted with the "ease" prefix ("easeOutExpo")
// and in any letter case, as layouts write them.
std::string_view EaseName(Ease e);
std::optional<Ease> EaseFromName(std::string_view name);

// An ease given as a table of (time, value) keys, sorted by time, joined by
// straight lines. Before the first key it holds the first value, after the
// last key the last value; no keys is the identity. t is clamped to [0, 1].
struct EaseCurve {
    std::vector<std::pair<float, float>> keys;
    float operator()(float t) const;
};

}  // namespace tv
