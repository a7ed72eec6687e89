// The shop's Deposit, Support and Manual payment tabs driven by scripted
// server answers.
#include <gtest/gtest.h>

#include <filesystem>

#include "lobby/shop/pfb_shop.h"
#include "lobby/shop/shop.h"
#include "lobby/vip/vip.h"
#include "money_fixture.h"
#include "ui/scroll_list.h"

namespace {

using moneytest::DepositLists;
using moneytest::MoneyFixture;

// The rows own these behaviours, and a new list replaces the rows. Pointers taken earlier are then
// stale, so call this again after each deposit list.
std::vector<PFB_SHOP*> Packs() {
    std::vector<PFB_SHOP*> out;
    for (tv::Node* row : Shop::Inst->DataParent->Rows()) out.push_back(row->GetBehaviour<PFB_SHOP>());
    return out;
}

// Reads the glow node's own active flag, which is how a pack shows that it is the chosen one.
bool Glows(PFB_SHOP* p) { return p->Selected_Glow->active(); }

// The shop opens with an animation; after 0.35 s its buttons can be tapped.
void OpenShop(MoneyFixture& f) {
    f.Tap(f.Find("OPEN_SHOP"));
    f.Advance(0.35);
}

TEST(ShopDeposit, OpeningShowsTheBalanceAndAsksForTheDefaultMethod) {
    MoneyFixture f;
    OpenShop(f);
    EXPECT_TRUE(Shop::Inst->node->IsOpen());
    EXPECT_EQ(f.Text("TxtShop_Balanch"), "10,500.25");
    EXPECT_TRUE(f.Shown("Deposit_Box"));
    EXPECT_FALSE(f.Shown("Support_Box"));
    // The method highlight sits on BTN_UPI-11 from the start, though the request below names no
    // method: an empty title asks for the default one.
    EXPECT_EQ(Shop::Inst->Select_Upi_header->position, f.Find("BTN_UPI-11")->position);
    EXPECT_EQ(Shop::Inst->GreenSelection->position, Shop::Inst->Deposit_BTN->position);
    ASSERT_EQ(f.Sent("DEPOSIT_LISTS").size(), 1u);
    EXPECT_EQ(f.Sent("DEPOSIT_LISTS")[0].dump(), R"({"en":"DEPOSIT_LISTS","data":{"title":""}})");
}

TEST(ShopDeposit, TheFirstPackIsChosenAndEachPackComputesItsAmounts) {
    MoneyFixture f;
    OpenShop(f);
    // The fixture's scripted list holds three packs; with no argument it carries whatever referral
    // code the fixture defaults to.
    f.Res(DepositLists());
    f.Frame();
    auto packs = Packs();
    ASSERT_EQ(packs.size(), 3u);
    // 500 with 10 %: 50 bonus, 550 credited, Rs.500 to pay, without a click.
    EXPECT_TRUE(Glows(packs[0]));
    EXPECT_FALSE(Glows(packs[1]));
    // Plan and id are not just display state: Add Chips and the manual payment report both send
    // them to the server.
    EXPECT_EQ(Shop::Inst->selected_Plan, "UPI_500");
    EXPECT_EQ(Shop::Inst->selected_ID, "store-upi");
    EXPECT_EQ(f.Text("Summary/TxtPrinchipal"), "500");
    EXPECT_EQ(f.Text("Summary/TxtBonus"), "50");
    EXPECT_EQ(f.Text("TxtNewAmount"), "550");
    EXPECT_EQ(f.Text("Txt_Withdraw_Amount"), "550");
    EXPECT_EQ(f.Text("TxtPayAmount"), "Rs.500");
    // The label carries the currency, while this field keeps the bare number that the manual
    // payment later reports as its amount.
    EXPECT_EQ(Shop::Inst->Final_PayAmount, "500");
    EXPECT_EQ(packs[0]->TxtBonus->Txt().text, "+10%");
    EXPECT_TRUE(packs[0]->PlusPoint_OBJ->IsOpen());
    // The labels of the method tabs come from "titles".
    EXPECT_EQ(f.Text("BTN_UPI-13/Txt_Upi_Header"), "PHONEPE");

    // The third pack: only it glows, and the plan follows it.
    f.Tap(packs[2]->node);
    // Choosing a pack has to switch off the one chosen before, here the first, which was lit
    // without a tap.
    EXPECT_FALSE(Glows(packs[0]));
    EXPECT_TRUE(Glows(packs[2]));
    EXPECT_EQ(Shop::Inst->selected_Plan, "UPI_2000");
    EXPECT_EQ(f.Text("TxtNewAmount"), "2300");

    // No bonus: "0", and the credited amount is the amount.
    f.Tap(packs[1]->node);
    // A pack without a bonus shows a bare "0" and hides its plus sign, where a 10 % pack shows
    // "+10%".
    EXPECT_EQ(packs[1]->TxtBonus->Txt().text, "0");
    EXPECT_FALSE(packs[1]->PlusPoint_OBJ->IsOpen());
    EXPECT_EQ(f.Text("Summary/TxtBonus"), "0");
    EXPECT_EQ(f.Text("TxtNewAmount"), "100");
    EXPECT_EQ(f.Text("Txt_Withdraw_Amount"), "100");

    // A new list replaces the rows and selects its first pack again.
    f.Res(DepositLists());
    f.Frame();
    ASSERT_EQ(Packs().size(), 3u);
    EXPECT_EQ(Shop::Inst->selected_Plan, "UPI_500");
    // Three handlers and not six: the rows that were replaced must have unsubscribed, or old packs
    // would still react to a selection.
    EXPECT_EQ(Comen_Event_Setup::_Shop_PFB.Count(), 3u);
}

TEST(ShopDeposit, AReferralCodeOnFileIsShownAndCannotBeChanged) {
    MoneyFixture f;
    OpenShop(f);
    // The argument is the referral code in the server's answer; a code that is present fills the
    // field and locks it.
    f.Res(DepositLists("3W8P43"));
    EXPECT_EQ(Shop::Inst->InputRefralCode->input->text, "3W8P43");
    EXPECT_FALSE(Shop::Inst->InputRefralCode->input->interactable);
    // An empty code unlocks the same field again, so the lock follows the latest answer and does
    // not stick.
    f.Res(DepositLists(""));
    EXPECT_TRUE(Shop::Inst->InputRefralCode->input->interactable);
}

TEST(ShopDeposit, AMethodTabAsksForItsPacksAndAloneGlows) {
    MoneyFixture f;
    OpenShop(f);
    f.Res(DepositLists());
    f.Frame();
    f.Tap(f.Find("BTN_UPI-12"));
    // The request carries the method's title and not the name of the tab's node: BTN_UPI-12 sends
    // PAYTM.
    EXPECT_EQ(f.LastData("DEPOSIT_LISTS")["title"], "PAYTM");
    EXPECT_EQ(Shop::Inst->Select_Upi_header->WorldPosition(), f.Find("BTN_UPI-12")->WorldPosition());
    EXPECT_TRUE(f.Find("BTN_UPI-12/Selected_Glow")->active());
    EXPECT_FALSE(f.Find("BTN_UPI-11/Selected_Glow")->active());

    // A second visit to the lobby: a click still lights exactly one tab.
    f.Goto("Login");
    // The first visit's tabs have registered their handlers already. If leaving the lobby did not
    // remove them, this visit would add four more.
    f.EnterLobby();
    OpenShop(f);
    f.Tap(f.Find("BTN_UPI-14"));
    // Each active flag adds 0 or 1, so the sum is the number of lit tabs; 0 and 2 are both
    // failures.
    int lit = 0;
    for (const char* t : {"BTN_UPI-11", "BTN_UPI-12", "BTN_UPI-13", "BTN_UPI-14"})
        lit += f.Find(std::string(t) + "/Selected_Glow")->active();
    EXPECT_EQ(lit, 1);
    EXPECT_TRUE(f.Find("BTN_UPI-14/Selected_Glow")->active());
    // Four tabs, four handlers: nothing is left from the first visit, where leftovers would have
    // made it eight.
    EXPECT_EQ(Comen_Event_Setup::_Shop_UPI.Count(), 4u);
}

TEST(ShopDeposit, AddChipsSendsThePackAndTheSuccessClosesTheShop) {
    MoneyFixture f;
    OpenShop(f);
    f.Res(DepositLists());
    f.Frame();
    tv::Node* ref = Shop::Inst->InputRefralCode;
    // The code is typed before the press, because the request is built from the field's text at
    // that moment.
    ref->input->Set("AB12CD");
    f.Tap(f.Find("BTN_ADD_CHIPS"));
    // The first pack was never tapped; its automatic selection alone supplies deposit_id and
    // plan_id.
    EXPECT_EQ(
        f.Sent("SUCCESS_DEPOSIT").back().dump(),
        R"({"en":"SUCCESS_DEPOSIT","data":{"deposit_id":"store-upi","plan_id":"UPI_500","refferal_code":"AB12CD"}})");
    EXPECT_TRUE(f.Busy());

    // Refused: the server's message, the shop stays.
    f.Res(R"({"en":"SUCCESS_DEPOSIT","err":true,"msg":"Invalid referral code","data":{}})");
    EXPECT_EQ(f.ToastHeader(), "DEPOSIT");
    EXPECT_EQ(f.ToastMsg(), "Invalid referral code");
    EXPECT_TRUE(Shop::Inst->node->IsOpen());

    // The message is built from the answer's first store and not from the screen: amount 500 and
    // extra_per 10 appear in it.
    f.Res(R"({"en":"SUCCESS_DEPOSIT","err":false,"msg":"",
              "data":{"stores":[{"pack_name":"UPI_500","amount":"500","extra_per":"10"}]}})");
    f.Advance(0.35);
    EXPECT_FALSE(Shop::Inst->node->IsOpen());
    EXPECT_EQ(f.ToastHeader(), "SUCCESS DEPOSIT");
    EXPECT_EQ(f.ToastMsg(), "Deposit successful with amount Rs.500 with extra bonus 10");
}

