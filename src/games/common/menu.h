#pragma once
// A game's slide-in menu: the music and sound switches, the rules panel and
// the menu's labels in the player's language. The switches read and write
// the preference store the lobby shares ("music", "sound": 1 on, 0 off), and
// the labels are the lobby's words (the label table's "GameMenu" rows for
// lobby and rules, its "Settings" rows for music and sound), so a switch
// reads the same in the lobby and at every table.
//
// Shared by every game: when the menu starts it sets its labels for "LNG"
// (another value leaves them as built), then the switches follow the ui
// kit's preference switch rule (ui/pref_switch.h: defaults written when
// "music" is missing, a stored 0 shows off and mutes, a press clicks first
// and then switches) on the scene's sources: music mutes BGAudio, sound
// mutes SFXAudio. Music switched on later is unmuted, not started. The menu
// slides to the open anchor and back to the close anchor. The rules panel
// is the scene's "Rules_SC": opening it holds the list, and 0.3 s later
// shows it from the top and lets it scroll.
//
// Policy (MenuPolicy):
// - click: every button of the menu (DT, Slots: effect 0; Roulette, Crash:
//   none).
// - switchesWhenMissing: "music" and "sound" written when "music" is missing
//   (DT: 0, silent; Roulette, Crash, Slots: 1).
// - secondaryFollowsSound: applying "sound" at start mutes the secondary
//   source too (Roulette, Crash); the switch itself acts on the effects only.
// - openAnchor, closeAnchor, slideSeconds, closeEase: where and how it
//   slides (DT: "BG_MAIN"; the others "SettingDestination"; all
//   "SettingSource"; 0.3 s, Slots 1.0 s; closing easeInExpo, Slots
//   easeOutExpo; opening always easeOutExpo).
// - openToggles: opening an open menu closes it (Crash).
// - hideRulesUntilTop: the rules are hidden, not only held, until they are
//   at the top (Crash).
#include <string>

#include "games/common/sound_manager.h"
#include "platform/scene/node.h"
#include "platform/tween/ease.h"
#include "ui/pref_switch.h"

namespace ui {
class ScrollList;
}

namespace gamekit {

struct MenuPolicy {
    Effect click = {};
    int switchesWhenMissing = 0;
    bool secondaryFollowsSound = false;
    std::string openAnchor = "BG_MAIN";
    std::string closeAnchor = "SettingSource";
    float slideSeconds = 0.3f;
    tv::Ease closeEase = tv::Ease::InExpo;
    bool openToggles = false;
    bool hideRulesUntilTop = false;
};

class Menu : public tv::Behaviour {
public:
    tv::Node* IMG_MUSIC = nullptr;
    tv::Node* IMG_SOUND = nullptr;
    std::string Music_ON_Sprite, Music_OF_Sprite, Sound_ON_Sprite, Sound_OF_Sprite;
    ui::ScrollList* RulesContent = nullptr;
    tv::Node* TxtM_Lobby = nullptr;
    tv::Node* TxtM_Rules = nullptr;
    tv::Node* TxtM_Music = nullptr;
    tv::Node* TxtM_Sound = nullptr;
    bool IsMenuOpen = false;

    explicit Menu(MenuPolicy policy);
    void Start() override;

    void Open_Manu();
    void Close_Manu();
    void Music_ON_OFF();
    void Sound_ON_OFF();
    void Rules_Open();
    void Rules_Close();
    // The rules at their top, scrolling (Enable_Rules_Scroll in Roulette and
    // Crash).
    void Start_Rules_At_Start();
    void SetLanguage(int lng);

private:
    void SlideTo(const std::string& anchor, bool opening);
    ui::PrefSwitch Switch(ui::SoundKey key) const;
    MenuPolicy policy_;
    ui::SoundPolicy switches_;
};

}  // namespace gamekit
