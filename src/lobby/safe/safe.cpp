/*
 * Passes the player's choices in the safe's pop-up to the server and shows what comes back.
 * Opening asks for both balances, confirming sends the typed amount in the direction the arrow
 * shows, and the replies to all three requests end in SET_SAFE_DATA. The chosen direction is kept
 * nowhere but in the arrow's picture: Choose writes it and Saving reads it back. No balance is
 * worked out here.
 */
#include "lobby/safe/safe.h"

#include "lobby/dashboard/dashboard_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/sound/sound_manager.h"
#include "platform/json/value.h"
#include "platform/prefs/prefs.h"
#include "platform/services.h"
#include "session/socket_event_manager.h"
#include "session/socket_handler.h"
#include "session/state.h"
#include "ui/labels.h"
#include "ui/popup.h"
#include "ui/text_field.h"

Safe* Safe::Inst = nullptr;

namespace {

// The arrow's pictures are asset names; the one into the safe is the "left" one.
bool IsLeft(const std::string& sprite) { return sprite.find("left") != std::string::npos; }

}  // namespace

Safe::~Safe() {
    if (Inst == this) Inst = nullptr;
}

void Safe::Awake() { Inst = this; }

void Safe::OPEN_SAFE() {
    lobby::Click();
    // Each opening starts with the direction into the safe, whatever was chosen last time.
    Choose(true);
    labels::SetScreenLabels("Safe", node, tv::PrefStore().GetInt(prefkey::LNG, 0));
    ui::Open(node);
    lobby::Send(lobby::Requests().SAFE_INFO());
}

void Safe::CLOSE_SAFE() {
    lobby::Click();
    ui::Close(node);
}

void Safe::Choose(bool save) {
    tv::Node* button = save ? IMG_SAVE : IMG_TAKE;
    if (GreenSelection && button) GreenSelection->position = button->position;
    if (IMG_Arrow) IMG_Arrow->Img().sprite = save ? Sprite_LeftArrow : Sprite_RightArrow;
}

void Safe::BTN_SAVE() {
    lobby::Click();
    Choose(true);
}

void Safe::BTN_TAKEOUT() {
    lobby::Click();
    Choose(false);
}

void Safe::BTN_RESET() {
    lobby::Click();
    ui::SetFieldText(Input_Amount, "");
}

// "lobby/safe_arrow_left.svg" gives true and "lobby/safe_arrow_right.svg" false. Without an arrow
// or its picture the answer is false, so BTN_YES would send a take-out.
bool Safe::Saving() const { return IMG_Arrow && IMG_Arrow->image && IsLeft(IMG_Arrow->image->sprite); }

void Safe::BTN_YES() {
    lobby::Click();
    // The amount goes out as the typed text, neither parsed nor checked here.
    const std::string amount = ui::FieldText(Input_Amount);
    lobby::Send(Saving() ? lobby::Requests().SAFE_TAKE_IN(amount) : lobby::Requests().SAFE_TAKE_OUT(amount));
}

void Safe::SET_SAFE_DATA(const Json& data) {
    // A balance that cannot be read from the reply leaves its label with the old text.
    if (auto chips = jv::Money(data, "chips", "SAFE"); chips && Txt_Current_Amount)
        Txt_Current_Amount->Txt().text = jv::FormatN2(*chips);
    if (auto safe = jv::Money(data, "safe_wallet", "SAFE"); safe && Txt_Safe_Amount)
        Txt_Safe_Amount->Txt().text = jv::FormatN2(*safe);
    ui::SetFieldText(Input_Amount, "");
    if (DashboardManager::Inst) DashboardManager::Inst->SET_DASHBOARD_DATA();
}

namespace lobby {

modules::Screen SafeModule() {
    modules::Screen s{"Safe", BuildSafeScreen, {}};
    s.routes = {
        {"SAFE_INFO", modules::Call(&Safe::SET_SAFE_DATA)},
        {"SAFE_TAKE_IN", modules::Call(&Safe::SET_SAFE_DATA)},
        {"SAFE_TAKE_OUT", modules::Call(&Safe::SET_SAFE_DATA)},
    };
    return s;
}

}  // namespace lobby
