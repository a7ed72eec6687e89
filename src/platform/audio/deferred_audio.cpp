/*
 * Hands out its own voice numbers and maps them to the backend's, so a number given before the
 * device opens still works afterwards. Until Attach, loops wait in a list that Stop and SetVolume
 * can edit. Attach starts whatever is left there, and later calls go through the map.
 */
#include "platform/audio/deferred_audio.h"

#include <algorithm>

namespace tv {

void DeferredAudio::Attach(Audio* real) {
    real_ = real;
    // The old entries hold the previous backend's numbers, which mean nothing to another one.
    voices_.clear();
    if (!real_) return;
    for (const Waiting& w : waiting_) voices_[w.voice] = real_->Play(w.clip, true, w.volume);
    waiting_.clear();
}

int DeferredAudio::Play(const std::string& clip, bool loop, float volume) {
    const int voice = next_++;
    if (next_ <= 0) next_ = 1;
    if (!real_) {
        if (loop) waiting_.push_back({voice, clip, volume});
        // A waiting loop already has a usable voice; a dropped clip returns 0, as a failed play
        // does.
        return loop ? voice : 0;
    }
    const int v = real_->Play(clip, loop, volume);
    if (!v) return 0;
    if (voices_.size() > 256) {
        // Clips that ended leave their entries behind; let them go.
        for (auto it = voices_.begin(); it != voices_.end();)
            it = real_->IsPlaying(it->second) ? std::next(it) : voices_.erase(it);
    }
    voices_[voice] = v;
    return voice;
}

void DeferredAudio::Stop(int voice) {
    std::erase_if(waiting_, [&](const Waiting& w) { return w.voice == voice; });
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    if (real_) real_->Stop(it->second);
    voices_.erase(it);
}

bool DeferredAudio::IsPlaying(int voice) const {
    if (std::any_of(waiting_.begin(), waiting_.end(), [&](const Waiting& w) { return w.voice == voice; })) return true;
    auto it = voices_.find(voice);
    return it != voices_.end() && real_ && real_->IsPlaying(it->second);
}

void DeferredAudio::SetVolume(int voice, float volume) {
    for (Waiting& w : waiting_)
        if (w.voice == voice) w.volume = volume;
    auto it = voices_.find(voice);
    if (it != voices_.end() && real_) real_->SetVolume(it->second, volume);
}

}  // namespace tv