TEST(ShopSupport, TwoFixedRowsReplaceThePacksAndTheIdIsCopied) {
    MoneyFixture f;
    OpenShop(f);
    f.Res(DepositLists());
    f.Frame();
    f.Tap(f.Find("Support_BTN"));
    EXPECT_TRUE(f.Shown("Support_Box"));
    EXPECT_FALSE(f.Shown("Deposit_Box"));
    EXPECT_EQ(f.Text("Txt_Support_UserID"), "100001");
    EXPECT_EQ(f.Sent("SUPPORTS").back().dump(), R"({"en":"SUPPORTS","data":null})");
    // The three blanks before the word belong to the text that is looked for, so trimming the
    // label would fail here.
    EXPECT_NE(f.Text("Header_Text_MSG").find("   यदि"), std::string::npos);

    // Whatever the answer holds, two rows; no pack row or handler is left.
    f.Res(R"({"en":"SUPPORTS","err":false,"msg":"","data":{"lists":[{},{},{},{},{}]}})");
    f.Frame();
    // Both tabs share the shop, so switching has to empty the pack list and its handlers as well
    // as hide the box.
    EXPECT_TRUE(Shop::Inst->DataParent->Rows().empty());
    EXPECT_EQ(Comen_Event_Setup::_Shop_PFB.Count(), 0u);
    auto& rows = Shop::Inst->DataParent_SUPPORT->Rows();
    // The answer held five entries, yet two rows appear, since they are fixed and do not come from
    // the server.
    ASSERT_EQ(rows.size(), 2u);
    auto* second = rows[1]->GetBehaviour<PFB_SUPPORT>();
    EXPECT_EQ(second->Txt_Title->Txt().text, "Tavorin");
    EXPECT_EQ(second->Txt_Link->Txt().text, "Telegram Group");
    f.Tap(rows[0]);
    // Compared with the row's own link first; the next check rules out that both were merely
    // empty.
    EXPECT_EQ(f.device.lastUrl, rows[0]->GetBehaviour<PFB_SUPPORT>()->MyLink);
    EXPECT_FALSE(f.device.lastUrl.empty());

    f.Tap(f.Find("BTN_Copy_Support_ID"));
    EXPECT_EQ(f.device.clip, "100001");
    EXPECT_TRUE(f.Find("Shop/Cop_Alert")->IsOpen());
    // The copy notice closes by itself within 0.55 s, with no tap needed.
    f.Advance(0.55);
    EXPECT_FALSE(f.Find("Shop/Cop_Alert")->IsOpen());
}

