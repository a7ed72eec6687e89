#pragma once
// The lobby's settings screen (music, sound, language, the operator's pages,
// support, log-out) and the exit question opened by the back key.
#include <array>
#include <string>

#include "platform/scene/node.h"
#include "ui/pref_switch.h"

namespace ui {
class TabBar;
}

class Settings : public tv::Behaviour {
public:
    static Settings* Inst;

    tv::Node* IMG_MUSIC = nullptr;  // the toggles' pictures
    tv::Node* IMG_SOUND = nullptr;
    std::string Music_ON_Sprite, Music_OF_Sprite, Sound_ON_Sprite, Sound_OF_Sprite;
    tv::Node* GreenSelection = nullptr;  // marks the chosen language
    ui::TabBar* Languages = nullptr;     // the language buttons as tabs, GreenSelection their marker
    // The language buttons, for indexes 0 to 5.
    tv::Node* IMG_ENGLISH = nullptr;
    tv::Node* IMG_NEPALI = nullptr;
    tv::Node* IMG_2 = nullptr;
    tv::Node* IMG_3 = nullptr;
    tv::Node* IMG_MARATHI = nullptr;
    tv::Node* IMG_5 = nullptr;
    tv::Node* TxtHeader = nullptr;
    tv::Node* Txt_Music = nullptr;
    tv::Node* Txt_Sound = nullptr;
    tv::Node* Txt_LogOut_BTN = nullptr;

    ~Settings() override;
    void Awake() override;
    void Start() override;

    void OPEN_SETTING();
    void CLOSE_SETTING();
    void LanguageButton_Action(int index);
    void Music_ON_OFF();
    void Sound_ON_OFF();
    void Btn_LOG_OUT();
    void BTN_TERMS_CONDITION();
    void BTN_PRIVECY_POLICY();
    void BTN_CENCEL_REFUND();
    void BTN_ABOUT_US();
    void BTN_SERVICE();

    tv::Node* LanguageButton(int index) const;
    // The two switches over the screen's pictures.
    ui::PrefSwitch MusicSwitch() const;
    ui::PrefSwitch SoundSwitch() const;

private:
    // What choosing a language does, without the click.
    void SelectLanguage(int index);
    void SetLabels(int index);
    void OpenPage(const std::string& page);
};

class Exit : public tv::Behaviour {
public:
    static Exit* Inst;

    ~Exit() override;
    void Awake() override;

    void Open_Popup();
    void Close_Popup();
    void BTN_YES();
    // The back key: opens the question when it is closed, closes it when open.
    void OnBack();

private:
    int backHandler_ = 0;
};
