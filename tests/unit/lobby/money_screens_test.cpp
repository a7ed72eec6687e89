// Withdrawal and payout accounts, the safe and the records, driven by
// scripted server answers.
#include <gtest/gtest.h>

#include "lobby/records/shop_record.h"
#include "lobby/safe/safe.h"
#include "lobby/withdraw/withdraw.h"
#include "money_fixture.h"
#include "ui/scroll_list.h"

namespace {

using moneytest::MoneyFixture;

// Replaces the whole text of a field, so a test can type several amounts one after another without
// clearing in between. The node must have an input part. A paste goes through Insert instead, as
// at the end of the AddBank test.
void Type(tv::Node* field, const std::string& text) { field->input->Set(text); }

// ---- withdrawal -----------------------------------------------------------------------------

void OpenWithdraw(MoneyFixture& f) {
    // Find needs the lobby, which the fixture's constructor has already entered. The step of 0.35
    // lets the opening run before a test looks at the screen; the request for the account has gone
    // out by then.
    f.Tap(f.Find("OPEN_Withdraw"));
    f.Advance(0.35);
}

// Whether the button takes taps, which is apart from whether it is shown: active() answers that.
bool Enabled(tv::Node* b) { return b->Btn().interactable; }

// The answer holds a bank_info whose account_no is empty, and an empty number counts as no
// account. The balances arrive as different JSON types, chips as a string and withdrawable_chips
// as a number, yet both end up with thousands separators and two decimals: 1234567.5 reads
// "1,234,567.50".
TEST(Withdraw, OpeningAsksForTheBankAndShowsNothingWithoutAnAccount) {
    MoneyFixture f;
    OpenWithdraw(f);
    // The dump is compared as text, so the order of the keys, "en" before "data", is checked along
    // with the values.
    EXPECT_EQ(f.Sent("WITHDRAW_INFO").back().dump(), R"({"en":"WITHDRAW_INFO","data":{"type":"bank"}})");
    f.Res(R"({"en":"WITHDRAW_INFO","err":false,"msg":"","data":{"type":"bank","chips":"10500.25",
              "withdrawable_chips":1234567.5,"bank_info":{"account_no":"","bank_name":""},"upi_info":{}}})");
    Withdraw* w = Withdraw::Inst;
    EXPECT_EQ(f.Text("TxtTotalBalance"), "10,500.25");
    EXPECT_EQ(f.Text("TxtWithdrawBalance"), "1,234,567.50");
    EXPECT_EQ(f.Text("TxtAccounterName_Text"), "Nothing at all");
    EXPECT_EQ(f.Text("Txt_AccountDetails_Text"), "Nothing at all");
    // Plus and edit buttons belong to a kind of account. Without a saved account the plus button
    // of the chosen kind shows and its edit button hides; the other kind's plus button stays
    // hidden although its info is empty as well.
    EXPECT_TRUE(w->Plus_Bank_BTN->active());
    EXPECT_FALSE(w->Plus_Upi_BTN->active());
    EXPECT_FALSE(w->EDIT_Bank_BTN->active());
    EXPECT_FALSE(Enabled(w->Button_Withdraw));
}