// ---- manual payment -------------------------------------------------------------------------

void OpenManualPayment(MoneyFixture& f) {
    // The deposit list is answered before the tab changes, so pack UPI_500 is already chosen.
    // Submitting a payment relies on that for its plan and its amount.
    OpenShop(f);
    f.Res(DepositLists());
    f.Frame();
    f.Tap(f.Find("ManualPayment_BTN"));
    // The two QR addresses are relative paths, which the shop completes with the configured file
    // store.
    f.Res(R"({"en":"MANUAL_PAYMENT_INFO","err":false,"msg":"","data":{
        "bank_info":{"account_number":"50200012345678","bank_name":"HDFC Bank","ifsc_code":"HDFC0001234",
                     "user_name":"Tavorin Gaming"},
        "upi_id":"tavorin.payments@okaxis","qr_code_url":"qr/upi.png",
        "crypto_id":"TQ7pZk2Lw3","crypto_qr_code_url":"qr/crypto.png"}})");
    f.Frame();
}

TEST(ShopManualPayment, TheTabShowsThePayeeAndItsQrCodes) {
    MoneyFixture f;
    // Set before the payment info arrives, because the picture addresses are joined from it: the
    // base plus "qr/upi.png".
    f.config->S3URL = "http://127.0.0.1:3000/files/";
    OpenManualPayment(f);
    EXPECT_TRUE(f.Shown("ManualPayment_Box"));
    EXPECT_TRUE(f.Shown("MP_QR_Box"));
    EXPECT_FALSE(f.Shown("MP_BANK_Box"));
    EXPECT_EQ(f.Sent("MANUAL_PAYMENT_INFO").back().dump(), R"({"en":"MANUAL_PAYMENT_INFO","data":null})");
    EXPECT_EQ(f.Text("TXT_MP_IFSC"), "HDFC0001234");
    EXPECT_EQ(f.Text("TXT_MP_AC_NO"), "50200012345678");
    // The QR pictures come from the file store.
    auto has = [&](const std::string& url) {
        // Searches the record of requested addresses, so it does not matter whether the pictures
        // have been answered.
        return std::find(f.http.urls.begin(), f.http.urls.end(), url) != f.http.urls.end();
    };
    EXPECT_TRUE(has("http://127.0.0.1:3000/files/qr/upi.png"));
    EXPECT_TRUE(has("http://127.0.0.1:3000/files/qr/crypto.png"));

    // The UPI id sub-tab copies the id without a word; another name shows nothing.
    f.Tap(f.Find("BTN_UPI_ID"));
    EXPECT_EQ(f.device.clip, "tavorin.payments@okaxis");
    EXPECT_TRUE(f.Shown("MP_UPI_ID_Box"));
    EXPECT_FALSE(f.ToastOpen());
    f.Tap(f.Find("BTN_Crypto_ID"));
    EXPECT_EQ(f.device.clip, "TQ7pZk2Lw3");
    // Neither name belongs to a sub-tab with a box. The handler hides the box shown before and
    // opens none, so all five stay hidden.
    Shop::Inst->UPI_HEADER_CLICK_PAYMENT(f.Find("BTN_Payment_None"));
    Shop::Inst->UPI_HEADER_CLICK_PAYMENT(f.Find("Deposit_BTN"));
    for (const char* box : {"MP_QR_Box", "MP_BANK_Box", "MP_UPI_ID_Box", "MP_CRYPTO_QR", "MP_CRYPTO_ID"})
        EXPECT_FALSE(f.Shown(box)) << box;
}

