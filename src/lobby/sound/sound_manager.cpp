#include "lobby/sound/sound_manager.h"

#include "platform/prefs/prefs.h"
#include "platform/services.h"
#include "session/state.h"

SoundManager* SoundManager::Inst = nullptr;

SoundManager::~SoundManager() {
    if (Inst == this) Inst = nullptr;
}

const ui::SoundPolicy& SoundManager::Policy() {
    static const ui::SoundPolicy policy{
        .whenMissing = 1,
        .click =
            [] {
                if (Inst) Inst->PlaySFX(0);
            },
        .mute =
            [](ui::SoundKey key, bool muted) {
                if (!Inst) return;
                if (key == ui::SoundKey::Music)
                    Inst->MuteMusic(muted);
                else
                    Inst->MuteEffects(muted);
            },
    };
    return policy;
}

void SoundManager::Awake() {
    Inst = this;
    ui::WriteSoundDefaults(Policy());
}

void SoundManager::Start() {
    if (!playBGOnStart || !BGAudio || BG.empty()) return;
    BGAudio->clip = BG[0];
    BGAudio->loop = true;
    BGAudio->Play();
    bgStarted_ = true;
}

void SoundManager::PlaySFX(int clipID) {
    // Read afresh every time: the settings may have changed it a moment ago.
    if (tv::PrefStore().GetInt(prefkey::Sound, 0) != 1) return;
    if (!SFXAudio || clipID < 0 || clipID >= static_cast<int>(SFX.size())) return;
    SFXAudio->clip = SFX[clipID];
    SFXAudio->loop = false;
    SFXAudio->Play();
}

void SoundManager::PlayBG(int clipID) {
    if (tv::PrefStore().GetInt(prefkey::Music, 0) != 1) return;
    if (!BGAudio || clipID < 0 || clipID >= static_cast<int>(BG.size())) return;
    BGAudio->clip = BG[clipID];
    BGAudio->loop = true;
    BGAudio->Play();
    bgStarted_ = true;
}

void SoundManager::StopBG() {
    bgStarted_ = false;
    if (BGAudio) BGAudio->Stop();
}

void SoundManager::StopSFX() {
    if (SFXAudio) SFXAudio->Stop();
}

void SoundManager::MuteUnmuteAudio(bool tag) {
    MuteMusic(tag);
    if (SFXAudio) SFXAudio->SetMute(tag);
}

void SoundManager::MuteMusic(bool on) {
    if (!BGAudio) return;
    BGAudio->SetMute(on);
    // A loop started while muted has no voice to turn up: start it now.
    if (!on && bgStarted_ && !BGAudio->isPlaying()) BGAudio->Play();
}

void SoundManager::MuteEffects(bool on) {
    if (!SFXAudio) return;
    if (on) {
        // Only later effects go silent: the click of the button that switched
        // the sound off has just started and is still heard.
        SFXAudio->mute = true;
    } else {
        SFXAudio->SetMute(false);
    }
}