// Walks one screen through a bank account, the switch to UPI, a UPI account, a UPI answer without
// an id and an error. The state carries over from step to step, so moving a step changes what the
// later ones start from.
TEST(Withdraw, ASavedAccountOfTheKindEnablesTheWithdrawal) {
    MoneyFixture f;
    OpenWithdraw(f);
    Withdraw* w = Withdraw::Inst;
    f.Res(R"({"en":"WITHDRAW_INFO","err":false,"msg":"","data":{"type":"bank","chips":100,"withdrawable_chips":50,
              "bank_info":{"account_no":"123456789012","bank_name":"HDFC Bank"},"upi_info":{}}})");
    EXPECT_EQ(f.Text("TxtAccounterName_Text"), "HDFC Bank");
    EXPECT_EQ(f.Text("Txt_AccountDetails_Text"), "123456789012");
    EXPECT_TRUE(w->EDIT_Bank_BTN->active());
    EXPECT_FALSE(w->Plus_Bank_BTN->active());
    EXPECT_TRUE(Enabled(w->Button_Withdraw));

    // Choosing UPI: nothing and disabled until the answer, which shows the id.
    f.Tap(f.Find("IMG_Upi"));
    // The tap itself sends the request, and the bank lines are cleared before the answer is there.
    // Otherwise the bank number would stand under the UPI choice in the meantime.
    EXPECT_EQ(f.LastData("WITHDRAW_INFO")["type"], "upi");
    EXPECT_EQ(f.Text("Txt_AccountDetails_Text"), "Nothing at all");
    EXPECT_FALSE(Enabled(w->Button_Withdraw));
    EXPECT_TRUE(w->Plus_Upi_BTN->active());
    // World positions do not depend on the parents, so the marker and the choice may hang under
    // different nodes and still compare equal.
    EXPECT_EQ(w->GreenSelection->WorldPosition(), w->IMG_Upi->WorldPosition());
    f.Res(R"({"en":"WITHDRAW_INFO","err":false,"msg":"","data":{"type":"upi","chips":100,"withdrawable_chips":50,
              "bank_info":{"account_no":"123456789012"},"upi_info":{"upi_id":"asha@okicici"}}})");
    // The answer carries a bank number too, but its type is "upi", so the UPI id is what shows.
    // The name line then reads plain "UPI" in place of a bank name.
    EXPECT_EQ(f.Text("TxtAccounterName_Text"), "UPI");
    EXPECT_EQ(f.Text("Txt_AccountDetails_Text"), "asha@okicici");
    EXPECT_TRUE(w->EDIT_Upi_BTN->active());
    EXPECT_FALSE(w->EDIT_Bank_BTN->active());
    EXPECT_TRUE(Enabled(w->Button_Withdraw));

    // A UPI answer without "upi_id" is no UPI account.
    f.Res(R"({"en":"WITHDRAW_INFO","err":false,"msg":"","data":{"type":"upi","chips":1,"withdrawable_chips":0,
              "upi_info":{"name":"x"}}})");
    EXPECT_EQ(f.Text("Txt_AccountDetails_Text"), "Nothing at all");
    EXPECT_FALSE(Enabled(w->Button_Withdraw));
    EXPECT_TRUE(w->Plus_Upi_BTN->active());

    // An error leaves the lines as they are.
    f.Res(R"({"en":"WITHDRAW_INFO","err":true,"msg":"Try later","data":{}})");
    EXPECT_EQ(f.ToastHeader(), "WITHDRAW INFO");
    EXPECT_EQ(f.Text("Txt_AccountDetails_Text"), "Nothing at all");
}