TEST(ShopManualPayment, APickIsScaledDownAndKeptUnderItsKindsName) {
    MoneyFixture f;
    OpenManualPayment(f);
    const std::string cache = (f.tmp / "tavorin" / "tmp").string();
    struct Case {
        const char* file;
        const char* kept;
    };
    // The picked name decides the kept one: PNG in either case stays .png, while .jpeg and a name
    // without extension become .jpg.
    for (const Case& c : {Case{"IMG_0001.PNG", "Pickedimage.png"}, Case{"photo.jpeg", "Pickedimage.jpg"},
                          Case{"noextension", "Pickedimage.jpg"}, Case{"shot.png", "Pickedimage.png"}}) {
        SCOPED_TRACE(c.file);
        // 4000 x 3000 is reduced so that the longer side is 512: the factor is 0.128, and 3000 x
        // 0.128 gives the 384 checked below.
        const std::string path = f.PictureFile(c.file, 4000, 3000);
        f.Tap(f.Find("OpenGallery"));
        ASSERT_TRUE(f.gallery.IsBusy());
        EXPECT_EQ(f.gallery.lastMime, "image/*");
        EXPECT_EQ(f.gallery.lastTitle, "");
        f.Tap(f.Find("OpenGallery"));  // busy: nothing more happens
        f.gallery.Finish(path);
        EXPECT_EQ(Shop::Inst->FilePath, cache + "/" + c.kept);
        EXPECT_EQ(f.Text("Selected_SS_Path"), Shop::Inst->FilePath);
        // The kept file is read back and decoded, so the size is checked on what was written and
        // not on a value in memory.
        auto kept = f.codec.Decode(*tv::ReadFileBytes(Shop::Inst->FilePath));
        ASSERT_TRUE(kept);
        EXPECT_EQ(kept->width, 512);
        EXPECT_EQ(kept->height, 384);
        const bool png = std::string(c.kept).ends_with(".png");
        // The test codec starts its files with P for PNG and J for JPEG, so the first byte shows
        // that content and extension agree.
        EXPECT_EQ(tv::ReadFileBytes(Shop::Inst->FilePath)->at(0), png ? 'P' : 'J');
        // One picked file at a time.
        EXPECT_FALSE(std::filesystem::exists(cache + (png ? "/Pickedimage.jpg" : "/Pickedimage.png")));
    }
    // Four picks opened the gallery four times; the extra taps while it was busy did not count.
    EXPECT_EQ(f.gallery.opened, 4);

    // Cancelled, or not a picture: the previous choice stays.
    const std::string before = Shop::Inst->FilePath;
    f.Tap(f.Find("OpenGallery"));
    // An empty path is how the gallery reports that the player cancelled.
    f.gallery.Finish("");
    f.Tap(f.Find("OpenGallery"));
    // The name ends in .png but the two bytes are no picture, so it is the decoding that rejects
    // it.
    tv::WriteFileBytes((f.tmp / "notes.png").string(), {'h', 'i'});
    f.gallery.Finish((f.tmp / "notes.png").string());
    EXPECT_EQ(Shop::Inst->FilePath, before);

    // Without permission the tap ends in a message, and the gallery must not be left marked as
    // busy.
    f.gallery.permission = tv::GalleryPermission::Denied;
    f.Tap(f.Find("OpenGallery"));
    EXPECT_EQ(f.ToastHeader(), "Gallery Access");
    EXPECT_EQ(f.ToastMsg(), "Please allow access to the gallery");
    EXPECT_FALSE(f.gallery.IsBusy());
}

