// The withdrawal pop-up and the account form above it.
#include <string>

#include "lobby/login/phone_otp_firebase.h"
#include "lobby/records/shop_record.h"
#include "lobby/withdraw/withdraw.h"
#include "ui/kit.h"

using tv::Node;

namespace {

// One look for both balance plates, so they stay alike.
constexpr ui::PanelLook kWell{ui::kFeltWell, 18, 2, ui::kGold.WithAlpha(0.5f)};

// Builds a plate with caption, coin and figure, but returns only the figure's label, the part that
// changes later. It starts as "0.00", in the two-decimal form SET_WITHDRAW_INFO writes.
Node* Amount(Node* parent, const char* caption, const char* name, tv::Vec2 pos) {
    Node* plate = ui::Panel(parent, std::string(name) + "_Plate", pos, {330, 92}, kWell);
    ui::Label(plate, "Caption", {0, -22}, {300, 28}, caption, ui::kTextCaption, ui::kLilacText);
    ui::Picture(plate, "Coin", {-128, 16}, {36, 36}, "common/coin.svg");
    return ui::Label(plate, name, {14, 16}, {260, 40}, "0.00", ui::kTextHeading, ui::kGold, true);
}

// A caption over a boxed field.
Node* Field(Node* parent, const char* caption, const char* name, tv::Vec2 pos, const ui::FieldSpec& spec) {
    // pos is the middle of the field, give or take the box's shift of 2, and the caption sits 34
    // above it. With pos.y at -150 the caption is at -184 and the box at -148.
    ui::Label(parent, std::string(name) + "_L", {pos.x, pos.y - 34}, {300, 26}, caption, ui::kTextSmall, ui::kLilacText,
              false, tv::HAlign::Left);
    // The returned node is the one AddBank keeps and later hands to ui::FieldText, so its name and
    // not the box's is the field's.
    return ui::BoxedTextField(parent, std::string(name) + "_Box", name, {pos.x + 2, pos.y + 2}, {300, 52}, spec);
}

}  // namespace

