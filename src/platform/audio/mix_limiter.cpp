/*
 * Scales each frame by one gain shared by its channels, so limiting does not shift the stereo
 * balance.
 */
#include "platform/audio/mix_limiter.h"

#include <algorithm>
#include <cmath>

namespace tv {

MixLimiter::MixLimiter(int sampleRate, int channels)
    : channels_(std::max(1, channels)),
      release_(1.f - std::exp(-1.f / (kReleaseSeconds * static_cast<float>(std::max(1, sampleRate))))) {}

void MixLimiter::Process(float* samples, size_t count) {
    constexpr float makeUp = 1.f / kVoiceHeadroom;
    const size_t step = static_cast<size_t>(channels_);
    for (size_t i = 0; i + step <= count; i += step) {
        float peak = 0;
        for (size_t c = 0; c < step; ++c) peak = std::max(peak, std::fabs(samples[i + c]) * makeUp);
        // Never above the ceiling: the gain drops on the very frame that needs it.
        const float wanted = peak > kCeiling ? kCeiling / peak : 1.f;
        // Falls at once, recovers gradually. A sample of 0.25 has peak 0.25 * 8 = 2, so the gain
        // becomes 0.4455 and the output 0.25 * 0.4455 * 8 = 0.891.
        gain_ = wanted < gain_ ? wanted : gain_ + (wanted - gain_) * release_;
        const float g = gain_ * makeUp;
        for (size_t c = 0; c < step; ++c) samples[i + c] *= g;
    }
}

}  // namespace tv
