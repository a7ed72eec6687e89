#include "games/dragon_tiger/dt_settings.h"

#include "games/dragon_tiger/dt_scroll_list.h"
#include "games/dragon_tiger/dt_sound_manager.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "platform/tween/tween.h"
#include "session/state.h"

DT_Settings* DT_Settings::Inst = nullptr;

namespace {
struct MenuLabels {
    const char* lobby;
    const char* rules;
    const char* music;
    const char* sound;
};
// By "LNG": English, Nepali, Urdu, Bengali, Marathi, Telugu.
constexpr MenuLabels kLabels[] = {
    {"Lobby", "Rules", "Music", "Sound"}, {"लबी", "नियमहरू", "संगीत", "ध्विन"}, {"لابی", "قواعد", "آواز", "موسیقی"},
    {"লবি", "নিয়ম", "শব্দ", "সঙ্গীত"},      {"लॉबी", "नियम", "संगीत", "आवाज"},  {"లాబీ", "నియమాలు", "ధ్వని", "సంగీతం"},
};

tv::AudioSource* Music() { return DT_SoundManager::Inst ? DT_SoundManager::Inst->BGAudio : nullptr; }
tv::AudioSource* Effects() { return DT_SoundManager::Inst ? DT_SoundManager::Inst->SFXAudio : nullptr; }
void Mute(tv::AudioSource* a, bool on) {
    if (a) a->SetMute(on);
}
}  // namespace

DT_Settings::~DT_Settings() {
    if (Inst == this) Inst = nullptr;
}

void DT_Settings::Awake() { Inst = this; }

void DT_Settings::SetLanguage(int lng) {
    if (lng < 0 || lng >= static_cast<int>(std::size(kLabels))) return;
    const MenuLabels& l = kLabels[lng];
    const std::pair<tv::Node*, const char*> rows[] = {
        {TxtM_Lobby, l.lobby}, {TxtM_Rules, l.rules}, {TxtM_Music, l.music}, {TxtM_Sound, l.sound}};
    for (auto& [label, text] : rows)
        if (label) label->Txt().text = text;
}

void DT_Settings::Start() {
    auto& prefs = tv::PrefStore();
    SetLanguage(prefs.GetInt(prefkey::LNG));
    if (!prefs.HasKey(prefkey::Music)) {
        prefs.SetInt(prefkey::Music, 0);
        prefs.SetInt(prefkey::Sound, 0);
    }
    if (prefs.GetInt(prefkey::Music) == 0) {
        if (IMG_MUSIC) IMG_MUSIC->Img().sprite = Music_OF_Sprite;
        Mute(Music(), true);
    } else {
        if (IMG_MUSIC) IMG_MUSIC->Img().sprite = Music_ON_Sprite;
        Mute(Music(), false);
        prefs.SetInt(prefkey::Music, 1);
    }
    if (prefs.GetInt(prefkey::Sound) == 0) {
        if (IMG_SOUND) IMG_SOUND->Img().sprite = Sound_OF_Sprite;
        Mute(Effects(), true);
    } else {
        if (IMG_SOUND) IMG_SOUND->Img().sprite = Sound_ON_Sprite;
        Mute(Effects(), false);
        prefs.SetInt(prefkey::Sound, 1);
    }
}

void DT_Settings::SlideTo(const char* anchor, bool opening) {
    DT_PlaySFX(0);
    tv::Node* to = tv::Scenes().Find(anchor);
    if (!to) return;
    tv::Tweens().KillTarget(node);
    tv::Tweens().MoveWorld(node, to->WorldPosition(), 0.3f)->SetEase(opening ? tv::Ease::OutExpo : tv::Ease::InExpo);
}

void DT_Settings::Open_Manu() { SlideTo("BG_MAIN", true); }
void DT_Settings::Close_Manu() { SlideTo("SettingSource", false); }

void DT_Settings::Music_ON_OFF() {
    DT_PlaySFX(0);
    auto& prefs = tv::PrefStore();
    const bool on = prefs.GetInt(prefkey::Music) == 1;
    if (IMG_MUSIC) IMG_MUSIC->Img().sprite = on ? Music_OF_Sprite : Music_ON_Sprite;
    prefs.SetInt(prefkey::Music, on ? 0 : 1);
    Mute(Music(), on);
}

void DT_Settings::Sound_ON_OFF() {
    DT_PlaySFX(0);
    auto& prefs = tv::PrefStore();
    const bool on = prefs.GetInt(prefkey::Sound) == 1;
    if (IMG_SOUND) IMG_SOUND->Img().sprite = on ? Sound_OF_Sprite : Sound_ON_Sprite;
    prefs.SetInt(prefkey::Sound, on ? 0 : 1);
    Mute(Effects(), on);
}

void DT_Settings::Rules_Open() {
    DT_PlaySFX(0);
    if (RulesContent) RulesContent->SetScrolling(false);
    if (GS::Inst) GS::Inst->iTwin_Open(tv::Scenes().Find("Rules_SC"));
    Invoke("Start_Rules_At_Start", 0.3, [this] { Start_Rules_At_Start(); });
}

void DT_Settings::Start_Rules_At_Start() {
    if (!RulesContent) return;
    RulesContent->ToTop();
    RulesContent->SetScrolling(true);
}

void DT_Settings::Rules_Close() {
    DT_PlaySFX(0);
    if (GS::Inst) GS::Inst->iTwin_Close(tv::Scenes().Find("Rules_SC"), 0.3f);
}
