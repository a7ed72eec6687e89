// The real client against the development server, headless: a guest buys a
// pack and sees the wallet grow, uploads a payment screenshot, saves a bank
// account and withdraws (refused above the withdrawable chips, then
// accepted), moves chips into the safe and back, and pages through the
// records. Screenshots of every money screen are kept for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "integration/client_process.h"
#include "integration/net/net_dev_server.h"
#include "platform/image/picture.h"

namespace fs = std::filesystem;

namespace {

using namespace tv::itest;

// Adds nothing to ClientTest. It gives the tests below a suite name of their own, and they work
// with the tmp, script and log paths that come with the fixture.
struct MoneyClient : ClientTest {};

// The steps are written to a script file first, the client then plays them in one run, and what it
// left on disk and in the log is checked last. The steps depend on each other through one wallet:
// 10,000.00 plus 100 bought is 10,100.00, less 100 withdrawn is 10,000.00, less 1,234.56 put in
// the safe is 8,765.44, and taking that out gives 10,000.00 again. A step added in between that
// moves chips shifts every balance expected after it.
TEST_F(MoneyClient, DepositUploadWithdrawSafeAndRecordsEndToEnd) {
    tv::nettest::DevServer server;
    ASSERT_TRUE(server.Start());
    const std::string shots = ScreenshotDir();

    // A large photo of a payment, as a phone takes it.
    auto codec = tv::MakeSdlImageCodec();
    // The size matters: it is far wider than the 512 pixels checked at the end, so the client has
    // to scale it, and its 4:3 shape gives the expected height.
    tv::Picture photo;
    photo.width = 4000;
    photo.height = 3000;
    // Four bytes a pixel make 4000 * 3000 * 4 = 48,000,000 bytes. The cast comes first so that the
    // whole product is worked out in size_t.
    photo.rgba.resize(static_cast<size_t>(photo.width) * photo.height * 4);
    for (size_t i = 0; i < photo.rgba.size(); i += 4) {
        // Red rises from left to right. i / 4 is the pixel's index and the remainder by the width
        // is its column, so column 0 gives 0, column 2000 gives 127 and column 3999 gives 254.
        // Multiplying before dividing keeps the integer division from turning every column into 0.
        photo.rgba[i] = static_cast<uint8_t>(i / 4 % photo.width * 255 / photo.width);
        photo.rgba[i + 1] = 180;
        photo.rgba[i + 2] = 90;
        // Full alpha, so the photo is opaque like one from a camera.
        photo.rgba[i + 3] = 255;
    }
    // The script hands this path to pick-file before it clicks OpenGallery. The client shows and
    // keeps the picture under a name of its own, Pickedimage.png, whatever this one is called.
    const std::string picked = tmp + "/IMG_0001.PNG";
    // Fatal on failure, because the upload steps have nothing to pick without this file.
    ASSERT_TRUE(tv::WriteFileBytes(picked, codec->EncodePng(photo)));

    // A prefix and not a directory: s + "shop.png" ends up as money_shop.png inside the screenshot
    // directory. The existence check at the end builds its names from the same prefix.
    const std::string s = shots + "/money_";
    // The stream is a temporary, so the file is flushed and closed at the end of this one
    // statement, before the client is started on it. Since + binds tighter than <<, the literals
    // and paths are joined into one string first; a literal that follows a path needs its own +,
    // while neighbouring literals join by themselves. Each step must keep its closing \n, or it
    // runs into the next one.
    std::ofstream(script) << kGuestToLobby
                          << "expect-text Txt_Dash_Chips 10,000.00\n"
                             // A pack of 500 with 10 %: 550 more in the header.
                             "click OPEN_SHOP\n"
                             "expect-text BTN_UPI-12/Txt_Upi_Header PAYTM\n"
                             "click PackList/PFB_SHOP\n"
                             "expect-text TxtNewAmount 100\n"
                             "wait 0.5\n"
                             "screenshot " +
                                 s +
                                 "shop.png\n"
                                 "click BTN_UPI-11\n"
                                 "wait 0.5\n"
                                 "click Summary/BTN_ADD_CHIPS\n"
                                 "expect-closed Shop\n"
                                 "expect-text Txt_Dash_Chips 10,100.00\n"
                                 // The manual payment: a screenshot picked, scaled, uploaded.
                                 "wait 3.5\n"
                                 "click OPEN_SHOP\n"
                                 "wait 1\n"
                                 "click ManualPayment_BTN\n"
                                 "expect-text TXT_MP_IFSC HDFC0001234\n"
                                 "pick-file " +
                                 picked +
                                 "\n"
                                 "click OpenGallery\n"
                                 "expect-contains Selected_SS_Path Pickedimage.png\n"
                                 "wait 1\n"
                                 "screenshot " +
                                 s +
                                 "manual_payment.png\n"
                                 "click Upload_SS\n"
                                 "expect-text CommenMSG/txtMsg \"Screenshot uploaded successfully.\" 15\n"
                                 "expect-open Deposit_Box\n"
                                 "click CLOSE_SHOP\n"
                                 "wait 3.5\n"
                                 // Withdrawal: an account first, then too much, then a right amount.
                                 "click OPEN_Withdraw\n"
                                 "expect-text Txt_AccountDetails_Text \"Nothing at all\"\n"
                                 "expect-text TxtWithdrawBalance 100.00\n"
                                 "click Plus_Bank_BTN\n"
                                 "expect-open AddBank\n"
                                 "type Input_Account_NO 123456789012\n"
                                 "type Input_IFSC HDFC0001234\n"
                                 "type Input_BankUser_Name \"Asha Rao\"\n"
                                 "type Input_BankName \"HDFC Bank\"\n"
                                 "type Input_Email asha@example.com\n"
                                 "wait 0.4\n"
                                 "screenshot " +
                                 s +
                                 "add_bank.png\n"
                                 "click BTN_SAVE_BANK\n"
                                 "expect-closed AddBank\n"
                                 "expect-text Txt_AccountDetails_Text 123456789012\n"
                                 "wait 3.5\n"
                                 "type Input_Amount 150\n"
                                 "click Button_Withdraw\n"
                                 "expect-text CommenMSG/txtMsg \"You can withdraw at most Rs.100.00\"\n"
                                 "expect-open Withdraw\n"
                                 "expect-text Txt_Dash_Chips 10,100.00\n"
                                 "wait 0.6\n"
                                 "screenshot " +
                                 s +
                                 "withdraw_refused.png\n"
                                 "wait 3\n"
                                 "type Input_Amount 100\n"
                                 "click Button_Withdraw\n"
                                 "expect-closed Withdraw\n"
                                 "expect-text Txt_Dash_Chips 10,000.00\n"
                                 "wait 3.5\n"
                                 // The safe: in and out, the total to the cent.
                                 "click OPEN_SAFE\n"
                                 "expect-text Txt_Current_Amount 10,000.00\n"
                                 "type Safe/Input_Amount 1234.56\n"
                                 "click Safe/BTN_YES\n"
                                 "expect-text Txt_Safe_Amount 1,234.56\n"
                                 "expect-text Txt_Current_Amount 8,765.44\n"
                                 "expect-text Txt_Dash_Chips 8,765.44\n"
                                 "wait 0.5\n"
                                 "screenshot " +
                                 s +
                                 "safe.png\n"
                                 "click IMG_TAKE\n"
                                 "type Safe/Input_Amount 1234.56\n"
                                 "click Safe/BTN_YES\n"
                                 "expect-text Txt_Safe_Amount 0.00\n"
                                 "expect-text Txt_Dash_Chips 10,000.00\n"
                                 "click CLOSE_SAFE\n"
                                 "wait 0.6\n"
                                 // The records.
                                 "click OPEN_RECORD\n"
                                 "expect-text RecordList/PFB_Record/TxtStatus \"Pending (manual)\"\n"
                                 "wait 0.5\n"
                                 "screenshot " +
                                 s +
                                 "records.png\n"
                                 "click BTN_Other\n"
                                 "expect-text RecordList/PFB_Record/TxtAmount +1234.56\n"
                                 "wait 0.5\n"
                                 "screenshot " +
                                 s + "records_other.png\n";

    // XDG_CACHE_HOME points into the test's own directory, so the kept picture lands at a known
    // path and the cache of whoever runs the test is left alone. Preferences and packages go under
    // tmp for the same reason.
    int rc = RunClient(ClientArgs(server, script, tmp + "/prefs.json", {"--cache", tmp + "/packages"}), 120, log,
                       {{"XDG_CACHE_HOME", tmp + "/cache"}});
    // Not fatal, so the checks on the picture and the log below still run and add their findings
    // to a failed script.
    EXPECT_EQ(rc, 0) << ReadAll(log);

    // The picked photo was kept at 512 pixels across, as PNG.
    auto kept = tv::ReadFileBytes(tmp + "/cache/tavorin/tmp/Pickedimage.png");
    // Has to stop the test here, since the next line dereferences the result.
    ASSERT_TRUE(kept);
    auto small = codec->Decode(*kept);
    // Fatal for the same reason: the size checks read through it.
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 512);
    // The proportions are kept: 3000 * 512 / 4000 = 384.
    EXPECT_EQ(small->height, 384);
    // Payout details never reach the log in full.
    const std::string text = ReadAll(log);
    // This is the account number typed into Input_Account_NO. It must be the same text as in the
    // script, or the check would pass without testing anything.
    EXPECT_EQ(text.find("123456789012"), std::string::npos);
    // Eight stars and the last four digits stand for the twelve digits typed. Finding them shows
    // that the account did reach the log, so the check above cannot pass merely because nothing
    // was logged about it.
    EXPECT_NE(text.find("********9012"), std::string::npos);
    // The names must match the screenshot steps in the script; each is completed to a path such as
    // money_shop.png.
    for (const char* name : {"shop", "manual_payment", "add_bank", "withdraw_refused", "safe", "records"})
        EXPECT_TRUE(fs::exists(s + name + ".png")) << name;
}

}  // namespace