void BuildWithdrawScreen(Node& root) {
    // The close button is named here without a handler, because the Withdraw it must call does not
    // exist until the next statement. The handler is attached right after.
    ui::Popup pop = ui::BuildPopup(&root, "Withdraw", ui::PopupSpec({900, 600}).WithClose("CLOSE_Withdraw"));
    auto* w = pop.root->AddBehaviour<Withdraw>();
    ui::OnClick(pop.close, [w] { w->CLOSE_Withdraw(); });
    Node* panel = pop.panel;
    ui::TitleBand(panel, "TitleBand", {0, -270}, {340, 58}, "WITHDRAW", ui::kTextHeading, "TxtHeader");

    // The two kinds, the green marker behind the chosen one.
    Node* kinds = tv::MakeNode(panel, "Kinds", {0, -188}, {440, 70});
    // Made before the two tabs so that it lies behind them. It is 212 by 66 against their 200 by
    // 56, so a green rim of 6 and 5 shows around the chosen one. It starts at the Bank tab's
    // place, in step with screenName's first value.
    w->GreenSelection = ui::Panel(kinds, "GreenSelection", {-110, 0}, {212, 66}, ui::kSelection);
    // The marker sticks out around the tab, and must not catch clicks itself.
    w->GreenSelection->blocksRaycasts = false;
    w->IMG_Bank = ui::PlateButton(kinds, "IMG_Bank", {-110, 0}, {200, 56}, ui::kGlassButton,
                                  ui::Caption("Bank").Name("Txt_Bank").Size(ui::kTextLabel), [w] { w->OPEN_BANK(); });
    w->IMG_Upi = ui::PlateButton(kinds, "IMG_Upi", {110, 0}, {200, 56}, ui::kGlassButton,
                                 ui::Caption("UPI").Name("Txt_Upi").Size(ui::kTextLabel), [w] { w->OPEN_UPI(); });

    w->TxtTotalBalance = Amount(panel, "Total chips", "TxtTotalBalance", {-180, -92});
    w->TxtWithdrawBalance = Amount(panel, "Withdrawable", "TxtWithdrawBalance", {180, -92});

    // The saved account of the kind, with its add or edit button.
    Node* card = ui::Panel(panel, "Account", {0, 20}, {690, 100}, ui::kCard);
    ui::Picture(card, "Icon", {-290, 0}, {62, 62}, "lobby/safe.svg", true);
    // Both lines start with the words that kNothing holds in withdraw.cpp, so the card reads the
    // same before the first answer as after one without an account.
    w->TxtAccounterName_Text = ui::Label(card, "TxtAccounterName_Text", {-70, -18}, {380, 30}, "Nothing at all",
                                         ui::kTextBody, ui::kLilacText, true, tv::HAlign::Left);
    w->Txt_AccountDetails_Text = ui::Label(card, "Txt_AccountDetails_Text", {-70, 18}, {380, 34}, "Nothing at all",
                                           ui::kTextLabel, ui::kCream, false, tv::HAlign::Left);
    // The four buttons share one place on the card, so only one may be visible at a time.
    // NoAccount and SET_WITHDRAW_INFO keep to this by setting all four.
    w->Plus_Bank_BTN = ui::PlateButton(card, "Plus_Bank_BTN", {250, 0}, {160, 50}, ui::kPlayPlate,
                                       ui::Caption("+ ADD BANK").Size(ui::kTextCaption), [w] { w->BTN_ADD_BANK(); });
    w->Plus_Upi_BTN = ui::PlateButton(card, "Plus_Upi_BTN", {250, 0}, {160, 50}, ui::kPlayPlate,
                                      ui::Caption("+ ADD UPI").Size(ui::kTextCaption), [w] { w->BTN_ADD_UPI(); });
    // Edit opens the same form as add, through the same handler; only the caption and the look
    // differ.
    w->EDIT_Bank_BTN = ui::PlateButton(card, "EDIT_Bank_BTN", {250, 0}, {160, 50}, ui::kPillButton,
                                       ui::Caption("EDIT").Size(ui::kTextCaption), [w] { w->BTN_ADD_BANK(); });
    w->EDIT_Upi_BTN = ui::PlateButton(card, "EDIT_Upi_BTN", {250, 0}, {160, 50}, ui::kPillButton,
                                      ui::Caption("EDIT").Size(ui::kTextCaption), [w] { w->BTN_ADD_UPI(); });
    // Hiding these three leaves "+ ADD BANK", the state NoAccount("bank") would give.
    w->Plus_Upi_BTN->SetActive(false);
    w->EDIT_Bank_BTN->SetActive(false);
    w->EDIT_Upi_BTN->SetActive(false);

    ui::Label(panel, "AmountCaption", {-150, 104}, {440, 28}, "Amount to withdraw", ui::kTextSmall, ui::kLilacText,
              false, tv::HAlign::Left);
    // The limit of 12 bounds the length of the entry, not its value.
    w->Input_Amount = ui::BoxedTextField(panel, "AmountBox", "Input_Amount", {-150, 146}, {390, 60},
                                         ui::FieldSpec("Enter amount").Limit(12));
    ui::PlateButton(panel, "UPDATE_DETAILS", {118, 146}, {124, 54}, ui::kPillButton,
                    ui::Caption("REFRESH").Size(ui::kTextSmall), [w] { w->UPDATE_DETAILS(); });
    w->Button_Withdraw = ui::SpriteButton(panel, "Button_Withdraw", {290, 146}, {200, 68}, ui::kGoldButton,
                                          ui::Caption("WITHDRAW").Name("Txt_Withdraw_BTN").Size(ui::kTextLabel),
                                          [w] { w->BTN_Withdraw(); });
    // No account is known before the first answer, so the button starts off, with the same 0.45
    // that Interactable uses for a disabled one. SET_WITHDRAW_INFO switches it on.
    w->Button_Withdraw->Btn().interactable = false;
    w->Button_Withdraw->alpha = 0.45f;
    // The player's earlier withdrawals: the records screen opened on its
    // withdrawal tab, in place of this one.
    ui::PlateButton(panel, "OPEN_WITHDRAW_RECORD", {-300, 232}, {200, 46}, ui::kPillButton,
                    ui::Caption("MY WITHDRAWALS").Name("Txt_My_Withdrawals").Size(ui::kTextSmall), [w] {
                        // This screen closes first, so the records do not open on top of it. If
                        // there is no records screen, the click only closes this one.
                        w->CLOSE_Withdraw();
                        if (Shop_Record::Inst) Shop_Record::Inst->OPEN_WITHDRAW_RECORD();
                    });
    // The time and the minimum are fixed text, not read from the server, and have to be edited
    // here if the terms change.
    ui::Label(panel, "Note", {110, 232}, {580, 28}, "Payouts reach your account within 24 hours. Minimum Rs.100.",
              ui::kTextSmall, ui::kQuiet);
}

