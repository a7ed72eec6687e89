/*
 * Turns a MenuPolicy into the menu's behaviour: switches, labels, slides and the rules pop-up. The
 * constructor builds one SoundPolicy that both switches share, and Start sets the labels and
 * applies the switches, so the nodes and sprite names have to be filled in between the two.
 * Opening the rules takes two steps, the second on a delay.
 */
#include "games/common/menu.h"

#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "platform/tween/tween.h"
#include "session/state.h"
#include "ui/labels.h"
#include "ui/popup.h"
#include "ui/scroll_list.h"

namespace gamekit {

namespace {
void Mute(tv::AudioSource* a, bool on) {
    if (a) a->SetMute(on);
}
// The source a switch governs.
void MuteSwitched(ui::SoundKey key, bool muted) {
    if (SoundManager* s = SoundManager::Inst) Mute(key == ui::SoundKey::Music ? s->BGAudio : s->SFXAudio, muted);
}
}  // namespace

Menu::Menu(MenuPolicy policy) : policy_(std::move(policy)) {
    switches_.whenMissing = policy_.switchesWhenMissing;
    switches_.click = [click = policy_.click] { click.Play(); };
    switches_.mute = MuteSwitched;
    if (policy_.secondaryFollowsSound)
        switches_.muteAtStart = [](ui::SoundKey key, bool muted) {
            MuteSwitched(key, muted);
            if (key == ui::SoundKey::Sound && SoundManager::Inst) Mute(SoundManager::Inst->SFX_OHERS, muted);
        };
}

// Built anew on each call, because the picture nodes and sprite names are assigned after the
// constructor has run.
ui::PrefSwitch Menu::Switch(ui::SoundKey key) const {
    if (key == ui::SoundKey::Music) return {key, IMG_MUSIC, Music_ON_Sprite, Music_OF_Sprite};
    return {key, IMG_SOUND, Sound_ON_Sprite, Sound_OF_Sprite};
}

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
    SetLanguage(tv::PrefStore().GetInt(prefkey::LNG));
    // The defaults are stored before either switch is applied, so a first start already shows and
    // mutes by them.
    ui::WriteSoundDefaults(switches_);
    Switch(ui::SoundKey::Music).Apply(switches_);
    Switch(ui::SoundKey::Sound).Apply(switches_);
}

void Menu::SlideTo(const std::string& anchor, bool opening) {
    policy_.click.Play();
    tv::Node* to = tv::Scenes().Find(anchor);
    if (!to) return;
    // Stops a slide still under way; otherwise closing a half-open menu would leave two tweens
    // moving the same node.
    tv::Tweens().KillTarget(node);
    tv::Tweens()
        .MoveWorld(node, to->WorldPosition(), policy_.slideSeconds)
        ->SetEase(opening ? tv::Ease::OutExpo : policy_.closeEase);
}

void Menu::Open_Manu() {
    // Without openToggles, opening an open menu just slides it to the same anchor again.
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

void Menu::Music_ON_OFF() { Switch(ui::SoundKey::Music).Toggle(switches_); }
void Menu::Sound_ON_OFF() { Switch(ui::SoundKey::Sound).Toggle(switches_); }

void Menu::Rules_Open() {
    policy_.click.Play();
    if (RulesContent) {
        RulesContent->SetScrolling(false);
        if (policy_.hideRulesUntilTop && RulesContent->content) RulesContent->content->Hide();
    }
    ui::Open(tv::Scenes().Find("Rules_SC"));
    Invoke("Start_Rules_At_Start", 0.3, [this] { Start_Rules_At_Start(); });
}

void Menu::Start_Rules_At_Start() {
    if (!RulesContent) return;
    RulesContent->ToTop();
    RulesContent->SetScrolling(true);
    // Shown only after ToTop, so the player does not see the list jump from its old position.
    if (policy_.hideRulesUntilTop && RulesContent->content) RulesContent->content->Show();
}

void Menu::Rules_Close() {
    policy_.click.Play();
    ui::Close(tv::Scenes().Find("Rules_SC"));
}

}  // namespace gamekit
