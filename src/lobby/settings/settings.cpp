/*
 * Runs the settings screen and the exit question. The chosen language lives in the preference
 * store, and Start, a tap on a language and each opening all go through SelectLanguage, which
 * stores the index, moves the marker and rewrites the labels. The music and sound switches are
 * built on demand from the screen's fields. Exit stands apart: it holds a back-key handler from
 * Awake until it is destroyed, and YES only raises a quit request.
 */
#include "lobby/settings/settings.h"

#include "lobby/lobby_screen.h"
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
#include "ui/labels.h"
#include "ui/popup.h"
#include "ui/pref_switch.h"
#include "ui/tab_bar.h"

Settings* Settings::Inst = nullptr;
Exit* Exit::Inst = nullptr;

// ---- settings ------------------------------------------------------------------

Settings::~Settings() {
    if (Inst == this) Inst = nullptr;
}

void Settings::Awake() { Inst = this; }

void Settings::Start() {
    tv::Prefs& p = tv::PrefStore();
    // A first run gets index 0, English, written down, so the key exists from here on.
    if (!p.HasKey(prefkey::LNG)) p.SetInt(prefkey::LNG, 0);
    SelectLanguage(p.GetInt(prefkey::LNG, 0));
    const ui::SoundPolicy& policy = SoundManager::Policy();
    ui::WriteSoundDefaults(policy);
    MusicSwitch().Apply(policy);
    SoundSwitch().Apply(policy);
}

// Built anew at each call, so it picks up the picture and sprite names the layout sets after the
// behaviour has been created.
ui::PrefSwitch Settings::MusicSwitch() const {
    return {ui::SoundKey::Music, IMG_MUSIC, Music_ON_Sprite, Music_OF_Sprite};
}

ui::PrefSwitch Settings::SoundSwitch() const {
    return {ui::SoundKey::Sound, IMG_SOUND, Sound_ON_Sprite, Sound_OF_Sprite};
}

// Gives null for an index outside 0 to 5, which SelectLanguage takes as "no tab to select". The
// order must match the one in which the layout adds the tabs.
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
    // The index is stored as given, even if no button belongs to it. For 7, LanguageButton gives
    // null and the marker stays, while SetLabels decides by itself which texts to use.
    tv::PrefStore().SetInt(prefkey::LNG, index);
    // The marker goes to the language's button; an index with none leaves it.
    if (Languages && LanguageButton(index)) Languages->Select(index, false);
    SetLabels(index);
}

void Settings::LanguageButton_Action(int index) {
    // The click is here and not in SelectLanguage, since Start runs that without a tap and
    // OPEN_SETTING has already clicked.
    lobby::Click();
    SelectLanguage(index);
}

void Settings::OPEN_SETTING() {
    lobby::Click();
    // Read again at each opening, so the marker and labels follow the stored language even if it
    // was changed elsewhere.
    SelectLanguage(tv::PrefStore().GetInt(prefkey::LNG, 0));
    ui::Open(node);
}

void Settings::CLOSE_SETTING() {
    lobby::Click();
    ui::Close(node);
}

void Settings::Music_ON_OFF() { MusicSwitch().Toggle(SoundManager::Policy()); }
void Settings::Sound_ON_OFF() { SoundSwitch().Toggle(SoundManager::Policy()); }

void Settings::Btn_LOG_OUT() {
    lobby::Click();
    if (PreeLoader::Inst) PreeLoader::Inst->Show();
    // Everything goes: the saved login, the language and the sound choices.
    tv::PrefStore().DeleteAll();
    // The socket is closed before the scene changes, so the old session's connection is not taken
    // along to the login.
    if (SocketHandler::Inst) SocketHandler::Inst->CloseSocket();
    tv::Scenes().Load("Login");
}

void Settings::OpenPage(const std::string& page) {
    lobby::Click();
    tv::Dev().OpenUrl(OperatorLinks::Current().Page(page));
}

void Settings::BTN_TERMS_CONDITION() { OpenPage("Terms.php"); }
void Settings::BTN_PRIVECY_POLICY() { OpenPage("privacy-policy.php"); }
void Settings::BTN_CENCEL_REFUND() { OpenPage("CancellationRefund.php"); }
void Settings::BTN_ABOUT_US() { OpenPage("about_us.php"); }

// Does not use OpenPage, because the support address comes from Support() and not from a page
// name.
void Settings::BTN_SERVICE() {
    lobby::Click();
    tv::Dev().OpenUrl(OperatorLinks::Current().Support());
}

// ---- exit question -------------------------------------------------------------

Exit::~Exit() {
    // The handler captures this object, so it must be taken back before the object goes. The id is
    // 0 if Awake never ran, and then there is nothing to remove.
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
    if (ui::IsOpen(node))
        Close_Popup();
    else
        Open_Popup();
}

void Exit::Open_Popup() {
    lobby::Click();
    ui::Open(node);
}

void Exit::Close_Popup() {
    lobby::Click();
    ui::Close(node);
}

void Exit::BTN_YES() {
    lobby::Click();
    // Only a request: the pop-up stays as it is, and quitting is left to the code that reads the
    // flag.
    tv::InputSys().quitRequested = true;
}