TEST(ShopManualPayment, SubmitNeedsAPackAndAScreenshot) {
    MoneyFixture f;
    OpenManualPayment(f);
    f.Tap(f.Find("Upload_SS"));
    EXPECT_EQ(f.ToastHeader(), "Upload Error");
    EXPECT_EQ(f.ToastMsg(), "Please select payment screenshot first.");
    // Longer than the 2.1 s that a started upload waits, so one merely delayed would have shown up
    // by now.
    f.Advance(3);
    EXPECT_TRUE(f.http.pending.empty() || f.http.pending[0].req.method != tv::HttpRequest::Method::PostMultipart);
    EXPECT_FALSE(Shop::Inst->Uploading());
}

TEST(ShopManualPayment, TheUploadIsOnePngThenThePaymentIsReportedWithThePacksAmount) {
    MoneyFixture f;
    OpenManualPayment(f);
    Shop::Inst->InputRefralCode->input->Set("AB12CD");
    f.Tap(f.Find("OpenGallery"));
    f.gallery.Finish(f.PictureFile("photo.jpg", 640, 480));
    // The QR pictures have already added requests of their own, so the upload is counted from
    // here.
    const size_t before = f.http.urls.size();
    f.Tap(f.Find("Upload_SS"));
    EXPECT_TRUE(f.Busy());
    f.Advance(1.0);
    EXPECT_EQ(f.http.urls.size(), before);  // 2.1 s pass before the upload
    // Together 2.2 s have passed, just beyond the 2.1 s delay.
    f.Advance(1.2);
    ASSERT_EQ(f.http.urls.size(), before + 1);
    EXPECT_EQ(f.http.urls.back(), "http://127.0.0.1:3000/paymentSSUplolad");
    const tv::HttpRequest& req = f.http.pending.back().req;
    EXPECT_EQ(req.method, tv::HttpRequest::Method::PostMultipart);
    ASSERT_EQ(req.files.size(), 1u);
    EXPECT_EQ(req.files[0].field, "photos");
    EXPECT_EQ(req.files[0].fileName, "screenShot.png");
    EXPECT_EQ(req.files[0].contentType, "image/png");
    EXPECT_EQ(req.files[0].data.at(0), 'P');  // a JPEG pick is sent as PNG
    // The upload carries the picture alone; pack, code and amount follow in the separate
    // MANUAL_PAYMENT message.
    EXPECT_TRUE(req.formFields.empty());

    // A second press while it runs sends nothing more.
    f.Tap(f.Find("Upload_SS"));
    // Again more than the delay, so a second upload queued by this press would have gone out.
    f.Advance(2.5);
    EXPECT_EQ(f.http.urls.size(), before + 1);

    // The reference in "image" is what ties the two steps together: it returns as ss_url in the
    // report below.
    ASSERT_TRUE(f.http.Answer("paymentSSUplolad", 200, R"({"image":"payments/ab12.png"})"));
    f.Frame();
    EXPECT_FALSE(f.Busy());
    EXPECT_EQ(f.ToastHeader(), "Uploaded");
    EXPECT_EQ(f.ToastMsg(), "Screenshot uploaded successfully.");
    EXPECT_EQ(f.Sent("MANUAL_PAYMENT").back().dump(),
              R"({"en":"MANUAL_PAYMENT","data":{"ss_url":"payments/ab12.png","deposit_id":"store-upi",)"
              R"("plan_id":"UPI_500","referal_code":"AB12CD","amount":"500"}})");
    // A finished upload clears the form, so the same screenshot cannot be reported twice by
    // another press.
    EXPECT_EQ(f.Text("Selected_SS_Path"), "Select Image");
    EXPECT_EQ(f.Text("Txt_Withdraw_Amount"), "");
    EXPECT_EQ(f.Text("TxtPayAmount"), "");
    EXPECT_TRUE(Shop::Inst->FilePath.empty());
    EXPECT_FALSE(Shop::Inst->Uploading());

    // The report is taken: back to the Deposit tab, which asks for its packs.
    const size_t lists = f.Sent("DEPOSIT_LISTS").size();
    // The form was cleared by the upload already; the change of tab waits for this answer from the
    // server.
    f.Res(R"({"en":"MANUAL_PAYMENT","err":false,"msg":"pending","data":{"status":"Pending"}})");
    EXPECT_TRUE(f.Shown("Deposit_Box"));
    EXPECT_EQ(f.Sent("DEPOSIT_LISTS").size(), lists + 1);
}

