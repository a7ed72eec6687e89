// The login scene: logo, the two ways in (guest and mobile number), the
// operator's links, and the mobile-login pop-up "Login_Popup".
#include <iterator>
#include <string>

#include "lobby/lobby.h"
#include "lobby/login/login.h"
#include "lobby/login/phone_otp_firebase.h"
#include "ui/kit.h"

using tv::Node;
using tv::Vec2;

namespace {

// One of the two ways in: a big picture button with an icon and a caption.
Node* WayIn(Node* parent, const std::string& name, Vec2 pos, const char* sprite, const char* icon,
            const std::string& caption, std::function<void()> onClick) {
    // The caption is shifted 30 to the right to make room for the icon, which sits at -158 in the
    // 440 wide button.
    Node* b =
        ui::SpriteButton(parent, name, pos, {440, 92}, sprite,
                         ui::Caption(caption).Size(ui::kTextHeading).At({30, -3}).Box({300, 50}), std::move(onClick));
    ui::AddIcon(b, icon, {-158, -2}, {58, 58});
    return b;
}

// A field's caption, above its box.
void FieldCaption(Node* panel, const std::string& name, float y, const std::string& text) {
    // Centred at -150 and 280 wide, the caption starts at x = -290, the same left edge as the
    // field boxes below it.
    ui::Label(panel, name, {-150, y}, {280, 28}, text, ui::kTextCaption, ui::kGoldPale, true, tv::HAlign::Left);
}

// Builds the pop-up's fields and buttons first and its controller last, because the controller
// needs pointers to the finished fields. The node name must stay the one Login looks up in the
// scene, otherwise the pop-up neither opens nor closes.
void BuildPopup(Node& root, Login* login) {
    ui::Popup pop = ui::BuildPopup(&root, "Login_Popup",
                                   ui::PopupSpec({660, 530})
                                       .At({0, 8})
                                       .Drawn(ui::kFeltPanel)
                                       .WithClose("CLOSE_MOBILE_LOGIN", [login] { login->CLOSE_MOBILE_LOGIN(); })
                                       .CloseAt({300, -232}, 58));
    Node* panel = pop.panel;
    ui::TitleBand(panel, "Header", {0, -226}, {520, 62}, "MOBILE LOGIN");
    // The close button stays on top of the band.
    pop.close->SetAsLastSibling();

    // Mobile number: flag, "+91", ten digits, and the code request.
    FieldCaption(panel, "Caption_Mobile", -170, "Mobile Number");
    // Spans x = -290 to 130, which leaves a gap of 5 before the GET OTP button, whose left edge is
    // at 135.
    Node* mobileBox = ui::FieldBox(panel, "MobileBox", {-80, -126}, {420, 64});
    ui::Picture(mobileBox, "Flag", {-176, 0}, {42, 28}, "login/flag_in.svg", true);
    // The country code is a plain label, not part of the input. The controller puts the prefix in
    // front of the ten digits itself when it asks for the code.
    ui::Label(mobileBox, "TxtCountryCode", {-124, -1}, {56, 40}, "+91", ui::kTextLabel, ui::kCream, true);
    ui::Panel(mobileBox, "Divider", {-92, 0}, {2, 38}, {ui::kGold.WithAlpha(0.55f), 0});
    // The limit is wider than ten digits so that a pasted number with prefix and blanks fits. The
    // controller reads this same limit back from the field to recognise a paste that may have been
    // cut.
    Node* mobile = ui::TextField(mobileBox, "Input_Mobile", {40, 0}, {250, 56},
                                 ui::FieldSpec("10-digit number")
                                     .Limit(PhoneOTP_Firebase::kMobileFieldLimit)
                                     .Type(tv::ContentType::PhoneNumber));

    // Created without an action, since the controller it calls does not exist yet; OnClick
    // attaches it at the end of this function.
    Node* getOtp = ui::SpriteButton(panel, "BTN_GET_OTP", {215, -126}, {160, 66}, ui::kGreenButton,
                                    ui::Caption("GET OTP").Size(ui::kTextLabel).At({0, -2}).Box({140, 40}), {});

    FieldCaption(panel, "Caption_OTP", -70, "One-Time Password");
    Node* otp =
        ui::BoxedTextField(panel, "OtpBox", "Input_OTP", {0, -26}, {580, 64},
                           ui::FieldSpec("Enter the code from the SMS").Limit(6).Type(tv::ContentType::IntegerNumber));

    FieldCaption(panel, "Caption_Referral", 30, "Referral Code");
    Node* ref = ui::BoxedTextField(panel, "ReferralBox", "ReferalCode", {0, 74}, {580, 64},
                                   ui::FieldSpec("Optional").Limit(20).Type(tv::ContentType::Alphanumeric));

    // What the phone sign-in says: sent, wrong code, too many tries.
    Node* status = ui::Message(panel, "msgText", {0, 136}, {580, 34}, "", ui::kTextBody, ui::kGoldPale, true);

    Node* verify = ui::SpriteButton(panel, "BTN_VERIFY_OTP", {0, 204}, {360, 78}, ui::kGoldButton,
                                    ui::Caption("VERIFY & LOGIN").Size(ui::kTextButton).At({0, -3}).Box({320, 46}), {});

    // The controller sits on the pop-up's root and gets its four parts here. It treats a missing
    // part as empty text or skips the message, so a forgotten assignment shows up as a field that
    // seems to stay empty rather than as an error.
    auto* otpCtl = pop.root->AddBehaviour<PhoneOTP_Firebase>();
    otpCtl->Input_Mobile = mobile;
    otpCtl->Input_OTP = otp;
    otpCtl->msgText = status;
    otpCtl->ReferalCode = ref;
    // The actions capture the controller by raw pointer, so the buttons must not outlive the
    // pop-up root that carries it.
    ui::OnClick(getOtp, [otpCtl] { otpCtl->BTN_GET_OTP(); });
    ui::OnClick(verify, [otpCtl] { otpCtl->BTN_VERIFY_OTP(); });
}

// Lays the links out from left to right, centred as a group whatever their widths. Adding a link
// takes one more table entry, as long as the sum of the widths stays within the bar's 900.
void BuildLinks(Node& root, Login* login) {
    // The operator's information pages along the bottom edge.
    struct LinkDef {
        const char* name;
        const char* text;
        float width;
        // Pointer to the Login method the link runs, so one loop can wire up different handlers.
        void (Login::*op)();
    };
    const LinkDef links[] = {
        {"BTN_TERMS_CONDITION", "Terms & Conditions", 210, &Login::BTN_TERMS_CONDITION},
        {"BTN_PRIVECY_POLICY", "Privacy Policy", 170, &Login::BTN_PRIVECY_POLICY},
        {"BTN_CENCEL_REFUND", "Cancellation & Refund", 240, &Login::BTN_CENCEL_REFUND},
        {"BTN_ABOUT_US", "About Us", 130, &Login::BTN_ABOUT_US},
    };
    Node* bar = ui::Panel(&root, "Links", {0, 318}, {900, 48}, {ui::kBlack.WithAlpha(0.45f), ui::kPill});
    // The widths add up to 750, so the row runs from -375 to 375 and leaves 75 free at both ends
    // of the bar.
    float total = 0;
    for (auto& l : links) total += l.width;
    // x is the left edge of the current link, while positions are centres, hence the half width
    // added below. The first link is centred at -270; x then moves to -165 and the second is
    // centred at -80.
    float x = -total / 2;
    for (size_t i = 0; i < std::size(links); ++i) {
        const auto& l = links[i];
        // Copied out so that the action holds the method pointer itself; the links table is local
        // and gone by the time a button is pressed.
        auto op = l.op;
        ui::TextButton(bar, l.name, {x + l.width / 2, 0}, {l.width, 40}, ui::Caption(l.text).Size(ui::kTextSmall),
                       [login, op] { (login->*op)(); });
        // A separator stands on the right edge of a link, and the last link gets none: four links
        // have three separators.
        if (i + 1 < std::size(links))
            ui::Panel(bar, "Separator_" + std::to_string(i), {x + l.width, 0}, {2, 22}, {ui::kGold.WithAlpha(0.6f), 0});
        x += l.width;
    }
}

}  // namespace

