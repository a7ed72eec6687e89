#include <algorithm>

#include "platform/audio/audio.h"

namespace tv {

namespace {
// A real mixer has a fixed number of channels; keeping the same bound here
// stops one-shots that nobody stops from piling up in long tests.
constexpr size_t kVoices = 32;
}  // namespace

int SilentAudio::Play(const std::string& clip, bool, float) {
    if (clip.empty()) return 0;
    lastClip = clip;
    ++plays;
    int voice = next_++;
    if (playing_.size() >= kVoices) playing_.erase(playing_.begin());
    playing_.push_back(voice);
    return voice;
}

void SilentAudio::Stop(int voice) {
    playing_.erase(std::remove(playing_.begin(), playing_.end(), voice), playing_.end());
}

bool SilentAudio::IsPlaying(int voice) const {
    return voice && std::find(playing_.begin(), playing_.end(), voice) != playing_.end();
}

}  // namespace tv
