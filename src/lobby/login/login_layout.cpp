// The login scene: logo, the two ways in (guest and mobile number), the
// operator's links, and the mobile-login pop-up "Login_Popup".
#include <iterator>
#include <string>

#include "platform/scene/node.h"
#include "lobby/login/login.h"
#include "lobby/login/phone_otp_firebase.h"
#include "lobby/lobby.h"

using tv::Color;
using tv::Node;
using tv::Vec2;

namespace {

const Color kGold = Color::Rgb(0xf2c14e);
const Color kGoldLight = Color::Rgb(0xffe39a);
const Color kCream = Color::Rgb(0xf6ecd2);
const Color kDarkBrown = Color::Rgb(0x3a1d00);
const Color kShadow{0, 0, 0, 0.65f};

Node* Label(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text, float px, Color color,
            bool bold = false, tv::HAlign align = tv::HAlign::Center) {
    Node* n = tv::MakeNode(parent, name, pos, size);
    auto& t = n->Txt();
    t.text = text;
    t.size = px;
    t.color = color;
    t.bold = bold;
    t.align = align;
    return n;
}

// A picture button with an icon on the left and a caption.
Node* BigButton(Node* parent, const std::string& name, Vec2 pos, const std::string& sprite, const std::string& icon,
                const std::string& caption, Color captionColor, Color captionShadow) {
    Node* b = tv::MakeNode(parent, name, pos, {440, 92});
    b->Img().sprite = sprite;
    b->Btn();
    Node* ic = tv::MakeNode(b, "Icon", {-158, -2}, {58, 58});
    ic->Img().sprite = icon;
    ic->Img().preserveAspect = true;
    Node* cap = Label(b, "Label", {30, -3}, {300, 50}, caption, 30, captionColor, true);
    cap->Txt().shadow = captionShadow;
    return b;
}

// A dark rounded field with a gold edge; the input sits inside it.
Node* FieldBox(Node* parent, const std::string& name, Vec2 pos, Vec2 size) {
    Node* box = tv::MakeNode(parent, name, pos, size);
    auto& im = box->Img();
    im.shape = tv::Shape::RoundRect;
    im.cornerRadius = 16;
    im.gradient = true;
    im.color = Color::Rgb(0x041a10, 0.92f);
    im.color2 = Color::Rgb(0x0a2c1c, 0.92f);
    im.outlineWidth = 2;
    im.outlineColor = Color::Rgb(0xf2c14e, 0.7f);
    return box;
}

Node* Input(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& placeholder, int limit,
            tv::ContentType type) {
    Node* n = tv::MakeNode(parent, name, pos, size);
    auto& in = n->Input();
    in.placeholder = placeholder;
    in.characterLimit = limit;
    in.contentType = type;
    in.textSize = 28;
    in.textColor = kCream;
    in.placeholderColor = Color{0.96f, 0.92f, 0.82f, 0.42f};
    return n;
}

Node* TextLink(Node* parent, const std::string& name, Vec2 pos, float width, const std::string& text) {
    Node* b = tv::MakeNode(parent, name, pos, {width, 40});
    b->Btn().pressScale = 0.97f;
    Node* l = Label(b, "Label", {0, 0}, {width, 36}, text, 19, kCream);
    l->Txt().shadow = kShadow;
    return b;
}

void BuildPopup(Node& root, Login* login) {
    // Dims and blocks the screen behind the pop-up.
    Node* popup = tv::MakeNode(&root, "Login_Popup", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight});
    popup->Img().shape = tv::Shape::Rect;
    popup->Img().color = Color{0, 0, 0, 0.62f};
    popup->Img().raycastTarget = true;

    Node* panel = tv::MakeNode(popup, "Panel", {0, 8}, {660, 530});
    {
        auto& im = panel->Img();
        im.shape = tv::Shape::RoundRect;
        im.cornerRadius = 30;
        im.gradient = true;
        im.color = Color::Rgb(0x136b42);
        im.color2 = Color::Rgb(0x073821);
        im.outlineWidth = 5;
        im.outlineColor = kGold;
        im.raycastTarget = true;
    }
    // Gold header band with the title.
    Node* band = tv::MakeNode(panel, "Header", {0, -226}, {520, 62});
    {
        auto& im = band->Img();
        im.shape = tv::Shape::RoundRect;
        im.cornerRadius = 31;
        im.gradient = true;
        im.color = kGoldLight;
        im.color2 = Color::Rgb(0xc88a1e);
        im.outlineWidth = 2;
        im.outlineColor = Color::Rgb(0x8a5a0c);
    }
    Node* title = Label(band, "Title", {0, -2}, {480, 44}, "MOBILE LOGIN", 30, kDarkBrown, true);
    title->Txt().shadow = Color{1, 1, 1, 0.35f};

