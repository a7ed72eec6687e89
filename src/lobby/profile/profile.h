#pragma once
// The profile screen: the player's name, id, chips, game winnings, picture,
// VIP ring and bound mobile number; changing the display name, picking a
// picture from the server's avatar gallery, and binding a mobile number
// through the phone sign-in.
#include <string>

#include "platform/json/json.h"
#include "platform/scene/node.h"
#include "session/modules.h"

class IMGLoader;
namespace ui {
class ScrollList;
}

// A picture of the avatar gallery.
class PFB_AVATAR : public tv::Behaviour {
public:
    std::string Avatar_URL;
    IMGLoader* Avatar_Pic = nullptr;
    void SET_DATA(const Json& avatar);
    void ClicK_AVATAR();
};

class Profile : public tv::Behaviour {
public:
    static Profile* Inst;
    static constexpr size_t kNameMin = 5;

    IMGLoader *Main_Profile_Pic = nullptr, *Avatar_Profile_Pic = nullptr, *Heade_Profile_Pic = nullptr;
    tv::Node *Main_Profile_Pic_Ring = nullptr, *Avatar_Profile_Ring = nullptr, *Heade_Profile_Ring = nullptr;
    tv::Node* Input_Name = nullptr;
    tv::Node *TxtUserID = nullptr, *TxtCapital = nullptr, *TxtBonus = nullptr, *TxtMobileBind = nullptr;
    tv::Node* InputUpdate_Name = nullptr;
    ui::ScrollList* DataParent = nullptr;  // the gallery's rows (AvatarCellList)

    ~Profile() override;
    void Awake() override;

    void OPEN_PROFILE();
    void CLOSE_PROFILE();
    void BTN_EditName();
    void Close_EDIT_NAME();
    void BTN_UPDATE_NAME_OK();
    void OPEN_AVATAR_SC();
    void CLOSE_AVATAR_SC();
    void OPEN_BIND_MOBILE();
    void CLOSE_BIND_MOBILE();
    void UPDATE_ALL_DASHBOARD_AVATAR();

    void SET_PROFILE_DATA(const Json& data);
    void SET_AVATAR_LIST(const Json& data);
    // The server took the change: asked for the profile again, so the new
    // name or picture shows at once.
    void PROFILE_UPDATED(const Json& data);
    // The mobile number was bound to the account.
    void MOBILE_LINKED(const Json& data);
    size_t AvatarRows() const;

private:
    void NameInteractable(bool on);
    void AskProfile();
};

namespace lobby {
modules::Screen ProfileModule();
}
