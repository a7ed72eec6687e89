#pragma once
// Keeps the sum of the playing clips below full scale.
//
// Every clip peaks close to full scale on its own, so a win or a card reveal
// over the music adds up to more than the output can carry, and a mixer that
// clamps the sum turns the excess into audible clipping. The mixer therefore
// takes each voice in at kVoiceHeadroom (room for several full-scale voices
// at once), and this limiter, on the finished mix, restores the level and
// turns it down smoothly wherever the sum would pass the ceiling: instantly
// on the frame that would go over, recovering over the release time.
#include <cstddef>

namespace tv {

class MixLimiter {
public:
    static constexpr float kVoiceHeadroom = 0.125f;  // 18 dB for the sum of the voices
    static constexpr float kCeiling = 0.891f;        // -1 dBFS
    static constexpr float kReleaseSeconds = 0.12f;

    MixLimiter(int sampleRate, int channels);
    // Interleaved float samples of the mix made with kVoiceHeadroom, in place.
    void Process(float* samples, size_t count);
    // The gain the limiter applies now (1 while the mix is within the ceiling).
    float gain() const { return gain_; }

private:
    int channels_;
    float release_;  // share of the distance back to unity gain made per frame
    float gain_ = 1;
};

}  // namespace tv