    Node* close = tv::MakeNode(panel, "CLOSE_MOBILE_LOGIN", {300, -232}, {58, 58});
    {
        auto& im = close->Img();
        im.shape = tv::Shape::Circle;
        im.gradient = true;
        im.color = Color::Rgb(0xe0523f);
        im.color2 = Color::Rgb(0x8e1c14);
        im.outlineWidth = 3;
        im.outlineColor = kGoldLight;
    }
    close->Btn().onClick = [login] { login->CLOSE_MOBILE_LOGIN(); };
    Label(close, "Label", {0, -1}, {40, 40}, "X", 28, Color::Rgb(0xffffff), true);

    // Mobile number: flag, "+91", ten digits, and the code request.
    Label(panel, "Caption_Mobile", {-150, -170}, {280, 28}, "Mobile Number", 20, kGoldLight, true, tv::HAlign::Left);
    Node* mobileBox = FieldBox(panel, "MobileBox", {-80, -126}, {420, 64});
    Node* flag = tv::MakeNode(mobileBox, "Flag", {-176, 0}, {42, 28});
    flag->Img().sprite = "login/flag_in.svg";
    flag->Img().preserveAspect = true;
    Label(mobileBox, "TxtCountryCode", {-124, -1}, {56, 40}, "+91", 27, kCream, true);
    Node* divider = tv::MakeNode(mobileBox, "Divider", {-92, 0}, {2, 38});
    divider->Img().shape = tv::Shape::Rect;
    divider->Img().color = Color::Rgb(0xf2c14e, 0.55f);
    Node* mobile =
        Input(mobileBox, "Input_Mobile", {40, 0}, {250, 56}, "10-digit number", 10, tv::ContentType::IntegerNumber);

    Node* getOtp = tv::MakeNode(panel, "BTN_GET_OTP", {215, -126}, {160, 66});
    getOtp->Img().sprite = "common/button_green.svg";
    getOtp->Btn();
    Label(getOtp, "Label", {0, -2}, {140, 40}, "GET OTP", 25, Color::Rgb(0xffffff), true)->Txt().shadow = kShadow;

    Label(panel, "Caption_OTP", {-150, -70}, {280, 28}, "One-Time Password", 20, kGoldLight, true, tv::HAlign::Left);
    Node* otpBox = FieldBox(panel, "OtpBox", {0, -26}, {580, 64});
    Node* otp =
        Input(otpBox, "Input_OTP", {0, 0}, {540, 56}, "Enter the code from the SMS", 6, tv::ContentType::IntegerNumber);

    Label(panel, "Caption_Referral", {-150, 30}, {280, 28}, "Referral Code", 20, kGoldLight, true, tv::HAlign::Left);
    Node* refBox = FieldBox(panel, "ReferralBox", {0, 74}, {580, 64});
    Node* ref = Input(refBox, "ReferalCode", {0, 0}, {540, 56}, "Optional", 20, tv::ContentType::Alphanumeric);

    Node* status = Label(panel, "msgText", {0, 136}, {580, 34}, "", 22, Color::Rgb(0xffe08a), true);
    status->Txt().shadow = kShadow;

    Node* verify = tv::MakeNode(panel, "BTN_VERIFY_OTP", {0, 204}, {360, 78});
    verify->Img().sprite = "common/button_gold.svg";
    verify->Btn();
    Label(verify, "Label", {0, -3}, {320, 46}, "VERIFY & LOGIN", 29, kDarkBrown, true)->Txt().shadow =
        Color{1, 1, 1, 0.3f};

    auto* otpCtl = popup->AddBehaviour<PhoneOTP_Firebase>();
    otpCtl->Input_Mobile = mobile;
    otpCtl->Input_OTP = otp;
    otpCtl->msgText = status;
    otpCtl->ReferalCode = ref;
    getOtp->Btn().onClick = [otpCtl] { otpCtl->BTN_GET_OTP(); };
    verify->Btn().onClick = [otpCtl] { otpCtl->BTN_VERIFY_OTP(); };

    popup->Hide();
}

}  // namespace

