/*
 * Drives the profile screen with taps and scripted server answers, and checks what it shows, what
 * it asks for and what it writes to the player's record. The fixture opens the screen, which sends
 * PROFILE_INFO and stays busy until the answer comes, so the tests give that answer before they
 * tap on. A new name or avatar goes out as UPDATE_PROFILE, while a mobile number is bound through
 * VERIFY_OTP. A successful name change or binding asks for PROFILE_INFO again, and an error leaves
 * it at a toast.
 */
#include <gtest/gtest.h>

#include <string>

#include "lobby/login/phone_otp_firebase.h"
#include "lobby/profile/profile.h"
#include "lobby_fixture.h"
#include "ui/scroll_list.h"
#include "ui/text_field.h"

namespace {

using lobbytest::LobbyFixture;

// The answer mixes types, chips as a number and game_winning as a string; the screen shows them as
// "1,234.50" and "77.25". An empty mobile stands for an account without a bound number.
std::string ProfileInfo(const std::string& name, const std::string& mobile,
                        const std::string& pic = "images/avatars/3.png") {
    return Json{{"en", "PROFILE_INFO"},
                {"err", false},
                {"data",
                 {{"profile_url", pic},
                  {"user_name", name},
                  {"chips", 1234.5},
                  {"game_winning", "77.25"},
                  {"id", "100042"},
                  {"mobile_number", mobile}}}}
        .dump();
}

// The Id must be in the record before the tap, since the opening request carries it as "_id". The
// screen is left busy: a test calls Answer() to go on.
struct ProfileScreen : LobbyFixture {
    ProfileScreen() {
        gs->_userData.Id = "rec-1";
        gs->_userData.User_VIP_Level = 2;
        EnterLobby();
        Tap(Find("OPEN_PROFILE"));
        Advance(0.35);
    }
    // The answer that ends the busy overlay of the opening.
    void Answer(const std::string& name = "Ravi Kumar", const std::string& mobile = "") {
        Res(ProfileInfo(name, mobile));
    }
};

TEST(ProfileScreen, TheAnswerFillsTheScreenTheRecordAndTheLobbyHeader) {
    ProfileScreen f;
    EXPECT_TRUE(f.Find("Profile")->IsOpen());
    EXPECT_EQ(f.LastSent("PROFILE_INFO"), (Json{{"_id", "rec-1"}}));
    EXPECT_TRUE(f.Busy());
    f.Answer();
    EXPECT_FALSE(f.Busy());
    EXPECT_EQ(ui::FieldText(f.Find("Input_Name")), "Ravi Kumar");
    EXPECT_EQ(f.Text("TxtCapital"), "1,234.50");
    EXPECT_EQ(f.Text("Profile/TxtBonus"), "77.25");
    EXPECT_EQ(f.Text("TxtUserID"), "100042");
    EXPECT_EQ(f.gs->_userData.Name, "Ravi Kumar");
    EXPECT_EQ(f.gs->_userData.PicUrl, "images/avatars/3.png");
    EXPECT_EQ(f.Text("Txt_Dash_Name"), "Ravi Kumar");  // the header at once
    // The ring is picked by the level in the record, here entry 2; the answer itself carries no
    // level.
    EXPECT_EQ(Profile::Inst->Main_Profile_Pic_Ring->image->sprite, f.gs->VIP_RING_LIST[2]);
    EXPECT_EQ(f.Text("TxtMobileBind"), "Not bound");
    EXPECT_TRUE(f.Find("BtnMobileBound")->IsOpen());
    EXPECT_FALSE(f.Find("Input_Name")->input->interactable);

    // An answer that follows no new request is applied as well, and the label and the bind button
    // change together.
    f.Res(ProfileInfo("Ravi Kumar", "9876543210"));
    EXPECT_EQ(f.Text("TxtMobileBind"), "9876543210");
    EXPECT_FALSE(f.Find("BtnMobileBound")->IsOpen());
}

// The length is checked before anything is sent: "Ravi" has four characters, so a toast comes up
// and the popup stays. A name that passes closes the popup without waiting for the server.
TEST(ProfileScreen, ANameNeedsFiveCharactersAndTheChangeShowsAtOnce) {
    ProfileScreen f;
    f.Answer();
    f.Tap(f.Find("BTN_EditName"));
    f.Advance(0.35);
    ASSERT_TRUE(f.Find("NameUpdate_POP")->IsOpen());
    ui::SetFieldText(f.Find("InputUpdate_Name"), "Ravi");
    f.Tap(f.Find("BTN_UPDATE_NAME_OK"));
    EXPECT_EQ(f.ToastHeader(), "NAME ERROR");
    EXPECT_EQ(f.ToastMsg(), "please enter minimum 5 characters!");
    EXPECT_TRUE(f.Sent("UPDATE_PROFILE").empty());
    EXPECT_TRUE(f.Find("NameUpdate_POP")->IsOpen());
    CommenMSG::Inst->BTN_OK();
    f.Advance(0.6);

    ui::SetFieldText(f.Find("InputUpdate_Name"), "रवि कु");  // five letters in Devanagari are five
    f.Tap(f.Find("BTN_UPDATE_NAME_OK"));
    EXPECT_EQ(f.LastSent("UPDATE_PROFILE"), (Json{{"type", "user_name"}, {"user_name", "रवि कु"}}));
    EXPECT_TRUE(f.Busy());
    f.Advance(0.35);
    EXPECT_FALSE(f.Find("NameUpdate_POP")->IsOpen());
    // A success raises this count by one, and the error after it must leave it there.
    const size_t asked = f.Sent("PROFILE_INFO").size();
    f.Res(R"({"en":"UPDATE_PROFILE","err":false,"data":{"user_name":"रवि कु"},"msg":"Name updated"})");
    EXPECT_FALSE(f.Busy());
    EXPECT_EQ(f.Sent("PROFILE_INFO").size(), asked + 1);
    f.Res(R"({"en":"UPDATE_PROFILE","err":true,"msg":"Name must be 5 to 20 characters","data":{}})");
    EXPECT_EQ(f.ToastHeader(), "UPDATE PROFILE");
    EXPECT_EQ(f.Sent("PROFILE_INFO").size(), asked + 1);
}

// The request names the avatar by its path, not by its row. Rows count from 0, so row 1 is
// "images/avatars/2.png". A frame after the tap the rows are already cleared, before the wait for
// the screen to close.
TEST(ProfileScreen, PickingAnAvatarClosesTheGalleryAndSendsItsPath) {
    ProfileScreen f;
    f.Answer();
    f.Tap(f.Find("OPEN_AVATAR_SC"));
    EXPECT_EQ(f.Sent("AVATARS").size(), 1u);
    f.Advance(0.35);
    EXPECT_TRUE(f.Find("AvatarScreen")->IsOpen());
    f.Res(R"({"en":"AVATARS","err":false,"data":{"lists":[{"profile_url":"images/avatars/1.png"},
              {"profile_url":"images/avatars/2.png"},{"profile_url":"images/avatars/3.png"}]}})");
    f.Frame();
    EXPECT_EQ(Profile::Inst->AvatarRows(), 3u);
    tv::Node* second = Profile::Inst->DataParent->Rows()[1];
    f.Tap(second);
    EXPECT_EQ(f.LastSent("UPDATE_PROFILE"), (Json{{"type", "avatar"}, {"profile_url", "images/avatars/2.png"}}));
    f.Frame();
    EXPECT_EQ(Profile::Inst->AvatarRows(), 0u);
    f.Advance(0.35);
    EXPECT_FALSE(f.Find("AvatarScreen")->IsOpen());
}

