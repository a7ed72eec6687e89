#pragma once
// The table's slide-in menu: music and sound switches, the rules, and the
// labels in the player's language.
#include <string>

#include "platform/scene/node.h"

class DT_ScrollList;

class DT_Settings : public tv::Behaviour {
public:
    static DT_Settings* Inst;

    tv::Node* IMG_MUSIC = nullptr;
    tv::Node* IMG_SOUND = nullptr;
    std::string Music_ON_Sprite, Music_OF_Sprite, Sound_ON_Sprite, Sound_OF_Sprite;
    DT_ScrollList* RulesContent = nullptr;
    tv::Node* TxtM_Lobby = nullptr;
    tv::Node* TxtM_Rules = nullptr;
    tv::Node* TxtM_Music = nullptr;
    tv::Node* TxtM_Sound = nullptr;

    ~DT_Settings() override;
    void Awake() override;
    void Start() override;

    void Open_Manu();
    void Close_Manu();
    void Music_ON_OFF();
    void Sound_ON_OFF();
    void Rules_Open();
    void Rules_Close();
    void Start_Rules_At_Start();
    void SetLanguage(int lng);

private:
    void SlideTo(const char* anchor, bool opening);
};