void BuildAddBankScreen(Node& root) {
    // Built like the withdrawal screen: the pop-up first, then the behaviour, then the close
    // handler that needs it.
    ui::Popup pop = ui::BuildPopup(&root, "AddBank", ui::PopupSpec({760, 600}).WithClose("CLOSE_ADD_ACCOUNT"));
    auto* a = pop.root->AddBehaviour<AddBank>();
    ui::OnClick(pop.close, [a] { a->CLOSE_ADD_ACCOUNT(); });
    Node* panel = pop.panel;
    ui::TitleBand(panel, "TitleBand", {0, -270}, {380, 58}, "PAYOUT ACCOUNT", ui::kTextHeading, "TxtHeader");

    // The bank and UPI fields are children of two boxes of the same size and place. Showing one
    // and hiding the other swaps the whole form, its save button included.
    Node* bank = tv::MakeNode(panel, "BankBox_OBJ", {0, 10}, {700, 480});
    // Fields stand in two columns, x -165 and 165, with rows 98 apart: -150, -52 and 46. The limit
    // of 18 equals the upper end of the hint; the lower end of 9 is only told to the player.
    a->Input_Account_NO = Field(bank, "Account number", "Input_Account_NO", {-165, -150},
                                ui::FieldSpec("9 to 18 digits").Limit(18).Type(tv::ContentType::IntegerNumber));
    // The limit of 11 is the length of the sample code in the hint.
    a->Input_IFSC = Field(bank, "IFSC code", "Input_IFSC", {165, -150}, ui::FieldSpec("HDFC0001234").Limit(11));
    a->Input_BankUser_Name =
        Field(bank, "Account holder", "Input_BankUser_Name", {-165, -52}, ui::FieldSpec("As in the bank").Limit(60));
    a->Input_BankName = Field(bank, "Bank name", "Input_BankName", {165, -52}, ui::FieldSpec("Bank").Limit(60));
    a->Input_Email = Field(bank, "E-mail", "Input_Email", {-165, 46}, ui::FieldSpec("you@example.com").Limit(80));
    ui::SpriteButton(bank, "BTN_SAVE_BANK", {0, 168}, {240, 70}, ui::kGreenButton,
                     ui::Caption("SAVE").Size(ui::kTextLabel), [a] { a->BTN_SAVE_BANK(); });
    a->BankBox_OBJ = bank;

    Node* upi = tv::MakeNode(panel, "UPIBox_OBJ", {0, 10}, {700, 480});
    a->Input_UpiUserName = Field(upi, "Name", "Input_UpiUserName", {-165, -150}, ui::FieldSpec("Your name").Limit(60));
    a->Input_UPI = Field(upi, "UPI ID", "Input_UPI", {165, -150}, ui::FieldSpec("name@bank").Limit(64));
    // The limit comes from the phone login's constant, so a change there changes this field as
    // well.
    a->Input_Mobile = Field(
        upi, "Mobile number", "Input_Mobile", {-165, -52},
        ui::FieldSpec("10 digits").Limit(PhoneOTP_Firebase::kMobileFieldLimit).Type(tv::ContentType::PhoneNumber));
    ui::SpriteButton(upi, "BTN_SAVE_UPI", {0, 168}, {240, 70}, ui::kGreenButton,
                     ui::Caption("SAVE").Size(ui::kTextLabel), [a] { a->BTN_SAVE_UPI(); });
    a->UPIBox_OBJ = upi;
    // The bank box is the one left showing, so the two never overlap before OPEN_ADD_ACCOUNY makes
    // its choice.
    upi->Hide();
}