// The VERIFY_OTP answers are fed in directly, with no code asked for. A refusal keeps the binding
// screen open for another try.
TEST(ProfileScreen, ABoundNumberClosesTheBindingAndShowsInTheProfile) {
    ProfileScreen f;
    f.Answer();
    f.Tap(f.Find("BtnMobileBound"));
    f.Advance(0.35);
    ASSERT_TRUE(f.Find("MobileBound_Screen")->IsOpen());
    const size_t asked = f.Sent("PROFILE_INFO").size();
    f.Res(R"({"en":"VERIFY_OTP","err":true,"msg":"This mobile number is linked to another account","data":{}})");
    EXPECT_EQ(f.ToastHeader(), "VERIFY OTP");
    EXPECT_TRUE(f.Find("MobileBound_Screen")->IsOpen());
    f.Res(R"({"en":"VERIFY_OTP","err":false,"data":{"mobile_number":"9876543210"}})");
    f.Advance(0.35);
    EXPECT_FALSE(f.Find("MobileBound_Screen")->IsOpen());
    EXPECT_EQ(f.Sent("PROFILE_INFO").size(), asked + 1);
}

TEST(ProfileScreen, ANumberPastedForBindingKeepsItsCountryCodeForTheNumberRule) {
    ProfileScreen f;
    f.Answer();
    f.Tap(f.Find("BtnMobileBound"));
    f.Advance(0.35);
    tv::InputField& field = *f.Find("MobileBound_Screen/Input_Mobile")->input;
    field.Insert("+91 98765 43210");  // what a paste does
    // Not cut to ten digits ("9198765432", someone else's number): the
    // verification takes the prefix off.
    EXPECT_EQ(field.text, "+91 98765 43210");
    // The pasted text has twelve digits; without the spaces and the leading "+91" ten remain.
    EXPECT_EQ(TenDigitMobile(field.text), "9876543210");
}

}  // namespace
