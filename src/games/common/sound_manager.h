#pragma once
// A game scene's audio: music, effects, and a secondary effects source for
// sounds that are stopped on their own (closing seconds, roars). Every game
// has one, under its own name (DT_SoundManager, Roullate_SoundManager,
// Crash_SoundManager, Slot_SoundManager); the other kit pieces reach it as
// gamekit::SoundManager::Inst.
//
// Shared by every game: the music clip 0 starts with the scene when "music"
// is 1; an effect plays only when "sound" is 1 (read at every play) and cuts
// what its source was playing.
//
// Policy (SoundPolicy):
// - name: the class named in log lines ("DT_SoundManager").
// - muteAllTakesSecondary: MuteUnmuteAudio mutes the secondary source too
//   (Crash: yes; Slots: no, only music and effects).
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/scene/node.h"

namespace gamekit {

struct SoundPolicy {
    std::string name = "SoundManager";
    bool muteAllTakesSecondary = true;
};

class SoundManager : public tv::Behaviour {
public:
    static SoundManager* Inst;

    std::vector<std::string> BG;   // music clips
    std::vector<std::string> SFX;  // effect clips; index = effect number
    tv::AudioSource* BGAudio = nullptr;
    tv::AudioSource* SFXAudio = nullptr;
    tv::AudioSource* SFX_OHERS = nullptr;

    explicit SoundManager(SoundPolicy policy = {});
    ~SoundManager() override;
    void Awake() override;
    void Start() override;

    void PlayBG(int clip);
    void PlaySFX(int effect);
    void PlaySFX_Others(int effect);
    void StopBG();
    void StopSFX();
    void StopOTHER_SFX();
    void MuteUnmuteAudio(bool mute);

    // The effect's clip name, or "" (and a log line) for an unknown number.
    std::string EffectClip(int effect) const;

private:
    void Play(tv::AudioSource* source, int effect);
    SoundPolicy policy_;
};

// A sound a kit piece plays for the game: an effect number on the effects
// source or on the secondary one, or nothing at all.
struct Effect {
    int number = -1;  // -1: silent
    bool secondary = false;
    void Play() const;
};

// The scene's sound manager, silent when there is none.
void PlaySFX(int effect);
void PlaySFX_Others(int effect);

// A game's clips: the music and the effects "<effects>0", "<effects>1", ...
// (effect numbers 0 to count - 1), named through the game's package.
struct SoundClips {
    std::string music = {};
    std::string effects = {};
    int count = 0;
    std::string (*asset)(std::string_view name) = nullptr;  // none: the names as they are
    float musicVolume = 0.5f;
};

// Gives `sound` its clips and its three sources on `host`: "BGAudio" (the
// music, looped), "SFXAudio" and "SFX_OHERS".
void SetUpSources(SoundManager* sound, tv::Node* host, const SoundClips& clips);

}  // namespace gamekit