namespace {

// Unlike the test above, the script has no pick-file step, so the click on OpenGallery is expected
// to open the ImagePicker panel. The picture is then chosen by clicking its entry there.
TEST_F(MoneyClient, WithoutAFileChooserTheAppsOwnPickerListsThePictures) {
    tv::nettest::DevServer server;
    ASSERT_TRUE(server.Start());
    // Makes home and Pictures in one go. This becomes the client's home directory through HOME
    // below.
    fs::create_directories(tmp + "/home/Pictures");
    auto codec = tv::MakeSdlImageCodec();
    tv::Picture p;
    p.width = 64;
    p.height = 48;
    // One value for all 64 * 48 * 4 = 12,288 bytes gives a plain grey picture; only its name and
    // type matter here, not what it shows.
    p.rgba.assign(static_cast<size_t>(p.width) * p.height * 4, 200);
    ASSERT_TRUE(tv::WriteFileBytes(tmp + "/home/Pictures/receipt.jpg", codec->EncodeJpeg(p, 90)));
    // A neighbour that the picker should leave out. By name it comes before receipt.jpg, which the
    // script expects to find in the list.
    std::ofstream(tmp + "/home/Pictures/notes.txt") << "not a picture";

    const std::string shots = ScreenshotDir();
    // The last step expects the .jpg ending, so the kept copy follows the type of the chosen file,
    // where the first test ends with .png.
    std::ofstream(script) << kGuestToLobby
                          << "click OPEN_SHOP\n"
                             "wait 1\n"
                             "click ManualPayment_BTN\n"
                             "wait 0.5\n"
                             "click OpenGallery\n"
                             "expect-open ImagePicker\n"
                             "expect-contains ImagePicker/File/Name receipt.jpg\n"
                             "wait 0.5\n"
                             "screenshot " +
                                 shots +
                                 "/money_image_picker.png\n"
                                 "click ImagePicker/File\n"
                                 "expect-closed ImagePicker\n"
                                 "expect-contains Selected_SS_Path Pickedimage.jpg\n";
    // HOME leads the client to the Pictures directory made above. XDG_CONFIG_HOME names a
    // directory that this test does not create, which keeps the desktop settings of the person
    // running it from having a say.
    int rc =
        RunClient(ClientArgs(server, script, tmp + "/prefs.json", {"--cache", tmp + "/packages"}), 90, log,
                  {{"HOME", tmp + "/home"}, {"XDG_CACHE_HOME", tmp + "/cache"}, {"XDG_CONFIG_HOME", tmp + "/cfg"}});
    EXPECT_EQ(rc, 0) << ReadAll(log);
    // Looks on disk as well, because the script has only seen the name shown on the screen.
    EXPECT_TRUE(fs::exists(tmp + "/cache/tavorin/tmp/Pickedimage.jpg"));
}

}  // namespace
