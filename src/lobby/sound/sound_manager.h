#pragma once
// The lobby's music and sound effects, and the one place in the lobby that
// honours the "music" and "sound" preferences.
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/scene/node.h"
#include "ui/pref_switch.h"

class SoundManager : public tv::Behaviour {
public:
    static SoundManager* Inst;

    std::vector<std::string> BG;   // music clips
    std::vector<std::string> SFX;  // effect clips; 0 is the click
    tv::AudioSource* BGAudio = nullptr;
    tv::AudioSource* SFXAudio = nullptr;
    // The music player's own start setting: the lobby loop starts with the
    // scene (muted when "music" is 0), the lobby code only ever stops it.
    bool playBGOnStart = true;

    ~SoundManager() override;
    void Awake() override;
    void Start() override;

    void PlaySFX(int clipID);
    void PlayBG(int clipID);
    void StopBG();
    void StopSFX();
    void MuteUnmuteAudio(bool tag);

    // The settings toggles act on one player at a time.
    void MuteMusic(bool on);
    void MuteEffects(bool on);

    // The lobby's way with the music and sound switches: the click through
    // this manager, its two players, and both switches on when "music" is
    // missing.
    static const ui::SoundPolicy& Policy();

private:
    bool bgStarted_ = false;  // the loop was started and not stopped since
};