void BuildLoginScene(Node& root) {
    Node* bg = tv::MakeNode(&root, "Background", {0, 0}, {tv::kDesignWidth, tv::kDesignHeight});
    bg->Img().sprite = "login/background.svg";

    // Warm light behind the logo.
    Node* glow = tv::MakeNode(&root, "Glow", {0, -170}, {820, 360});
    glow->Img().shape = tv::Shape::Circle;
    glow->Img().color = Color::Rgb(0xffc94a, 0.1f);

    Node* logo = tv::MakeNode(&root, "Logo", {0, -188}, {500, 210});
    logo->Img().sprite = "common/logo.svg";
    logo->Img().preserveAspect = true;

    Node* tagline = Label(&root, "Tagline", {0, -62}, {760, 34},
                          "LIVE TABLES  \xE2\x80\xA2  REAL WINS  \xE2\x80\xA2  24/7", 22, kCream, true);
    tagline->Txt().shadow = kShadow;

    // Frosted plate behind the two ways in.
    Node* plate = tv::MakeNode(&root, "ButtonPlate", {0, 96}, {520, 250});
    {
        auto& im = plate->Img();
        im.shape = tv::Shape::RoundRect;
        im.cornerRadius = 26;
        im.gradient = true;
        im.color = Color{0, 0, 0, 0.38f};
        im.color2 = Color{0, 0, 0, 0.55f};
        im.outlineWidth = 2;
        im.outlineColor = Color::Rgb(0xf2c14e, 0.45f);
    }

    auto* login = root.AddBehaviour<Login>();

    Node* guest = BigButton(&root, "BTN_GUEST_LOGIN", {0, 40}, "common/button_gold.svg", "login/guest_icon.svg",
                            "PLAY AS GUEST", kDarkBrown, Color{1, 1, 1, 0.3f});
    guest->Btn().onClick = [login] { login->BTN_GUEST_LOGIN(); };
    Node* mobile = BigButton(&root, "OPEN_MOBILE_LOGIN", {0, 152}, "common/button_green.svg", "login/phone_icon.svg",
                             "LOGIN WITH MOBILE", Color::Rgb(0xffffff), kShadow);
    mobile->Btn().onClick = [login] { login->OPEN_MOBILE_LOGIN(); };

    Label(&root, "TxtAgree", {0, 250}, {900, 28}, "By continuing you confirm you are 18+ and accept our policies.", 18,
          Color{0.96f, 0.92f, 0.82f, 0.8f})
        ->Txt()
        .shadow = kShadow;

    // The operator's information pages along the bottom edge.
    struct LinkDef {
        const char* name;
        const char* text;
        float width;
        void (Login::*op)();
    };
    const LinkDef links[] = {
        {"BTN_TERMS_CONDITION", "Terms & Conditions", 210, &Login::BTN_TERMS_CONDITION},
        {"BTN_PRIVECY_POLICY", "Privacy Policy", 170, &Login::BTN_PRIVECY_POLICY},
        {"BTN_CENCEL_REFUND", "Cancellation & Refund", 240, &Login::BTN_CENCEL_REFUND},
        {"BTN_ABOUT_US", "About Us", 130, &Login::BTN_ABOUT_US},
    };
    Node* bar = tv::MakeNode(&root, "Links", {0, 318}, {900, 48});
    {
        auto& im = bar->Img();
        im.shape = tv::Shape::RoundRect;
        im.cornerRadius = 24;
        im.color = Color{0, 0, 0, 0.45f};
    }
    float total = 0;
    for (auto& l : links) total += l.width;
    float x = -total / 2;
    for (size_t i = 0; i < std::size(links); ++i) {
        const auto& l = links[i];
        Node* b = TextLink(bar, l.name, {x + l.width / 2, 0}, l.width, l.text);
        auto op = l.op;
        b->Btn().onClick = [login, op] { (login->*op)(); };
        if (i + 1 < std::size(links)) {
            Node* sep = tv::MakeNode(bar, "Separator_" + std::to_string(i), {x + l.width, 0}, {2, 22});
            sep->Img().shape = tv::Shape::Rect;
            sep->Img().color = Color::Rgb(0xf2c14e, 0.6f);
        }
        x += l.width;
    }

    // Support, top right: a gold-edged pill with a round badge.
    Node* support = tv::MakeNode(&root, "BTN_SERVICE", {530, -318}, {200, 56});
    {
        auto& im = support->Img();
        im.shape = tv::Shape::RoundRect;
        im.cornerRadius = 28;
        im.gradient = true;
        im.color = Color::Rgb(0x1d7a4d);
        im.color2 = Color::Rgb(0x0b3f26);
        im.outlineWidth = 3;
        im.outlineColor = kGold;
    }
    support->Btn().onClick = [login] { login->BTN_SERVICE(); };
    Node* badge = tv::MakeNode(support, "Badge", {-68, 0}, {40, 40});
    badge->Img().shape = tv::Shape::Circle;
    badge->Img().gradient = true;
    badge->Img().color = kGoldLight;
    badge->Img().color2 = Color::Rgb(0xc88a1e);
    Label(badge, "Label", {0, -1}, {36, 36}, "?", 26, kDarkBrown, true);
    Label(support, "Label", {22, -2}, {130, 40}, "SUPPORT", 23, kCream, true)->Txt().shadow = kShadow;

    Node* version =
        Label(&root, "TXT_Version", {548, 330}, {160, 30}, "", 18, Color{1, 1, 1, 0.65f}, false, tv::HAlign::Right);
    login->TXT_Version = version;

    BuildPopup(root, login);
}
