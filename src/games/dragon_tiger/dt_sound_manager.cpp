#include "games/dragon_tiger/dt_sound_manager.h"

#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/services.h"
#include "session/state.h"

DT_SoundManager* DT_SoundManager::Inst = nullptr;

DT_SoundManager::~DT_SoundManager() {
    if (Inst == this) Inst = nullptr;
}

void DT_SoundManager::Awake() { Inst = this; }

void DT_SoundManager::Start() { PlayBG(0); }

std::string DT_SoundManager::EffectClip(int effect) const {
    if (effect < 0 || effect >= static_cast<int>(SFX.size())) {
        tv::log::Line("DT_SoundManager: no effect " + std::to_string(effect));
        return {};
    }
    return SFX[static_cast<size_t>(effect)];
}

void DT_SoundManager::PlayBG(int clip) {
    if (tv::PrefStore().GetInt(prefkey::Music) != 1 || !BGAudio) return;
    if (clip < 0 || clip >= static_cast<int>(BG.size())) {
        tv::log::Line("DT_SoundManager: no music " + std::to_string(clip));
        return;
    }
    BGAudio->clip = BG[static_cast<size_t>(clip)];
    BGAudio->loop = true;
    BGAudio->Play();
}

void DT_SoundManager::PlaySFX(int effect) {
    if (tv::PrefStore().GetInt(prefkey::Sound) != 1 || !SFXAudio) return;
    std::string c = EffectClip(effect);
    if (c.empty()) return;
    SFXAudio->clip = c;
    SFXAudio->Play();
}

void DT_SoundManager::PlaySFX_Others(int effect) {
    if (tv::PrefStore().GetInt(prefkey::Sound) != 1 || !SFX_OHERS) return;
    std::string c = EffectClip(effect);
    if (c.empty()) return;
    SFX_OHERS->clip = c;
    SFX_OHERS->Play();
}

void DT_SoundManager::StopBG() {
    if (BGAudio) BGAudio->Stop();
}
void DT_SoundManager::StopSFX() {
    if (SFXAudio) SFXAudio->Stop();
}
void DT_SoundManager::StopOTHER_SFX() {
    if (SFX_OHERS) SFX_OHERS->Stop();
}