// The local check refuses exactly the two texts of the first loop. Two spaces, letters and
// fractions pass it and are left to the server. No WITHDRAW_INFO answer comes in this test, so
// BTN_Withdraw is called directly and does not depend on the button being enabled.
TEST(Withdraw, OnlyAnEmptyAmountOrOneSpaceIsRefusedHere) {
    MoneyFixture f;
    OpenWithdraw(f);
    tv::Node* amount = Withdraw::Inst->Input_Amount;
    for (const char* typed : {"", " "}) {
        Type(amount, typed);
        Withdraw::Inst->BTN_Withdraw();
        EXPECT_EQ(f.ToastHeader(), "AMOUNT ERROR");
        EXPECT_EQ(f.ToastMsg(), "Please enter proper withdrawal amount.!");
    }
    // Looked at after both refusals: neither has put a request on the socket.
    EXPECT_TRUE(f.Sent("WITHDRAW_PLACE").empty());
    for (const char* typed : {"  ", "abc", "250.50"}) {
        Type(amount, typed);
        Withdraw::Inst->BTN_Withdraw();
        // The amount travels as the typed string, so "250.50" keeps its last zero. The kind is
        // "bank" because that is the one chosen at opening.
        EXPECT_EQ(f.LastData("WITHDRAW_PLACE").dump(), Json({{"via_withdraw", "bank"}, {"amount", typed}}).dump());
    }
    // Refused by the server: its words, the screen and the amount stay.
    f.Res(R"({"en":"WITHDRAW_PLACE","err":true,"msg":"You can withdraw at most Rs.500.00","data":{}})");
    EXPECT_EQ(f.ToastHeader(), "WITHDRAW PLACE");
    EXPECT_EQ(f.ToastMsg(), "You can withdraw at most Rs.500.00");
    EXPECT_TRUE(Withdraw::Inst->node->IsOpen());
    EXPECT_EQ(amount->input->text, "250.50");
    // A success carries its words in data.msg, while the refusal had them in the outer msg. After
    // 0.35 the screen has closed and the toast still holds its text.
    f.Res(R"({"en":"WITHDRAW_PLACE","err":false,"msg":"","data":{"msg":"Your withdrawal of Rs.250.50 was placed"}})");
    f.Advance(0.35);
    EXPECT_FALSE(Withdraw::Inst->node->IsOpen());
    EXPECT_EQ(f.ToastMsg(), "Your withdrawal of Rs.250.50 was placed");
}

// One AddBank screen holds two forms, and the plus button that was tapped decides which box is
// open. A save sends the typed fields, its answer ends in a toast, and a success asks for
// WITHDRAW_INFO again so that the withdrawal screen can show the new account.
TEST(AddBank, TheFormSendsWhatWasTypedAndClosesOnceSaved) {
    MoneyFixture f;
    OpenWithdraw(f);
    f.Tap(f.Find("Plus_Bank_BTN"));
    f.Advance(0.35);
    AddBank* a = AddBank::Inst;
    EXPECT_TRUE(a->node->IsOpen());
    EXPECT_TRUE(a->BankBox_OBJ->IsOpen());
    EXPECT_FALSE(a->UPIBox_OBJ->IsOpen());
    Type(a->Input_Account_NO, "123456789012");
    Type(a->Input_BankUser_Name, "Asha Rao");
    Type(a->Input_IFSC, "hdfc0001234");
    Type(a->Input_BankName, "HDFC Bank");
    Type(a->Input_Email, "asha@example.com");
    f.Tap(f.Find("BTN_SAVE_BANK"));
    // The field texts go out unchanged, the IFSC code in the lower case it was typed in. The dump
    // fixes the order of the five keys too.
    EXPECT_EQ(f.LastData("BANK_ADD").dump(),
              R"({"account_no":"123456789012","bank_user_name":"Asha Rao","ifsc_code":"hdfc0001234",)"
              R"("bank_name":"HDFC Bank","email":"asha@example.com"})");
    // A refusal keeps the form open with its entries.
    f.Res(R"({"en":"BANK_ADD","err":true,"msg":"Please enter a valid IFSC code","data":{}})");
    EXPECT_EQ(f.ToastHeader(), "ADD BANK");
    EXPECT_TRUE(a->node->IsOpen());
    EXPECT_EQ(a->Input_IFSC->input->text, "hdfc0001234");

    // Taken after the refusal and before the success, so asked + 1 further down means that one
    // save brings exactly one refresh.
    const size_t asked = f.Sent("WITHDRAW_INFO").size();
    f.Res(R"({"en":"BANK_ADD","err":false,"msg":"","data":{"msg":"Bank account saved"}})");
    EXPECT_EQ(f.ToastHeader(), "ADD BANK");
    EXPECT_EQ(f.ToastMsg(), "Bank account saved");
    f.Advance(0.35);
    EXPECT_FALSE(a->node->IsOpen());
    ASSERT_EQ(f.Sent("WITHDRAW_INFO").size(), asked + 1);
    EXPECT_EQ(f.LastData("WITHDRAW_INFO")["type"], "bank");

    // The UPI form, from the UPI kind: the refresh asks for "upi".
    f.Advance(4);  // the toast is gone
    f.Tap(f.Find("IMG_Upi"));
    f.Tap(f.Find("Plus_Upi_BTN"));
    f.Advance(0.35);
    EXPECT_TRUE(a->UPIBox_OBJ->IsOpen());
    EXPECT_FALSE(a->BankBox_OBJ->IsOpen());
    Type(a->Input_UpiUserName, "Asha");
    Type(a->Input_UPI, "asha@okicici");
    Type(a->Input_Mobile, "9876543210");
    f.Tap(f.Find("BTN_SAVE_UPI"));
    EXPECT_EQ(f.LastData("UPI_ADD").dump(), R"({"name":"Asha","upi_id":"asha@okicici","mobile":"9876543210"})");
    f.Res(R"({"en":"UPI_ADD","err":false,"msg":"","data":{"msg":"UPI id saved"}})");
    EXPECT_EQ(f.ToastHeader(), "ADD UPI");
    EXPECT_EQ(f.LastData("WITHDRAW_INFO")["type"], "upi");

    // A pasted number goes whole, as typed, for the server's number rule; cut
    // to the field's old ten digits it was "9198765432", someone else's.
    a->Input_Mobile->input->text.clear();
    // Insert adds to the text that is there, so the earlier "9876543210" is cleared first. The 15
    // characters must all survive: "+91", ten digits and two spaces.
    a->Input_Mobile->input->Insert("+91 98765 43210");
    f.Tap(f.Find("BTN_SAVE_UPI"));
    EXPECT_EQ(f.LastData("UPI_ADD")["mobile"], "+91 98765 43210");
}

