// The shop pop-up: the tabs down the left, the player's balance and the
// hint line on top, and one panel per tab.
#include <string>

#include "lobby/shop/image_picker.h"
#include "lobby/shop/pfb_shop.h"
#include "lobby/shop/shop.h"
#include "lobby/shop/shop_module.h"
#include "session/operator_links.h"
#include "session/overlays.h"
#include "session/state.h"
#include "ui/kit.h"

using tv::Node;

namespace {

constexpr ui::PanelLook kTab{ui::kVelvetButton, 16, 2, ui::kGoldDeep};
// The fill is clear, so only the gold border shows and the tab inside the frame stays visible.
constexpr ui::PanelLook kFrame{ui::Fill(ui::kClear), 18, 3, ui::kGold};
constexpr ui::PanelLook kWell{ui::kFeltWell, 18, 2, ui::kGold.WithAlpha(0.5f)};
constexpr ui::PanelLook kPaper{ui::Fill(ui::kWhite), 16, 3, ui::kGoldDeep};

Node* Frame(Node* parent, std::string name, tv::Vec2 pos, tv::Vec2 size) {
    Node* f = ui::Panel(parent, std::move(name), pos, size, kFrame);
    // A frame is larger than the tab it surrounds and lies over it, so it must not catch the tab's
    // taps.
    f->blocksRaycasts = false;
    return f;
}

// "Caption   value" on one line of a card.
Node* ValueLine(Node* card, const std::string& caption, const std::string& name, float y, float width,
                tv::Color color = ui::kGold) {
    // The caption is aligned left and the value right, so they keep to the two outer edges of the
    // card. For a width of 230 the caption is centred at -57.5 and the value at 50.6.
    ui::Label(card, name + "_L", {-width * 0.25f, y}, {width * 0.45f, 32}, caption, ui::kTextCaption, ui::kLilacText,
              false, tv::HAlign::Left);
    // Only the value's node is returned, since the caption stays as built.
    return ui::Label(card, name, {width * 0.22f, y}, {width * 0.5f, 34}, "", ui::kTextLabel, color, true,
                     tv::HAlign::Right);
}

// The pack's data is not used here: the factory is not told the row's index, so SET_DEPOSIT_DATA
// fills the row through SET_DATA once it has been added.
Node* PackRow(Node* content, const Json&) {
    Node* row = ui::Panel(content, "PFB_SHOP", {0, 0}, {180, 118}, {ui::kVelvetWell, 18, 2, ui::kGoldDeep});
    auto* p = row->AddBehaviour<PFB_SHOP>();
    // The glow is 6 larger than the row each way and so stands out 3 on every side. It lets taps
    // through, because the row beneath is what reacts to them.
    Node* glow = ui::Panel(row, "Selected_Glow", {0, 0}, {186, 124}, ui::kSelection);
    glow->blocksRaycasts = false;
    glow->SetActive(false);
    p->Selected_Glow = glow;
    ui::Picture(row, "Coin", {0, -24}, {52, 52}, "common/coin.svg")->blocksRaycasts = false;
    p->Txt_Chips = ui::Label(row, "Txt_Chips", {0, 26}, {160, 36}, "", ui::kTextHeading, ui::kGold, true);
    Node* badge = ui::Panel(row, "PlusPoint_OBJ", {52, -40}, {78, 30}, {ui::kEmerald, ui::kPill, 1.5f, ui::kGoldPale});
    badge->blocksRaycasts = false;
    // The starting "0" matters: Total_Amount_Calc takes exactly this text to mean that the pack
    // has no bonus.
    p->TxtBonus = ui::Label(badge, "TxtBonus", {0, 0}, {72, 26}, "0", ui::kTextSmall, ui::kWhite, true);
    // The badge stays hidden until SET_DATA finds an extra percentage.
    badge->Hide();
    p->PlusPoint_OBJ = badge;
    ui::OnClick(row, [p] { p->ON_Box_Click(); });
    return row;
}

// As with the packs, the row is built empty; SET_SUPPORT_DATA gives it its texts and address
// through Fill.
Node* SupportRow(Node* content, const Json&) {
    Node* row = ui::Panel(content, "PFB_SUPPORT", {0, 0}, {720, 96}, ui::kCard);
    auto* s = row->AddBehaviour<PFB_SUPPORT>();
    // The picture names are stored in the row because Fill sets the background again from
    // BG_TELEGRAM.
    s->BG_TELEGRAM = "lobby/support.svg";
    s->BG_WATSAPP = "lobby/share.svg";
    s->My_BG = ui::Picture(row, "My_BG", {-300, 0}, {70, 70}, s->BG_TELEGRAM, true);
    s->Txt_Title =
        ui::Label(row, "Txt_Title", {-80, -18}, {380, 30}, "", ui::kTextBody, ui::kGold, true, tv::HAlign::Left);
    s->Txt_Link =
        ui::Label(row, "Txt_Link", {-80, 16}, {380, 30}, "", ui::kTextLabel, ui::kCream, false, tv::HAlign::Left);
    Node* open = ui::Panel(row, "Open", {270, 0}, {130, 48}, ui::kPlayPlate);
    // The plate only looks like a button. It lets taps through so that the whole row, this spot
    // included, opens the link.
    open->blocksRaycasts = false;
    ui::Label(open, "Label", {0, -1}, {120, 36}, "OPEN", ui::kTextCaption, ui::kWhite, true);
    ui::OnClick(row, [s] { s->OpenLink(); });
    return row;
}

void BuildDepositBox(Node* box, Shop* shop) {
    // Payment-method tabs: the label first, the glow second.
    const char* names[] = {"BTN_UPI-11", "BTN_UPI-12", "BTN_UPI-13", "BTN_UPI-14"};
    // The tabs stand 210 apart, at -315, -105, 105 and 315; at 196 wide that leaves gaps of 14.
    for (int i = 0; i < 4; ++i) {
        Node* tab = ui::Panel(box, names[i], {-315.f + 210.f * i, -200}, {196, 54}, kTab);
        // The labels are stored in tab order because SET_DEPOSIT_DATA matches them to the answer's
        // titles by index. Only the first has a caption from the start; the others wait for that
        // answer.
        shop->LBL_UPI_LIST.push_back(
            ui::Label(tab, "Txt_Upi_Header", {0, 0}, {180, 40}, i == 0 ? "UPI" : "", ui::kTextBody, ui::kCream, true));
        Node* glow = ui::Panel(tab, "Selected_Glow", {0, 0}, {196, 54}, {ui::kGoldFill.WithAlpha(0.35f), 16, 0});
        glow->blocksRaycasts = false;
        // Shop_Upi_Selection wraps the tab's click handler when it starts, so the handler bound on
        // the next line has to be in place by then.
        tab->AddBehaviour<Shop_Upi_Selection>();
        ui::OnClick(tab, [shop, tab] { shop->UPI_HEADER_CLICK(tab); });
    }
    // The frame begins on the first tab, with a margin of 5 on each side, and is a child of the
    // same box, which lets OPEN_DEPOSIT copy the tab's local position to it.
    shop->Select_Upi_header = Frame(box, "Select_Upi_header", {-315, -200}, {206, 64});

    ui::ScrollList* packs = ui::BuildScrollList(box, "PackList", {-130, 50}, {590, 380}, "DataParent");
    // Three packs of 180 take 540 of the list's 590, which leaves 50 for the gaps and the padding.
    // A wider row needs a wider list or fewer columns.
    packs->columns = 3;
    packs->rowHeight = 122;
    packs->spacing = 10;
    packs->padding = 6;
    packs->rowFactory = PackRow;
    shop->DataParent = packs;

    // The summary does no sums itself: the selected pack writes the amount, the bonus and the
    // total into these three lines.
    Node* card = ui::Panel(box, "Summary", {325, 50}, {250, 380}, kWell);
    ui::Label(card, "SummaryTitle", {0, -160}, {230, 34}, "YOUR PACK", ui::kTextBody, ui::kGoldPale, true);
    shop->TxtPrinchipal = ValueLine(card, "Amount", "TxtPrinchipal", -112, 230);
    shop->TxtBonus = ValueLine(card, "Bonus", "TxtBonus", -72, 230, ui::kMint);
    ui::Panel(card, "Rule", {0, -46}, {210, 2}, {ui::kTrim, 0});
    shop->TxtNewAmount = ValueLine(card, "You get", "TxtNewAmount", -18, 230);
    ui::Label(card, "RefCaption", {0, 28}, {220, 26}, "Referral code", ui::kTextSmall, ui::kLilacText);
    // The field serves two cases: the player may type a code, or SET_DEPOSIT_DATA fills in a known
    // one and locks the field.
    shop->InputRefralCode = ui::BoxedTextField(card, "RefBox", "InputRefralCode", {0, 66}, {220, 50},
                                               ui::FieldSpec("optional").Limit(12).TextSize(ui::kTextBody));
    ui::SpriteButton(card, "BTN_ADD_CHIPS", {0, 142}, {226, 70}, ui::kGoldButton,
                     ui::Caption("ADD CHIPS").Size(ui::kTextLabel), [shop] { shop->BTN_ADD_CHIPS(); });
}

void BuildSupportBox(Node* box, Shop* shop) {
    ui::Label(box, "SupportTitle", {0, -196}, {720, 36}, "We answer around the clock", ui::kTextLabel, ui::kGoldPale,
              true);
    ui::ScrollList* rows = ui::BuildScrollList(box, "SupportList", {0, -20}, {740, 240}, "DataParent_SUPPORT");
    // The list holds the two fixed contacts: two rows of 100 and a gap of 14 take 214 of its 240.
    rows->rowHeight = 100;
    rows->spacing = 14;
    rows->rowFactory = SupportRow;
    shop->DataParent_SUPPORT = rows;
    ui::Label(box, "SupportNote", {0, 150}, {720, 60},
              "Tell us your player ID (bottom left) so we can find your account quickly.", ui::kTextBody,
              ui::kLilacText)
        ->Txt()
        .wrap = true;
}

// The loader argument is the address of one of the shop's fields, so the card sets that field
// itself and returns only its box, which the caller keeps for showing and hiding.
Node* QrCard(Node* parent, std::string name, const std::string& caption, IMGLoader** loader) {
    Node* box = tv::MakeNode(parent, std::move(name), {0, 0}, {470, 340});
    ui::Panel(box, "Paper", {0, -14}, {270, 270}, kPaper);
    // The picture starts without an image; the IMGLoader added to it is what the shop keeps for
    // the QR code.
    Node* pic = ui::Picture(box, "QR", {0, -14}, {250, 250}, "");
    *loader = pic->AddBehaviour<IMGLoader>();
    ui::Label(box, "Caption", {0, 146}, {460, 30}, caption, ui::kTextBody, ui::kCream);
    return box;
}

// Works like QrCard, but hands back the label that will hold the id, through the address of the
// shop's field.
Node* IdCard(Node* parent, std::string name, const std::string& caption, Node** text) {
    Node* box = tv::MakeNode(parent, std::move(name), {0, 0}, {470, 340});
    ui::Label(box, "Caption", {0, -80}, {460, 30}, caption, ui::kTextBody, ui::kLilacText);
    Node* well = ui::Panel(box, "Well", {0, -20}, {450, 70}, ui::kFieldWell);
    *text = ui::Label(well, "Value", {0, 0}, {430, 50}, "", ui::kTextLabel, ui::kGold, true);
    // This line is a fixed part of the card, so it is on view whenever the card is.
    ui::Label(box, "Copied", {0, 50}, {460, 30}, "Copied to the clipboard: paste it in your payment app.",
              ui::kTextSmall, ui::kMint);
    return box;
}

void BuildManualPaymentBox(Node* box, Shop* shop) {
    struct SubTab {
        const char* name;
        const char* caption;
    };
    const SubTab tabs[] = {{"BTN_UPI_QR", "UPI QR"},
                           {"BTN_BANK_DETAILS", "Bank"},
                           {"BTN_UPI_ID", "UPI ID"},
                           {"BTN_Crypto_QR", "Crypto QR"},
                           {"BTN_Crypto_ID", "Crypto ID"}};
    for (int i = 0; i < 5; ++i) {
        // No handler is given here because it needs the button's own pointer, which exists only
        // after this call; the next statement binds it.
        Node* b = ui::PlateButton(box, tabs[i].name, {-352.f + 176.f * i, -200}, {164, 50}, kTab,
                                  ui::Caption(tabs[i].caption).Size(ui::kTextCaption), nullptr);
        ui::OnClick(b, [shop, b] { shop->UPI_HEADER_CLICK_PAYMENT(b); });
    }
    // The five tabs stand 176 apart from -352 to 352, and the frame begins on the first. At 174 by
    // 60 it leaves a margin of 5 around a tab of 164 by 50.
    shop->Select_PAYMENT_header = Frame(box, "Select_PAYMENT_header", {-352, -200}, {174, 60});

    Node* left = ui::Panel(box, "Payee", {-195, 45}, {480, 370}, kWell);
    // The four cards and the bank box lie on the same spot of the payee panel, so at most one of
    // them should be visible at a time.
    shop->MP_QR_Box = QrCard(left, "MP_QR_Box", "Scan with any UPI app and pay the pack's amount", &shop->IMG_QR);
    shop->MP_CRYPTO_QR = QrCard(left, "MP_CRYPTO_QR", "USDT (TRC20) only: other coins are lost", &shop->IMG_CRYPTO_QR);
    shop->MP_UPI_ID_Box = IdCard(left, "MP_UPI_ID_Box", "Pay to this UPI ID", &shop->TXT_UPI_ID);
    shop->MP_CRYPTO_ID = IdCard(left, "MP_CRYPTO_ID", "USDT (TRC20) address", &shop->TXT_CRYPTO_ID);
    Node* bank = tv::MakeNode(left, "MP_BANK_Box", {0, 0}, {470, 340});
    shop->TXT_MP_USER_NAME = ValueLine(bank, "Account name", "TXT_MP_USER_NAME", -96, 440, ui::kCream);
    shop->TXT_MP_AC_NO = ValueLine(bank, "Account no.", "TXT_MP_AC_NO", -40, 440);
    shop->TXT_MP_IFSC = ValueLine(bank, "IFSC", "TXT_MP_IFSC", 16, 440);
    shop->MP_BANK_Box = bank;
    shop->TXT_MP_BANK_NAME = ValueLine(bank, "Bank", "TXT_MP_BANK_NAME", 72, 440, ui::kCream);
    // They start hidden, since no payment method has been chosen and no details have been filled
    // in yet.
    for (Node* b : {shop->MP_QR_Box, shop->MP_CRYPTO_QR, shop->MP_UPI_ID_Box, shop->MP_CRYPTO_ID, shop->MP_BANK_Box})
        b->Hide();

    Node* right = ui::Panel(box, "Proof", {255, 45}, {370, 370}, kWell);
    ui::Label(right, "Step", {0, -150}, {340, 30}, "PAY, THEN SEND THE SCREENSHOT", ui::kTextCaption, ui::kGoldPale,
              true);
    // Both amounts are written by the pack selected on the Deposit tab, so this tab shows that
    // choice and has no packs of its own.
    shop->TxtPayAmount = ValueLine(right, "You pay", "TxtPayAmount", -104, 340);
    shop->Txt_Withdraw_Amount = ValueLine(right, "You get", "Txt_Withdraw_Amount", -66, 340, ui::kMint);
    Node* well = ui::Panel(right, "PathWell", {0, -2}, {340, 64}, ui::kFieldWell);
    // The starting text is the one OPEN_SHOP and OPEN_DEPOSIT put back when they let go of a
    // picked file.
    shop->Selected_SS_Path =
        ui::Label(well, "Selected_SS_Path", {0, 0}, {320, 54}, "Select Image", ui::kTextSmall, ui::kCream);
    // A file path can be longer than the 320 of the label, so it may run over more than one line.
    shop->Selected_SS_Path->Txt().wrap = true;
    ui::PlateButton(right, "OpenGallery", {0, 70}, {300, 56}, ui::kPillButton,
                    ui::Caption("CHOOSE SCREENSHOT").Size(ui::kTextBody), [shop] { shop->OpenGallery(); });
    ui::SpriteButton(right, "Upload_SS", {0, 142}, {260, 70}, ui::kGreenButton,
                     ui::Caption("SUBMIT").Size(ui::kTextLabel), [shop] { shop->Upload_SS(); });
}

}  // namespace