TEST(ShopManualPayment, AFailedUploadKeepsThePickForAnotherTry) {
    MoneyFixture f;
    OpenManualPayment(f);
    f.Tap(f.Find("OpenGallery"));
    f.gallery.Finish(f.PictureFile("shot.png", 300, 200));
    const std::string kept = Shop::Inst->FilePath;
    // Three kinds of failure in a row on one pick: an HTTP error, no connection, and a success
    // without the reference.
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        f.Tap(f.Find("Upload_SS"));
        f.Advance(2.2);
        // The last: an answer without the picture's reference is no upload either.
        const bool answered = attempt == 0   ? f.http.Answer("paymentSSUplolad", 500, R"({"error":"internal"})")
                              : attempt == 1 ? f.http.Fail("paymentSSUplolad", "connection refused")
                                             : f.http.Answer("paymentSSUplolad", 200, R"({"ok":true})");
        // Answer and Fail tell whether a matching request was waiting, so this also proves that
        // each retry really uploaded again.
        ASSERT_TRUE(answered);
        f.Frame();
        EXPECT_EQ(f.ToastHeader(), "Upload Error");
        EXPECT_EQ(f.ToastMsg(), "Server error please try again!");
        EXPECT_FALSE(f.Busy());
        EXPECT_EQ(Shop::Inst->FilePath, kept);
        // The pack's amount is kept along with the picture, so the player can press again without
        // choosing anew.
        EXPECT_EQ(f.Text("Txt_Withdraw_Amount"), "550");
    }
    // The report depends on the reference from the upload, so none may go out after a failure.
    EXPECT_TRUE(f.Sent("MANUAL_PAYMENT").empty());
}