// ---- safe -----------------------------------------------------------------------------------

TEST(Safe, EveryOpeningStartsInTheSaveDirection) {
    // Runs a taking out that is refused and, after closing and reopening, a putting in that
    // succeeds. Saving() tells the direction: IMG_TAKE turns it, and a new opening sets it back
    // although the screen was closed in the other one.
    MoneyFixture f;
    f.Tap(f.Find("OPEN_SAFE"));
    f.Advance(0.35);
    ASSERT_EQ(f.Sent("SAFE_INFO").size(), 1u) << f.Find("OPEN_SAFE")->Path();
    // The request has no arguments, and its data goes out as null, not as an empty object.
    EXPECT_EQ(f.Sent("SAFE_INFO").back().dump(), R"({"en":"SAFE_INFO","data":null})");
    EXPECT_TRUE(Safe::Inst->Saving());
    f.Tap(f.Find("IMG_TAKE"));
    EXPECT_FALSE(Safe::Inst->Saving());
    EXPECT_EQ(Safe::Inst->GreenSelection->position, Safe::Inst->IMG_TAKE->position);
    Type(Safe::Inst->Input_Amount, "0.75");
    f.Tap(f.Find("Safe/BTN_YES"));  // the exit question has a BTN_YES too
    // The direction picks both the event and the key inside it: take_out_amount here,
    // take_in_amount when saving. The amount stays a string.
    EXPECT_EQ(f.Sent("SAFE_TAKE_OUT").back().dump(), R"({"en":"SAFE_TAKE_OUT","data":{"take_out_amount":"0.75"}})");
    // Refused: the header is the taking-in one, the amount stays.
    f.Res(R"({"en":"SAFE_TAKE_OUT","err":true,"msg":"The safe does not hold that many chips","data":{}})");
    EXPECT_EQ(f.ToastHeader(), "SAFE TAKE IN");
    EXPECT_EQ(Safe::Inst->Input_Amount->input->text, "0.75");

    f.Tap(f.Find("CLOSE_SAFE"));
    f.Advance(3.5);  // the toast is gone too
    f.Tap(f.Find("OPEN_SAFE"));
    f.Advance(0.35);
    EXPECT_TRUE(Safe::Inst->Saving());
    EXPECT_EQ(Safe::Inst->GreenSelection->position, Safe::Inst->IMG_SAVE->position);
    Type(Safe::Inst->Input_Amount, "1234.56");
    f.Tap(f.Find("Safe/BTN_YES"));  // the exit question has a BTN_YES too
    EXPECT_EQ(f.Sent("SAFE_TAKE_IN").back().dump(), R"({"en":"SAFE_TAKE_IN","data":{"take_in_amount":"1234.56"}})");
    f.Res(R"({"en":"SAFE_TAKE_IN","err":false,"msg":"","data":{"chips":9265.69,"safe_wallet":"1234.56"}})");
    // Both balances come from the answer, and they fit the request: 10500.25 - 1234.56 = 9265.69.
    // One is a number and the other a string, yet they are formatted alike. A success also empties
    // the amount, which a refusal leaves in place.
    EXPECT_EQ(f.Text("Txt_Current_Amount"), "9,265.69");
    EXPECT_EQ(f.Text("Txt_Safe_Amount"), "1,234.56");
    EXPECT_EQ(Safe::Inst->Input_Amount->input->text, "");
    // The header shows the record, which only "UPDATED_WALLET" changes.
    EXPECT_EQ(f.Text("Txt_Dash_Chips"), "10,500.25");
    f.Res(R"({"en":"UPDATED_WALLET","err":false,"msg":"","data":{"chips":9265.69,"total_wallet":9265.69}})");
    EXPECT_EQ(f.Text("Txt_Dash_Chips"), "9,265.69");

    Type(Safe::Inst->Input_Amount, "12");
    // Reset empties the field at once, without waiting for an answer.
    f.Tap(f.Find("BTN_RESET"));
    EXPECT_EQ(Safe::Inst->Input_Amount->input->text, "");

    // The labels follow the language at every opening.
    f.prefs.SetInt("LNG", 4);
    // Called directly while the screen is still open; that is enough to read the language setting
    // again and write the labels anew.
    Safe::Inst->OPEN_SAFE();
    EXPECT_EQ(f.Text("Safe/TxtHeader"), "तिजोरी");
    EXPECT_EQ(f.Text("Txt_Take"), "काढा");
}

