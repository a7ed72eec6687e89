#include "platform/audio/mix_limiter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kRate = 44100;

// Stereo frames of a sine at `amplitude` (full scale 1), as one voice enters
// the mix: scaled by the voice headroom.
std::vector<float> Voice(float amplitude, float hz, double seconds) {
    std::vector<float> out(static_cast<size_t>(seconds * kRate) * 2);
    for (size_t i = 0; i < out.size() / 2; ++i) {
        const float v = amplitude * std::sin(2.f * 3.14159265f * hz * static_cast<float>(i) / kRate) *
                        tv::MixLimiter::kVoiceHeadroom;
        out[2 * i] = out[2 * i + 1] = v;
    }
    return out;
}

std::vector<float> Sum(std::vector<std::vector<float>> voices) {
    std::vector<float> out(voices.front().size());
    for (auto& v : voices)
        for (size_t i = 0; i < out.size(); ++i) out[i] += v[i];
    return out;
}

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
    return p;
}

TEST(MixLimiter, AQuietMixPassesAtItsOwnLevel) {
    tv::MixLimiter lim(kRate, 2);
    const auto in = Voice(0.7f, 440, 0.5);
    auto out = in;
    lim.Process(out.data(), out.size());
    for (size_t i = 0; i < out.size(); ++i) ASSERT_FLOAT_EQ(out[i], in[i] / tv::MixLimiter::kVoiceHeadroom) << i;
    EXPECT_FLOAT_EQ(lim.gain(), 1.f);
}

TEST(MixLimiter, FullScaleVoicesTogetherStayUnderTheCeilingThenTheLevelComesBack) {
    tv::MixLimiter lim(kRate, 2);
    // A win over the music: four voices near full scale at once, then only
    // the quiet music.
    auto loud = Sum({Voice(0.95f, 110, 1), Voice(0.9f, 523, 1), Voice(0.9f, 659, 1), Voice(0.8f, 1760, 1)});
    auto quiet = Voice(0.3f, 110, 1);
    std::vector<float> mix = loud;
    mix.insert(mix.end(), quiet.begin(), quiet.end());
    // Processed in device-sized blocks, as the mixer calls it.
    for (size_t at = 0; at < mix.size(); at += 2048)
        lim.Process(mix.data() + at, std::min<size_t>(2048, mix.size() - at));

    EXPECT_LE(Peak(mix), tv::MixLimiter::kCeiling + 1e-6f);
    EXPECT_GT(Peak(mix, 0, loud.size()), 0.8f * tv::MixLimiter::kCeiling) << "the loud part keeps its loudness";
    // Half a second later the quiet part plays at its own level again.
    const size_t late = loud.size() + kRate;
    EXPECT_NEAR(Peak(mix, late), 0.3f, 0.01f);
    EXPECT_NEAR(lim.gain(), 1.f, 1e-3f);
}

}  // namespace
