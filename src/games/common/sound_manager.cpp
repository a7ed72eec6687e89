/*
 * Plays a scene's music and effects through three sources, each play checked against the stored
 * preference. SetUpSources supplies clips and sources, Awake publishes the manager as Inst, and
 * Start begins the music. Other code goes through the free functions or Effect, which do nothing
 * without a manager.
 */
#include "games/common/sound_manager.h"

#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/services.h"
#include "session/state.h"

namespace gamekit {

SoundManager* SoundManager::Inst = nullptr;

SoundManager::SoundManager(SoundPolicy policy) : policy_(std::move(policy)) {}

SoundManager::~SoundManager() {
    // A newer manager may have taken Inst already, and its pointer must survive this one's end.
    if (Inst == this) Inst = nullptr;
}

void SoundManager::Awake() { Inst = this; }

// The sources and clips have to be in place by now: PlayBG gives up without BGAudio, and nothing
// here tries again.
void SoundManager::Start() { PlayBG(0); }

std::string SoundManager::EffectClip(int effect) const {
    if (effect < 0 || effect >= static_cast<int>(SFX.size())) {
        tv::log::Line(policy_.name + ": no effect " + std::to_string(effect));
        return {};
    }
    return SFX[static_cast<size_t>(effect)];
}

void SoundManager::PlayBG(int clip) {
    if (tv::PrefStore().GetInt(prefkey::Music) != 1 || !BGAudio) return;
    if (clip < 0 || clip >= static_cast<int>(BG.size())) {
        tv::log::Line(policy_.name + ": no music " + std::to_string(clip));
        return;
    }
    BGAudio->clip = BG[static_cast<size_t>(clip)];
    BGAudio->loop = true;
    BGAudio->Play();
}

void SoundManager::Play(tv::AudioSource* source, int effect) {
    if (tv::PrefStore().GetInt(prefkey::Sound) != 1 || !source) return;
    // Looked up after the preference check, so an unknown number is logged only while sound is on.
    std::string c = EffectClip(effect);
    if (c.empty()) return;
    source->clip = c;
    source->Play();
}

void SoundManager::PlaySFX(int effect) { Play(SFXAudio, effect); }
void SoundManager::PlaySFX_Others(int effect) { Play(SFX_OHERS, effect); }

void SoundManager::StopBG() {
    if (BGAudio) BGAudio->Stop();
}
void SoundManager::StopSFX() {
    if (SFXAudio) SFXAudio->Stop();
}
void SoundManager::StopOTHER_SFX() {
    if (SFX_OHERS) SFX_OHERS->Stop();
}

void SoundManager::MuteUnmuteAudio(bool mute) {
    // A null entry is skipped, which is also how the policy leaves the secondary source out.
    for (tv::AudioSource* a : {BGAudio, SFXAudio, policy_.muteAllTakesSecondary ? SFX_OHERS : nullptr})
        if (a) a->SetMute(mute);
}

void Effect::Play() const {
    // Catches the silent default before EffectClip would log it as an unknown effect.
    if (number < 0) return;
    if (secondary)
        PlaySFX_Others(number);
    else
        PlaySFX(number);
}

void PlaySFX(int effect) {
    if (SoundManager::Inst) SoundManager::Inst->PlaySFX(effect);
}
void PlaySFX_Others(int effect) {
    if (SoundManager::Inst) SoundManager::Inst->PlaySFX_Others(effect);
}

void SetUpSources(SoundManager* sound, tv::Node* host, const SoundClips& clips) {
    auto clip = [&clips](const std::string& name) { return clips.asset ? clips.asset(name) : name; };
    // The music list is replaced but the effects are appended, so run this once per manager: a
    // second run would leave the new effects numbered from `count` upwards.
    sound->BG = {clip(clips.music)};
    for (int i = 0; i < clips.count; ++i) sound->SFX.push_back(clip(clips.effects + std::to_string(i)));
    sound->BGAudio = &host->Add("BGAudio")->Audio();
    sound->BGAudio->loop = true;
    sound->BGAudio->volume = clips.musicVolume;
    sound->SFXAudio = &host->Add("SFXAudio")->Audio();
    sound->SFX_OHERS = &host->Add("SFX_OHERS")->Audio();
}

}  // namespace gamekit
