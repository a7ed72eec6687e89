#include "games/common/menu.h"

#include "games/common/scroll_list.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "platform/tween/tween.h"
#include "session/state.h"
#include "ui/labels.h"

namespace gamekit {

namespace {
SoundManager* Sound() { return SoundManager::Inst; }
void Mute(tv::AudioSource* a, bool on) {
    if (a) a->SetMute(on);
}
void Show(tv::Node* image, const std::string& sprite) {
    if (image) image->Img().sprite = sprite;
}
}  // namespace

Menu::Menu(MenuPolicy policy) : policy_(std::move(policy)) {}

void Menu::SetLanguage(int lng) {
    if (!labels::IsLanguage(lng)) return;
    const struct {
        tv::Node* label;
        const char* screen;
        const char* row;
    } rows[] = {{TxtM_Lobby, "GameMenu", "TxtM_Lobby"},
                {TxtM_Rules, "GameMenu", "TxtM_Rules"},
                {TxtM_Music, "Settings", "Txt_Music"},
                {TxtM_Sound, "Settings", "Txt_Sound"}};
    for (const auto& r : rows)
        if (r.label)
            if (auto text = labels::Text(r.screen, r.row, lng)) r.label->Txt().text = *text;
}

void Menu::Start() {
    auto& prefs = tv::PrefStore();
    SetLanguage(prefs.GetInt(prefkey::LNG));
    if (!prefs.HasKey(prefkey::Music)) {
        prefs.SetInt(prefkey::Music, policy_.switchesWhenMissing);
        prefs.SetInt(prefkey::Sound, policy_.switchesWhenMissing);
    }
    SoundManager* s = Sound();
    const bool music = prefs.GetInt(prefkey::Music) != 0;
    Show(IMG_MUSIC, music ? Music_ON_Sprite : Music_OF_Sprite);
    Mute(s ? s->BGAudio : nullptr, !music);
    if (music) prefs.SetInt(prefkey::Music, 1);
    const bool sound = prefs.GetInt(prefkey::Sound) != 0;
    Show(IMG_SOUND, sound ? Sound_ON_Sprite : Sound_OF_Sprite);
    Mute(s ? s->SFXAudio : nullptr, !sound);
    if (policy_.secondaryFollowsSound) Mute(s ? s->SFX_OHERS : nullptr, !sound);
    if (sound) prefs.SetInt(prefkey::Sound, 1);
}

void Menu::SlideTo(const std::string& anchor, bool opening) {
    policy_.click.Play();
    tv::Node* to = tv::Scenes().Find(anchor);
    if (!to) return;
    tv::Tweens().KillTarget(node);
    tv::Tweens()
        .MoveWorld(node, to->WorldPosition(), policy_.slideSeconds)
        ->SetEase(opening ? tv::Ease::OutExpo : policy_.closeEase);
}

void Menu::Open_Manu() {
    if (policy_.openToggles && IsMenuOpen) {
        Close_Manu();
        return;
    }
    IsMenuOpen = true;
    SlideTo(policy_.openAnchor, true);
}

void Menu::Close_Manu() {
    IsMenuOpen = false;
    SlideTo(policy_.closeAnchor, false);
}

void Menu::Music_ON_OFF() {
    policy_.click.Play();
    auto& prefs = tv::PrefStore();
    const bool on = prefs.GetInt(prefkey::Music) == 1;
    Show(IMG_MUSIC, on ? Music_OF_Sprite : Music_ON_Sprite);
    prefs.SetInt(prefkey::Music, on ? 0 : 1);
    Mute(Sound() ? Sound()->BGAudio : nullptr, on);
}

void Menu::Sound_ON_OFF() {
    policy_.click.Play();
    auto& prefs = tv::PrefStore();
    const bool on = prefs.GetInt(prefkey::Sound) == 1;
    Show(IMG_SOUND, on ? Sound_OF_Sprite : Sound_ON_Sprite);
    prefs.SetInt(prefkey::Sound, on ? 0 : 1);
    Mute(Sound() ? Sound()->SFXAudio : nullptr, on);
}

void Menu::Rules_Open() {
    policy_.click.Play();
    if (RulesContent) {
        RulesContent->SetScrolling(false);
        if (policy_.hideRulesUntilTop && RulesContent->content) RulesContent->content->Hide();
    }
    if (GS::Inst) GS::Inst->iTwin_Open(tv::Scenes().Find("Rules_SC"));
    Invoke("Start_Rules_At_Start", 0.3, [this] { Start_Rules_At_Start(); });
}

void Menu::Start_Rules_At_Start() {
    if (!RulesContent) return;
    RulesContent->ToTop();
    RulesContent->SetScrolling(true);
    if (policy_.hideRulesUntilTop && RulesContent->content) RulesContent->content->Show();
}

void Menu::Rules_Close() {
    policy_.click.Play();
    if (GS::Inst) GS::Inst->iTwin_Close(tv::Scenes().Find("Rules_SC"), 0.3f);
}

}  // namespace gamekit
