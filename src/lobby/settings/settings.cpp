#include "lobby/settings/settings.h"

#include "ui/labels.h"
#include "lobby/sound/sound_manager.h"
#include "platform/device/device.h"
#include "platform/input/input_system.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "session/operator_links.h"
#include "session/overlays.h"
#include "session/socket_handler.h"
#include "session/state.h"

Settings* Settings::Inst = nullptr;
Exit* Exit::Inst = nullptr;

namespace {

void Click() {
    if (SoundManager::Inst) SoundManager::Inst->PlaySFX(0);
}

void ShowSprite(tv::Node* n, const std::string& sprite) {
    if (n) n->Img().sprite = sprite;
}

}  // namespace

// ---- settings ------------------------------------------------------------------

Settings::~Settings() {
    if (Inst == this) Inst = nullptr;
}

void Settings::Awake() { Inst = this; }

void Settings::Start() {
    tv::Prefs& p = tv::PrefStore();
    if (!p.HasKey(prefkey::LNG)) p.SetInt(prefkey::LNG, 0);
    SelectLanguage(p.GetInt(prefkey::LNG, 0));
    SoundManager::WriteSoundDefaults();

    // Shown as stored; anything but 0 counts as on and is written back as 1.
    const bool music = p.GetInt(prefkey::Music, 1) != 0;
    ShowSprite(IMG_MUSIC, music ? Music_ON_Sprite : Music_OF_Sprite);
    if (SoundManager::Inst) SoundManager::Inst->MuteMusic(!music);
    if (music) p.SetInt(prefkey::Music, 1);

    const bool sound = p.GetInt(prefkey::Sound, 1) != 0;
    ShowSprite(IMG_SOUND, sound ? Sound_ON_Sprite : Sound_OF_Sprite);
    if (SoundManager::Inst) SoundManager::Inst->MuteEffects(!sound);
    if (sound) p.SetInt(prefkey::Sound, 1);
}

tv::Node* Settings::LanguageButton(int index) const {
    switch (index) {
        case 0: return IMG_ENGLISH;
        case 1: return IMG_NEPALI;
        case 2: return IMG_2;
        case 3: return IMG_3;
        case 4: return IMG_MARATHI;
        case 5: return IMG_5;
        default: return nullptr;
    }
}

void Settings::SetLabels(int index) {
    // This screen falls back to English; the others keep their texts.
    labels::SetScreenLabels("Settings", node, labels::IsLanguage(index) ? index : 0);
}

void Settings::SelectLanguage(int index) {
    tv::PrefStore().SetInt(prefkey::LNG, index);
    if (tv::Node* button = LanguageButton(index); button && GreenSelection) GreenSelection->position = button->position;
    SetLabels(index);
}

void Settings::LanguageButton_Action(int index) {
    Click();
    SelectLanguage(index);
}

void Settings::OPEN_SETTING() {
    Click();
    SelectLanguage(tv::PrefStore().GetInt(prefkey::LNG, 0));
    if (GS::Inst) GS::Inst->iTwin_Open(node);
}

void Settings::CLOSE_SETTING() {
    Click();
    if (GS::Inst) GS::Inst->iTwin_Close(node, 0.3f);
}

void Settings::Music_ON_OFF() {
    Click();
    tv::Prefs& p = tv::PrefStore();
    const bool wasOn = p.GetInt(prefkey::Music, 0) == 1;
    ShowSprite(IMG_MUSIC, wasOn ? Music_OF_Sprite : Music_ON_Sprite);
    p.SetInt(prefkey::Music, wasOn ? 0 : 1);
    if (SoundManager::Inst) SoundManager::Inst->MuteMusic(wasOn);
}

void Settings::Sound_ON_OFF() {
    // The click comes first: switching the sound off is still heard,
    // switching it on is not.
    Click();
    tv::Prefs& p = tv::PrefStore();
    const bool wasOn = p.GetInt(prefkey::Sound, 0) == 1;
    ShowSprite(IMG_SOUND, wasOn ? Sound_OF_Sprite : Sound_ON_Sprite);
    p.SetInt(prefkey::Sound, wasOn ? 0 : 1);
    if (SoundManager::Inst) SoundManager::Inst->MuteEffects(wasOn);
}

void Settings::Btn_LOG_OUT() {
    Click();
    if (PreeLoader::Inst) PreeLoader::Inst->Show();
    // Everything goes: the saved login, the language and the sound choices.
    tv::PrefStore().DeleteAll();
    if (SocketHandler::Inst) SocketHandler::Inst->CloseSocket();
    tv::Scenes().Load("Login");
}

void Settings::OpenPage(const std::string& page) {
    Click();
    tv::Dev().OpenUrl(OperatorLinks::Current().Page(page));
}

void Settings::BTN_TERMS_CONDITION() { OpenPage("Terms.php"); }
void Settings::BTN_PRIVECY_POLICY() { OpenPage("privacy-policy.php"); }
void Settings::BTN_CENCEL_REFUND() { OpenPage("CancellationRefund.php"); }
void Settings::BTN_ABOUT_US() { OpenPage("about_us.php"); }

void Settings::BTN_SERVICE() {
    Click();
    tv::Dev().OpenUrl(OperatorLinks::Current().Support());
}

// ---- exit question -------------------------------------------------------------

Exit::~Exit() {
    if (backHandler_) tv::InputSys().RemoveBackHandler(backHandler_);
    if (Inst == this) Inst = nullptr;
}

void Exit::Awake() {
    Inst = this;
    backHandler_ = tv::InputSys().AddBackHandler([this] {
        OnBack();
        return true;
    });
}

void Exit::OnBack() {
    if (node->scale.x <= 0)
        Open_Popup();
    else
        Close_Popup();
}

void Exit::Open_Popup() {
    Click();
    if (GS::Inst) GS::Inst->iTwin_Open(node);
}

void Exit::Close_Popup() {
    Click();
    if (GS::Inst) GS::Inst->iTwin_Close(node, 0.3f);
}

void Exit::BTN_YES() {
    Click();
    tv::InputSys().quitRequested = true;
}