void BuildShopScreen(Node& root) {
    ui::Popup pop = ui::BuildPopup(&root, "Shop", ui::PopupSpec({1200, 660}).At({0, 8}).WithClose("CLOSE_SHOP"));
    // The behaviour comes first because the builders below store their nodes in its fields and
    // their handlers capture its pointer.
    auto* shop = pop.root->AddBehaviour<Shop>();
    ui::OnClick(pop.close, [shop] { shop->CLOSE_SHOP(); });
    // The links are copied once, while the screen is built; SET_SUPPORT_DATA later reads these
    // copies, so they have to be set before the first support answer.
    shop->supportLink = OperatorLinks::Current().Support();
    shop->supportGroupLink = OperatorLinks::Current().SupportGroup();
    Node* panel = pop.panel;
    ui::TitleBand(panel, "TitleBand", {0, -300}, {340, 58}, "SHOP", ui::kTextHeading, "TxtHeader");

    Node* balance = ui::Panel(panel, "BalancePlate", {-425, -236}, {290, 54}, ui::kAmountPlate);
    ui::Picture(balance, "Coin", {-112, 0}, {44, 44}, "common/coin.svg");
    shop->TxtShop_Balanch =
        ui::Label(balance, "TxtShop_Balanch", {18, 0}, {220, 40}, "", ui::kTextLabel, ui::kGold, true);
    shop->Header_Text_MSG =
        ui::Label(panel, "Header_Text_MSG", {140, -236}, {800, 50}, "", ui::kTextSmall, ui::kParchment);
    shop->Header_Text_MSG->Txt().wrap = true;

    // The tabs, with the green marker behind the chosen one.
    Node* tabs = tv::MakeNode(panel, "Tabs", {-460, -20}, {240, 300});
    // The marker is 7 larger than a tab button on each side and starts at the Deposit button's
    // place. It is made before the buttons, as their sibling, so that it lies behind them and can
    // take over their local positions.
    shop->GreenSelection = ui::Panel(tabs, "GreenSelection", {0, -100}, {232, 80}, ui::kSelection);
    shop->GreenSelection->blocksRaycasts = false;
    shop->Deposit_BTN = ui::PlateButton(tabs, "Deposit_BTN", {0, -100}, {218, 66}, ui::kGlassButton,
                                        ui::Caption("Deposit").Name("Txt_Deposit").Size(ui::kTextLabel),
                                        [shop] { shop->OPEN_DEPOSIT(); });
    shop->Support_BTN = ui::PlateButton(tabs, "Support_BTN", {0, -14}, {218, 66}, ui::kGlassButton,
                                        ui::Caption("Support").Name("Txt_Support").Size(ui::kTextLabel),
                                        [shop] { shop->OPEN_SUPPORT(); });
    // The three buttons are 86 apart and 66 high, which leaves gaps of 20; a fourth would go at
    // 158, beyond the 150 where the lower half of this node ends.
    shop->ManualPayment_BTN = ui::PlateButton(tabs, "ManualPayment_BTN", {0, 72}, {218, 66}, ui::kGlassButton,
                                              ui::Caption("Manual Pay").Name("Txt_ManualPay").Size(ui::kTextLabel),
                                              [shop] { shop->OPEN_MANUAL_PAYMENT(); });

    // The player's id, to tell the support or to copy.
    Node* id = ui::Panel(panel, "IdCard", {-460, 212}, {240, 96}, ui::kCard);
    ui::Label(id, "IdCaption", {0, -26}, {220, 26}, "Your player ID", ui::kTextSmall, ui::kLilacText);
    // The id is filled in now if the session state exists and otherwise stays blank until
    // OPEN_SUPPORT writes it again. The copy button reads the session state, not this label.
    shop->Txt_Support_UserID = ui::Label(id, "Txt_Support_UserID", {-30, 12}, {150, 36},
                                         GS::Inst ? GS::Inst->_userData.UID : "", ui::kTextLabel, ui::kGold, true);
    ui::PlateButton(id, "BTN_Copy_Support_ID", {72, 12}, {76, 38}, ui::kPillButton,
                    ui::Caption("COPY").Size(ui::kTextSmall), [shop] { shop->BTN_Copy_Support_ID(); });
    Node* alert = ui::Panel(panel, "Cop_Alert", {-460, 146}, {200, 40}, ui::kShadePlate);
    ui::Label(alert, "Label", {0, 0}, {190, 32}, "ID copied", ui::kTextCaption, ui::kMint, true);
    // Hidden until an id is copied; CL_ALT hides it again.
    alert->Hide();
    shop->Cop_Alert = alert;

    // The three boxes have the same place and size, and ShowTab decides which one is seen.
    shop->Deposit_Box = tv::MakeNode(panel, "Deposit_Box", {130, 40}, {900, 500});
    shop->Support_Box = tv::MakeNode(panel, "Support_Box", {130, 40}, {900, 500});
    shop->ManualPayment_Box = tv::MakeNode(panel, "ManualPayment_Box", {130, 40}, {900, 500});
    BuildDepositBox(shop->Deposit_Box, shop);
    BuildSupportBox(shop->Support_Box, shop);
    BuildManualPaymentBox(shop->ManualPayment_Box, shop);
    // Only the deposit box stays visible, which matches the tab that OPEN_SHOP opens first.
    shop->Support_Box->Hide();
    shop->ManualPayment_Box->Hide();
    // Above the shop: where a desktop has no file chooser.
    BuildImagePicker(root);
}