// Nodes are added from back to front, since later siblings are drawn over earlier ones. The Login
// behaviour has to exist before the buttons, because their actions capture it. Coordinates are
// measured from the centre with y growing downwards, so -318 is near the top and 318 near the
// bottom.
void BuildLoginScene(Node& root) {
    ui::Picture(&root, "Background", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight}, "login/background.svg");

    // Warm light behind the logo.
    ui::Glow(&root, "Glow", {0, -170}, {820, 360}, ui::kWarmLight.WithAlpha(0.1f));
    ui::Picture(&root, "Logo", {0, -188}, {500, 210}, ui::kLogoSprite, true);
    ui::Label(&root, "Tagline", {0, -62}, {760, 34}, "LIVE TABLES  \xE2\x80\xA2  REAL WINS  \xE2\x80\xA2  24/7",
              ui::kTextBody, ui::kCream, true);

    // Frosted plate behind the two ways in.
    ui::Panel(&root, "ButtonPlate", {0, 96}, {520, 250}, ui::kFrostPlate);

    // Placed on the scene root, so it lives alongside the buttons that hold its raw pointer.
    auto* login = root.AddBehaviour<Login>();
    WayIn(&root, "BTN_GUEST_LOGIN", {0, 40}, ui::kGoldButton, "login/guest_icon.svg", "PLAY AS GUEST",
          [login] { login->BTN_GUEST_LOGIN(); });
    WayIn(&root, "OPEN_MOBILE_LOGIN", {0, 152}, ui::kGreenButton, "login/phone_icon.svg", "LOGIN WITH MOBILE",
          [login] { login->OPEN_MOBILE_LOGIN(); });

    ui::Label(&root, "TxtAgree", {0, 250}, {900, 28}, "By continuing you confirm you are 18+ and accept our policies.",
              ui::kTextSmall, ui::kCream.WithAlpha(0.8f));

    BuildLinks(root, login);

    // Support, top right: a pill with a round gold badge.
    Node* support = ui::PlateButton(
        &root, "BTN_SERVICE", {530, -318}, {200, 56}, {ui::kFeltBright, ui::kPill, 3, ui::kGold},
        ui::Caption("SUPPORT").Size(ui::kTextBody).At({22, -2}).Box({130, 40}), [login] { login->BTN_SERVICE(); });
    // At -68 in a 200 wide pill, the 40 wide badge ends at -48; the caption box starts at -43,
    // clear of it.
    Node* badge = ui::Panel(support, "Badge", {-68, 0}, {40, 40}, ui::kGoldDisc);
    ui::Label(badge, "Label", {0, -1}, {36, 36}, "?", ui::kTextLabel, ui::kInk, true)->Txt().shadow = ui::kClear;

    // Left empty here; Login::Start writes the version into it through this pointer.
    login->TXT_Version = ui::Label(&root, "TXT_Version", {548, 330}, {160, 30}, "", ui::kTextSmall,
                                   ui::kWhite.WithAlpha(0.65f), false, tv::HAlign::Right);
    login->TXT_Version->Txt().shadow = ui::kClear;

    // Added last so that the pop-up covers the rest of the login screen when it opens.
    BuildPopup(root, login);
}
