// The profile screen: the player's picture in its VIP ring with the change
// button on the left; name (with its edit button), id, capital, game
// winnings and the mobile binding on the right. Its pop-ups: the new name,
// the avatar gallery, and the mobile binding through the phone sign-in.
#include <string>

#include "lobby/lobby_screen.h"
#include "lobby/login/phone_otp_firebase.h"
#include "lobby/profile/profile.h"
#include "session/overlays.h"
#include "session/state.h"
#include "ui/kit.h"

using tv::Node;

namespace {

// The ring shown until the profile arrives: the first of the session's list, or a fixed picture
// when there is no session or the list is empty. SET_PROFILE_DATA later puts in the ring for the
// player's level.
std::string Ring0() {
    return GS::Inst && !GS::Inst->VIP_RING_LIST.empty() ? GS::Inst->VIP_RING_LIST[0] : "vip/ring_0.svg";
}

// A picture in its ring: the disc, the picture, the ring over both.
IMGLoader* RingedPicture(Node* parent, const std::string& name, const std::string& ringName, tv::Vec2 pos, float size,
                         Node** ring) {
    // Every part scales with size: 240 gives a disc of 163.2, a picture of 120 and a ring of 252,
    // which overhangs the holder by 6 on each side. The ring lies over the picture, so it lets
    // clicks through.
    Node* holder = tv::MakeNode(parent, name + "_Holder", pos, {size, size});
    ui::Panel(holder, "PicBack", {0, 0}, {size * 0.68f, size * 0.68f}, ui::kVelvetDisc);
    Node* pic = ui::Picture(holder, name, {0, 0}, {size * 0.5f, size * 0.5f}, "common/avatar_default.svg");
    *ring = ui::Picture(holder, ringName, {0, 0}, {size * 1.05f, size * 1.05f}, Ring0());
    (*ring)->blocksRaycasts = false;
    // The loader is returned because Profile changes the picture through it; the ring goes out by
    // the pointer, which must not be null.
    return pic->AddBehaviour<IMGLoader>();
}

// A line of the profile: its caption and its value on a plate.
Node* InfoLine(Node* parent, float y, const char* captionName, const char* caption, const char* valueName) {
    // The plate takes its name from the value, so "TxtUserID" sits on "TxtUserID_Line". The value
    // label is returned, and a caller that needs the plate goes through its parent, as the bind
    // button does.
    Node* line = ui::Panel(parent, std::string(valueName) + "_Line", {0, y}, {560, 70}, ui::kCard);
    ui::Label(line, captionName, {-190, 0}, {150, 34}, caption, ui::kTextBody, ui::kLilacText, true, tv::HAlign::Left);
    return ui::Label(line, valueName, {50, 0}, {300, 40}, "", ui::kTextLabel, ui::kWhite, true, tv::HAlign::Left);
}

void BuildNamePopup(Node& root, Profile* p) {
    // Profile finds this pop-up by its name through lobby::SceneObject, so the name here and the
    // ones in profile.cpp must change together. The same holds for "AvatarScreen" and
    // "MobileBound_Screen".
    ui::Popup pop = ui::BuildPopup(
        &root, "NameUpdate_POP", ui::PopupSpec({620, 380}).WithClose("Close_EDIT_NAME", [p] { p->Close_EDIT_NAME(); }));
    ui::Title(pop.panel, {0, -130}, {480, 48}, "CHANGE NAME", ui::kTextTitle, "TxtNameHeader");
    // The limits are plain text here: 5 repeats Profile::kNameMin and 20 the Limit of the field
    // below. Changing either means changing this hint.
    ui::Label(pop.panel, "Txt_Hint", {0, -70}, {520, 30}, "5 to 20 letters, shown to everyone at the tables",
              ui::kTextSmall, ui::kLilacText);
    p->InputUpdate_Name = ui::BoxedTextField(pop.panel, "NameBox", "InputUpdate_Name", {0, 0}, {520, 66},
                                             ui::FieldSpec("New name").Limit(20));
    ui::SpriteButton(pop.panel, "BTN_UPDATE_NAME_OK", {0, 110}, {240, 70}, ui::kGoldButton,
                     ui::Caption("Yes").Name("Txt_YES_BTN"), [p] { p->BTN_UPDATE_NAME_OK(); });
}

void BuildAvatarScreen(Node& root, Profile* p) {
    ui::Popup pop = ui::BuildPopup(
        &root, "AvatarScreen", ui::PopupSpec({880, 580}).WithClose("CLOSE_AVATAR_SC", [p] { p->CLOSE_AVATAR_SC(); }));
    ui::Title(pop.panel, {0, -236}, {480, 48}, "CHOOSE YOUR PICTURE", ui::kTextTitle, "TxtAvatarHeader");
    p->Avatar_Profile_Pic = RingedPicture(pop.panel, "Avatar_Profile_Pic", "Avatar_Profile_Ring", {-320, -40}, 150,
                                          &p->Avatar_Profile_Ring);
    ui::Label(pop.panel, "Txt_Now", {-320, 60}, {180, 28}, "Now", ui::kTextBody, ui::kLilacText, true);
    // Four cells of 130 take 520 of the list's 580 width, which leaves 60 for the gaps between
    // them.
    p->DataParent = ui::BuildScrollList(pop.panel, "Avatar_List", {90, 30}, {580, 420}, "DataParent");
    p->DataParent->columns = 4;
    p->DataParent->rowHeight = 136;
    p->DataParent->spacing = 12;
    // Makes one gallery cell from one entry of the server's list. Avatar_Pic has to be set before
    // SET_DATA runs, since SET_DATA loads the picture through it and skips the loading when it is
    // null.
    p->DataParent->rowFactory = [](Node* content, const Json& avatar) {
        Node* cell = ui::Panel(content, "PFB_AVATAR_", {0, 0}, {130, 130}, ui::kGlassButton);
        ui::Panel(cell, "Disc", {0, 0}, {112, 112}, ui::kVelvetDisc);
        Node* pic = ui::Picture(cell, "Avatar_Pic", {0, 0}, {104, 104}, "common/avatar_default.svg");
        // The picture covers most of the cell, and the click handler is on the cell, so clicks
        // must pass through.
        pic->blocksRaycasts = false;
        auto* row = cell->AddBehaviour<PFB_AVATAR>();
        row->Avatar_Pic = pic->AddBehaviour<IMGLoader>();
        ui::OnClick(cell, [row] { row->ClicK_AVATAR(); });
        row->SET_DATA(avatar);
        return cell;
    };
}

// The binding: the phone sign-in inside the lobby binds the number to the
// account ("VERIFY_OTP" with the type "link").
void BuildMobileBound(Node& root, Profile* p) {
    ui::Popup pop = ui::BuildPopup(&root, "MobileBound_Screen",
                                   ui::PopupSpec({660, 470}).Drawn(ui::kFeltPanel).WithClose("CLOSE_BIND_MOBILE", [p] {
                                       p->CLOSE_BIND_MOBILE();
                                   }));
    Node* panel = pop.panel;
    ui::TitleBand(panel, "Header", {0, -200}, {520, 62}, "BIND MOBILE", ui::kTextHeading, "TxtBindHeader");
    // The title band was added after the close button; moving the button last again keeps it from
    // ending up beneath the band.
    pop.close->SetAsLastSibling();
    ui::Label(panel, "Caption_Mobile", {-200, -130}, {200, 30}, "Mobile Number", ui::kTextCaption, ui::kGoldPale, true,
              tv::HAlign::Left);
    Node* mobileBox = ui::FieldBox(panel, "MobileBox", {-80, -84}, {420, 64});
    ui::Picture(mobileBox, "Flag", {-176, 0}, {42, 28}, "login/flag_in.svg", true);
    // The country code is only a label. The text of Input_Mobile does not contain it.
    ui::Label(mobileBox, "TxtCountryCode", {-124, -1}, {56, 40}, "+91", ui::kTextLabel, ui::kCream, true);
    Node* mobile = ui::TextField(mobileBox, "Input_Mobile", {40, 0}, {250, 56},
                                 ui::FieldSpec("10-digit number")
                                     .Limit(PhoneOTP_Firebase::kMobileFieldLimit)
                                     .Type(tv::ContentType::PhoneNumber));
    // Made without a handler, like the verify button below, because the controller that answers
    // both is added only once the fields exist.
    Node* getOtp = ui::SpriteButton(panel, "BTN_GET_OTP", {215, -84}, {160, 66}, ui::kGreenButton,
                                    ui::Caption("GET OTP").Name("Txt_GetOtp_BTN").Size(ui::kTextLabel), {});
    ui::Label(panel, "Caption_OTP", {-200, -26}, {260, 30}, "One-Time Password", ui::kTextCaption, ui::kGoldPale, true,
              tv::HAlign::Left);
    Node* otp =
        ui::BoxedTextField(panel, "OtpBox", "Input_OTP", {0, 20}, {580, 64},
                           ui::FieldSpec("Enter the code from the SMS").Limit(6).Type(tv::ContentType::IntegerNumber));
    Node* status = ui::Message(panel, "msgText", {0, 84}, {580, 34}, "", ui::kTextBody, ui::kGoldPale, true);
    Node* verify = ui::SpriteButton(panel, "BTN_VERIFY_OTP", {0, 156}, {320, 74}, ui::kGoldButton,
                                    ui::Caption("VERIFY & BIND").Name("Txt_Verify_BTN"), {});
    // The controller gets its three nodes before the clicks are attached, so a press finds them in
    // place. A "VERIFY_OTP" answer goes to Profile::MOBILE_LINKED, which closes this pop-up.
    auto* otpCtl = pop.root->AddBehaviour<PhoneOTP_Firebase>();
    otpCtl->Input_Mobile = mobile;
    otpCtl->Input_OTP = otp;
    otpCtl->msgText = status;
    ui::OnClick(getOtp, [otpCtl] { otpCtl->BTN_GET_OTP(); });
    ui::OnClick(verify, [otpCtl] { otpCtl->BTN_VERIFY_OTP(); });
}

void BuildProfile(Node& root) {
    ui::Popup pop =
        ui::BuildPopup(&root, "Profile", ui::PopupSpec({1000, 600}).At({0, 8}).Drawn({ui::kVelvet, 30, 5, ui::kGold}));
    // Added before the controls are built, because their handlers capture it and its fields
    // receive the nodes as they are made.
    auto* p = pop.root->AddBehaviour<Profile>();
    Node* panel = pop.panel;
    ui::CloseButton(panel, "CLOSE_PROFILE", {460, -260}, [p] { p->CLOSE_PROFILE(); });
    Node* band = ui::TitleBand(panel, "TitleBand", {0, -276}, {380, 58}, "User", ui::kTextHeading, "TxtHeader");
    p->Heade_Profile_Pic =
        RingedPicture(band, "Heade_Profile_Pic", "Heade_Profile_Ring", {-150, -2}, 54, &p->Heade_Profile_Ring);

    p->Main_Profile_Pic =
        RingedPicture(panel, "Main_Profile_Pic", "Main_Profile_Pic_Ring", {-300, -40}, 240, &p->Main_Profile_Pic_Ring);
    Node* change = ui::PlateButton(
        panel, "OPEN_AVATAR_SC", {-300, 140}, {220, 60}, ui::kPillButton,
        ui::Caption("Change picture").Name("Txt_Change_Picture").Size(ui::kTextCaption).At({18, 0}).Box({160, 30}),
        [p] { p->OPEN_AVATAR_SC(); });
    // The icon spans -99 to -65 and the caption, shifted right by 18, starts at -62, so the two do
    // not touch.
    ui::AddIcon(change, "engage/edit.svg", {-82, 0}, {34, 34});

    Node* info = tv::MakeNode(panel, "Info", {160, 10}, {580, 440});
    // Five plates of height 70 stand 80 apart, from -160 to 160, leaving gaps of 10. They fill
    // -195 to 195 of the 440 high block, so a sixth line would need new positions.
    Node* nameLine = ui::Panel(info, "Name_Line", {0, -160}, {560, 70}, ui::kCard);
    ui::Label(nameLine, "Txt_Name_L", {-190, 0}, {150, 34}, "Name", ui::kTextBody, ui::kLilacText, true,
              tv::HAlign::Left);
    p->Input_Name = ui::TextField(nameLine, "Input_Name", {30, 0}, {280, 50}, ui::FieldSpec().TextSize(ui::kTextLabel));
    // This field only displays the name; a change goes through the pop-up and the server.
    p->Input_Name->input->interactable = false;
    Node* edit = ui::PlateButton(nameLine, "BTN_EditName", {230, 0}, {64, 50}, ui::kGoldDisc, ui::Caption(""),
                                 [p] { p->BTN_EditName(); });
    ui::AddIcon(edit, "engage/edit.svg", {0, 0}, {36, 36});
    p->TxtUserID = InfoLine(info, -80, "Txt_ID_L", "ID", "TxtUserID");
    p->TxtCapital = InfoLine(info, 0, "Txt_Balance_L", "Capital", "TxtCapital");
    p->TxtCapital->Txt().color = ui::kGold;
    p->TxtBonus = InfoLine(info, 80, "Txt_Winning_L", "Game winnings", "TxtBonus");
    p->TxtMobileBind = InfoLine(info, 160, "Txt_Bind_Title_L", "Binding", "TxtMobileBind");
    // SET_PROFILE_DATA looks this button up by name, hiding it when a number is bound and showing
    // it otherwise.
    ui::PlateButton(p->TxtMobileBind->parent, "BtnMobileBound", {220, 0}, {110, 48}, ui::kPlayPlate,
                    ui::Caption("Bind").Name("Txt_Bind_BTN").Size(ui::kTextBody), [p] { p->OPEN_BIND_MOBILE(); });

    // Built under the root after the profile itself, so they follow it in sibling order. The first
    // two also fill fields of p that the profile's handlers use.
    BuildNamePopup(root, p);
    BuildAvatarScreen(root, p);
    BuildMobileBound(root, p);
}

}  // namespace

namespace lobby {

// Ties the server's events to the handlers. "PROFILE_INFO" and "AVATARS" bring data to show, while
// "UPDATE_PROFILE" and "VERIFY_OTP" only report a change and lead to a new profile request.
modules::Screen ProfileModule() {
    return {"Profile",
            BuildProfile,
            {{"PROFILE_INFO", modules::Call(&Profile::SET_PROFILE_DATA)},
             {"AVATARS", modules::Call(&Profile::SET_AVATAR_LIST)},
             {"UPDATE_PROFILE", modules::Call(&Profile::PROFILE_UPDATED)},
             {"VERIFY_OTP", modules::Call(&Profile::MOBILE_LINKED)}}};
}

}  // namespace lobby
