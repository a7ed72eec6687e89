/*
 * Tracks the voices one node has started on the shared backend: one that each Play() replaces, and
 * a list of overlapping one-shots. Destruction stops them all.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio.h"

namespace tv {

namespace {
Audio* g_audio = nullptr;
}
Audio& AudioOut() {
    static SilentAudio silent;
    // With no backend set, calls land on a silent one, so sources need no null check.
    return g_audio ? *g_audio : silent;
}
void SetAudio(Audio* a) { g_audio = a; }

AudioSource::~AudioSource() { Stop(); }

void AudioSource::Play() {
    if (voice_) AudioOut().Stop(voice_);
    voice_ = 0;
    if (clip.empty()) return;
    ++playCount;
    lastPlayed = clip;
    // Checked after the counting, so a muted play still shows in playCount but gets no voice.
    if (mute) return;
    voice_ = AudioOut().Play(clip, loop, volume);
}

void AudioSource::PlayClip(int index) {
    if (index < 0 || index >= static_cast<int>(clips.size())) return;
    clip = clips[index];
    Play();
}

void AudioSource::PlayOneShot(const std::string& c, float volumeScale) {
    if (c.empty()) return;
    ++playCount;
    lastPlayed = c;
    if (mute) return;
    // One-shots that ended are dropped before the next is added, so their voices do not pile up.
    oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(), [](int v) { return !AudioOut().IsPlaying(v); }),
                    oneShots_.end());
    if (int v = AudioOut().Play(c, false, volume * volumeScale)) oneShots_.push_back(v);
}

void AudioSource::Stop() {
    if (voice_) AudioOut().Stop(voice_);
    voice_ = 0;
    for (int v : oneShots_) AudioOut().Stop(v);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const { return voice_ && AudioOut().IsPlaying(voice_); }

void AudioSource::SetMute(bool on) {
    mute = on;
    if (voice_) AudioOut().SetVolume(voice_, on ? 0.f : volume);
}

}  // namespace tv