// ---- records --------------------------------------------------------------------------------

std::string Page(const char* filter, int page, int total, int rows) {
    // Starts as an array and not as a null value, so that zero rows still dump as an empty list.
    Json lists = Json::array();
    for (int i = 0; i < rows; ++i) {
        // The values follow from the index, so a test can tell which row it reads: i = 2 gives
        // 12:02, an amount of "300.00" and a trnx_amount of "-3.00". The minute is "0" plus the
        // index, which makes a proper time up to i = 9.
        lists.push_back({{"create_date", "24 Dec 2026, 12:0" + std::to_string(i)},
                         {"amount", std::to_string(100 * (i + 1)) + ".00"},
                         {"status", "Success"},
                         {"trnx_amount", "-" + std::to_string(i + 1) + ".00"},
                         {"trnx_type_txt", "Saved in the safe"}});
    }
    // total counts pages, not rows. Together with page it sets the bounds for the previous and
    // next buttons.
    Json env = {{"en", "RECORDS"},
                {"err", false},
                {"msg", ""},
                {"data", {{"total_page", total}, {"page", page}, {"filter", filter}, {"record_lists", lists}}}};
    return env.dump();
}

// The records on screen in list order. The pointers belong to the rows of the current answer, so
// the tests run a Frame after a new answer and then call this again.
std::vector<PFB_Record*> Rows() {
    std::vector<PFB_Record*> out;
    for (tv::Node* r : Shop_Record::Inst->DataParent->Rows()) out.push_back(r->GetBehaviour<PFB_Record>());
    return out;
}