TEST(ShopManualPayment, AnUploadWhileTheVipScreenIsOpenRefreshesIt) {
    MoneyFixture f;
    OpenManualPayment(f);
    // The VIP screen open under the shop (as after its recharge button); it
    // asked for its data itself.
    VIP::Inst->OPEN_VIP();
    f.Advance(0.35);
    // Counted after the VIP screen has sent its own request, so the one expected below comes from
    // the upload.
    const size_t asked = f.Sent("VIP_INFO").size();
    f.Tap(f.Find("OpenGallery"));
    f.gallery.Finish(f.PictureFile("shot.png", 30, 20));
    f.Tap(f.Find("Upload_SS"));
    f.Advance(2.2);
    f.http.Answer("paymentSSUplolad", 200, R"({"image":"payments/x.png"})");
    f.Frame();
    EXPECT_EQ(f.Sent("VIP_INFO").size(), asked + 1);
    // From here the VIP screen is closed; the second upload must then leave the count at asked +
    // 1.
    VIP::Inst->CLOSE_VIP();
    f.Advance(0.35);
    f.Tap(f.Find("OpenGallery"));
    f.gallery.Finish(f.PictureFile("shot.png", 30, 20));
    // The first upload emptied this label, and submitting needs a pack's amount, so it is filled
    // by hand instead of choosing a pack again.
    Shop::Inst->Txt_Withdraw_Amount->Txt().text = "100";
    f.Tap(f.Find("Upload_SS"));
    f.Advance(2.2);
    f.http.Answer("paymentSSUplolad", 200, R"({"image":"payments/y.png"})");
    f.Frame();
    EXPECT_EQ(f.Sent("VIP_INFO").size(), asked + 1);
}

}  // namespace
