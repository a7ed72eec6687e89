#pragma once
// The Dragon Tiger scene's audio: music, effects, and a secondary effects
// source for sounds that are stopped on their own (closing seconds, roars).
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/scene/node.h"

class DT_SoundManager : public tv::Behaviour {
public:
    static DT_SoundManager* Inst;

    std::vector<std::string> BG;   // music clips
    std::vector<std::string> SFX;  // effect clips; index = effect number
    tv::AudioSource* BGAudio = nullptr;
    tv::AudioSource* SFXAudio = nullptr;
    tv::AudioSource* SFX_OHERS = nullptr;

    ~DT_SoundManager() override;
    void Awake() override;
    void Start() override;

    void PlayBG(int clip);
    void PlaySFX(int effect);
    void PlaySFX_Others(int effect);
    void StopBG();
    void StopSFX();
    void StopOTHER_SFX();

    // The effect's clip name, or "" (and a log line) for an unknown number.
    std::string EffectClip(int effect) const;
};

// Shortcuts for the scene's objects; silent when the manager is not there.
inline void DT_PlaySFX(int effect) {
    if (DT_SoundManager::Inst) DT_SoundManager::Inst->PlaySFX(effect);
}
inline void DT_PlaySFX_Others(int effect) {
    if (DT_SoundManager::Inst) DT_SoundManager::Inst->PlaySFX_Others(effect);
}