// The filter decides which fields a row shows: the withdrawal tab takes trnx_amount and
// trnx_type_txt, the deposit tab amount and status.
TEST(Records, TabsAskForTheirFilterAndRowsShowItsFields) {
    MoneyFixture f;
    // The withdrawal screen's own button opens the records on their withdrawal tab.
    f.Tap(f.Find("OPEN_Withdraw"));
    f.Advance(0.35);
    f.Tap(f.Find("Withdraw/OPEN_WITHDRAW_RECORD"));
    f.Advance(0.35);
    EXPECT_FALSE(f.Find("Withdraw")->IsOpen());
    EXPECT_TRUE(Shop_Record::Inst->node->IsOpen());
    EXPECT_EQ(f.Sent("RECORDS").back().dump(), R"({"en":"RECORDS","data":{"filter":"withdraw","page":1}})");
    EXPECT_EQ(Shop_Record::Inst->Filter(), "withdraw");
    f.Res(Page("withdraw", 1, 1, 2));
    f.Frame();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 2u);
    // Index 1 has the trnx_amount "-2.00"; its plain amount would read "200.00".
    EXPECT_EQ(rows[1]->TxtAmount->Txt().text, "-2.00");
    EXPECT_EQ(rows[1]->TxtStatus->Txt().text, "Saved in the safe");

    f.Tap(f.Find("BTN_Payment"));
    EXPECT_EQ(f.LastData("RECORDS").dump(), R"({"filter":"deposit","page":1})");
    f.Res(Page("deposit", 1, 1, 3));
    f.Frame();
    rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2]->TxtOrder->Txt().text, "3");
    EXPECT_EQ(rows[2]->TxtAmount->Txt().text, "300.00");
    EXPECT_EQ(rows[2]->TxtStatus->Txt().text, "Success");
    EXPECT_EQ(rows[0]->TxtTime->Txt().text, "24 Dec 2026, 12:00");
}

// The page moves with the tap and not with the answer: TxtPageNo reads "2" while page 2 is still
// on its way. A step below page 1 or past the last answer's total_page sends nothing.
TEST(Records, PagesStepWithinTheirBoundsAndNumberRowsFromOne) {
    MoneyFixture f;
    f.Tap(f.Find("OPEN_RECORD"));
    f.Advance(0.35);
    f.Tap(f.Find("BTN_Other"));
    f.Res(Page("other", 1, 2, 10));
    f.Frame();
    const size_t sent = f.Sent("RECORDS").size();
    f.Tap(f.Find("BTN_PreviouseAndNext_p"));  // page 1: nothing
    EXPECT_EQ(f.Sent("RECORDS").size(), sent);
    f.Tap(f.Find("BTN_PreviouseAndNext_n"));
    EXPECT_EQ(f.LastData("RECORDS").dump(), R"({"filter":"other","page":2})");
    EXPECT_EQ(f.Text("TxtPageNo"), "2");
    f.Res(Page("other", 2, 2, 3));
    f.Frame();
    auto rows = Rows();
    ASSERT_EQ(rows.size(), 3u);
    // Order numbers count within the page. After the ten rows of page 1 this row is "1" again, not
    // "11".
    EXPECT_EQ(rows[0]->TxtOrder->Txt().text, "1");
    EXPECT_EQ(rows[2]->TxtOrder->Txt().text, "3");
    f.Tap(f.Find("BTN_PreviouseAndNext_n"));  // the last page: nothing
    EXPECT_EQ(f.Sent("RECORDS").size(), sent + 1);
    f.Tap(f.Find("BTN_PreviouseAndNext_p"));
    EXPECT_EQ(f.LastData("RECORDS").dump(), R"({"filter":"other","page":1})");

    // An empty page says so.
    f.Res(Page("other", 1, 1, 0));
    f.Frame();
    // The three rows of the page before must be gone, not just joined by the empty text.
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(f.Find("Shop_Record/TxtEmpty")->active());
}

}  // namespace
