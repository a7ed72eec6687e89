/*
 * Runs the profile screen by sending requests to the server and redrawing from the answers.
 * Opening the screen asks for the profile, and SET_PROFILE_DATA copies the answer into the
 * session's user data and the screen's nodes. A new name or picture is not applied locally: the
 * request goes out, and the server's reply makes the code ask for the whole profile again. Gallery
 * cells reach the screen through Profile::Inst, which Awake sets.
 */
#include "lobby/profile/profile.h"

#include "lobby/dashboard/dashboard_manager.h"
#include "lobby/lobby_screen.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "session/overlays.h"
#include "session/socket_event_manager.h"
#include "session/state.h"
#include "ui/labels.h"
#include "ui/popup.h"
#include "ui/scroll_list.h"
#include "ui/text_field.h"

Profile* Profile::Inst = nullptr;

namespace {

SocketEventManager* Requests() { return SocketEventManager::Inst; }

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. "né" is the
// bytes 6E C3 A9; A9 & C0 gives 80, so the result is 2 where size() would give 3.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// ---- gallery row -----------------------------------------------------------------

void PFB_AVATAR::SET_DATA(const Json& avatar) {
    Avatar_URL = jv::Str(avatar, "profile_url", "avatar").value_or("");
    // Without a URL the cell keeps the default picture it was built with.
    if (Avatar_Pic && !Avatar_URL.empty()) Avatar_Pic->LoadIMG(Avatar_URL, false, false);
}

void PFB_AVATAR::ClicK_AVATAR() {
    const std::string url = Avatar_URL;  // the row is destroyed with the gallery
    if (Profile::Inst) Profile::Inst->CLOSE_AVATAR_SC();
    lobby::ShowBusy();
    if (Requests()) lobby::Send(Requests()->UPDATE_PROFILE("avatar", url));
}

// ---- the screen ------------------------------------------------------------------

Profile::~Profile() {
    if (Inst == this) Inst = nullptr;
}

void Profile::Awake() { Inst = this; }

// Both callers pass false, and the layout builds the field locked too, so the name is edited in
// its pop-up.
void Profile::NameInteractable(bool on) {
    if (Input_Name && Input_Name->input) Input_Name->input->interactable = on;
}

void Profile::AskProfile() {
    if (Requests()) lobby::Send(Requests()->PROFILE_INFO());
}

void Profile::OPEN_PROFILE() {
    lobby::ShowBusy();
    lobby::Click();
    const int lng = labels::PlayersLanguage();
    // The three pop-ups are built under the root beside this screen, not inside it, so each needs
    // its own labelling pass.
    for (tv::Node* n : {node, lobby::SceneObject("NameUpdate_POP"), lobby::SceneObject("AvatarScreen"),
                        lobby::SceneObject("MobileBound_Screen")})
        labels::SetScreenLabels("Profile", n, lng);
    AskProfile();
    ui::Open(node);
}

void Profile::CLOSE_PROFILE() {
    lobby::Click();
    NameInteractable(false);
    ui::Close(node);
}

void Profile::SET_PROFILE_DATA(const Json& data) {
    const char* where = "PROFILE_INFO";
    if (!GS::Inst) return;
    UserData& u = GS::Inst->_userData;
    // Each of these fields is taken on its own: one missing from the answer leaves the old value
    // standing.
    if (auto pic = jv::Str(data, "profile_url", where)) u.PicUrl = *pic;
    if (auto name = jv::Str(data, "user_name", where)) u.Name = *name;
    ui::SetFieldText(Input_Name, u.Name);
    if (auto chips = jv::Money(data, "chips", where)) lobby::SetText(TxtCapital, jv::FormatN2(*chips));
    if (auto winning = jv::Str(data, "game_winning", where)) lobby::SetText(TxtBonus, *winning);
    if (auto id = jv::Str(data, "id", where)) lobby::SetText(TxtUserID, *id);
    // The VIP level is not read from this answer; the ring follows the level the session already
    // holds.
    const std::string ring = lobby::LevelPicture(GS::Inst->VIP_RING_LIST, u.User_VIP_Level);
    for (tv::Node* r : {Main_Profile_Pic_Ring, Avatar_Profile_Ring, Heade_Profile_Ring}) lobby::SetSprite(r, ring);
    // Must follow the storing of PicUrl above, because it reads the address back from the session.
    UPDATE_ALL_DASHBOARD_AVATAR();
    if (DashboardManager::Inst) DashboardManager::Inst->SET_DASHBOARD_DATA();

    // Here a missing number counts as an empty one: the line says "Not bound" and the bind button
    // comes back.
    const std::string mobile = jv::Str(data, "mobile_number", where).value_or("");
    tv::Node* bind = lobby::SceneObject("BtnMobileBound");
    if (!mobile.empty()) {
        lobby::SetText(TxtMobileBind, mobile);
        if (bind) bind->Hide();
    } else {
        lobby::SetText(TxtMobileBind, labels::Say("Profile", "Txt_Not_Bound", "Not bound"));
        if (bind) bind->Show();
    }
}

void Profile::UPDATE_ALL_DASHBOARD_AVATAR() {
    if (!GS::Inst) return;
    for (IMGLoader* pic : {Main_Profile_Pic, Avatar_Profile_Pic, Heade_Profile_Pic})
        if (pic) pic->LoadIMG(GS::Inst->_userData.PicUrl, false, false);
}

void Profile::BTN_EditName() {
    lobby::Click();
    ui::Open(lobby::SceneObject("NameUpdate_POP"));
}

void Profile::Close_EDIT_NAME() {
    lobby::Click();
    ui::SetFieldText(InputUpdate_Name, "");
    ui::Close(lobby::SceneObject("NameUpdate_POP"));
}

void Profile::BTN_UPDATE_NAME_OK() {
    lobby::Click();
    const std::string name = ui::FieldText(InputUpdate_Name);
    // Only the lower bound is checked here; the field itself stops at 20. "Ravi" counts 4 and is
    // refused with the pop-up left open.
    if (CodePoints(name) < kNameMin) {
        lobby::Toast("NAME ERROR", "please enter minimum 5 characters!");
        return;
    }
    lobby::ShowBusy();
    if (Requests()) lobby::Send(Requests()->UPDATE_PROFILE("user_name", name));
    ui::Close(lobby::SceneObject("NameUpdate_POP"));
}

void Profile::PROFILE_UPDATED(const Json&) { AskProfile(); }

void Profile::OPEN_AVATAR_SC() {
    lobby::Click();
    lobby::ShowBusy();
    if (Requests()) lobby::Send(Requests()->AVATARS());
    ui::Open(lobby::SceneObject("AvatarScreen"));
    NameInteractable(false);
}

void Profile::CLOSE_AVATAR_SC() {
    lobby::Click();
    ui::Close(lobby::SceneObject("AvatarScreen"));
    // The cells go with the screen; OPEN_AVATAR_SC asks for the list again.
    if (DataParent) DataParent->Clear();
}

void Profile::SET_AVATAR_LIST(const Json& data) {
    if (!DataParent) return;
    auto lists = jv::Arr(data, "lists", "AVATARS");
    DataParent->Refill(lists ? *lists : Json());
}

size_t Profile::AvatarRows() const { return DataParent ? DataParent->Rows().size() : 0; }

void Profile::OPEN_BIND_MOBILE() {
    lobby::Click();
    ui::Open(lobby::SceneObject("MobileBound_Screen"));
}

void Profile::CLOSE_BIND_MOBILE() {
    lobby::Click();
    ui::Close(lobby::SceneObject("MobileBound_Screen"));
}

// The bound number is not read from this reply. It comes with the fresh profile, and
// SET_PROFILE_DATA then hides the bind button.
void Profile::MOBILE_LINKED(const Json&) {
    tv::log::Line("mobile number bound to the account");
    ui::Close(lobby::SceneObject("MobileBound_Screen"));
    AskProfile();
}
