// The settings screen and the exit question of the lobby.
#include <string>

#include "lobby/lobby.h"
#include "lobby/lobby_ui.h"
#include "lobby/settings/settings.h"

using tv::Color;
using tv::Node;
using namespace lobbyui;

namespace {

struct Language {
    const char* field;  // the screen's field name, kept on the flag
    const char* flag;
    const char* name;  // the language's own name for itself
};

constexpr Language kLanguages[] = {
    {"IMG_ENGLISH", "lobby/flag_gb.svg", "English"},  {"IMG_NEPALI", "lobby/flag_np.svg", "नेपाली"},
    {"IMG_2", "lobby/flag_pk.svg", "اردو"},           {"IMG_3", "lobby/flag_bd.svg", "বাংলা"},
    {"IMG_MARATHI", "lobby/flag_in_mr.svg", "मराठी"}, {"IMG_5", "lobby/flag_in_te.svg", "తెలుగు"},
};

// A switch: the card's icon and label, and the toggle button with its picture.
Node* SwitchCard(Node* parent, float x, const char* icon, const char* labelName, const char* buttonName,
                 const char* imageName, const std::string& onSprite) {
    Node* card = Panel(parent, std::string(buttonName) + "_Card", {x, 0}, {340, 86}, Color{0, 0, 0, 0.32f},
                       Color{0.1f, 0, 0.16f, 0.32f}, 18, 1.5f, Color::Rgb(0x8a5ab0));
    Picture(card, "Icon", {-128, 0}, {58, 58}, icon);
    Label(card, labelName, {-28, 0}, {130, 40}, "", 26, kCream, true, tv::HAlign::Left);
    Node* button = tv::MakeNode(card, buttonName, {106, 0}, {110, 56});
    Picture(button, imageName, {0, 0}, {110, 56}, onSprite);
    return card;
}

}  // namespace

void BuildSettingsScreen(Node& root) {
    Node* screen = Dimmer(&root, "Settings");
    auto* s = screen->AddBehaviour<Settings>();
    s->Music_ON_Sprite = s->Sound_ON_Sprite = "lobby/toggle_on.svg";
    s->Music_OF_Sprite = s->Sound_OF_Sprite = "lobby/toggle_off.svg";

    Node* panel = Picture(screen, "Panel", {0, 6}, {860, 560}, "common/panel.svg");
    s->TxtHeader = Label(panel, "TxtHeader", {0, -234}, {420, 50}, "Setting", 36, kGold, true);
    Clickable(Picture(panel, "CLOSE_SETTING", {388, -238}, {62, 62}, "common/close.svg"), [s] { s->CLOSE_SETTING(); });

    // Music and sound.
    Node* sw = tv::MakeNode(panel, "Switches", {0, -148}, {760, 90});
    Node* music =
        SwitchCard(sw, -190, "lobby/music_on.svg", "Txt_Music", "Music_ON_OFF", "IMG_MUSIC", s->Music_ON_Sprite);
    Node* sound =
        SwitchCard(sw, 190, "lobby/sound_on.svg", "Txt_Sound", "Sound_ON_OFF", "IMG_SOUND", s->Sound_ON_Sprite);
    s->Txt_Music = music->Find("Txt_Music");
    s->Txt_Sound = sound->Find("Txt_Sound");
    s->IMG_MUSIC = music->Find("IMG_MUSIC");
    s->IMG_SOUND = sound->Find("IMG_SOUND");
    Clickable(music->Find("Music_ON_OFF"), [s] { s->Music_ON_OFF(); });
    Clickable(sound->Find("Sound_ON_OFF"), [s] { s->Sound_ON_OFF(); });

    // Languages: a flag and the language's own name on each button; the
    // green frame marks the stored one.
    Node* langs = tv::MakeNode(panel, "Languages", {0, -26}, {780, 120});
    // The marker lies under the buttons, whose glassy fill lets it glow
    // through the chosen one.
    Node* mark = Panel(langs, "GreenSelection", {-310, 0}, {122, 114}, Color::Rgb(0x5cf59a), Color::Rgb(0x0e8a48), 19,
                       3, Color::Rgb(0xd8ffe6));
    mark->blocksRaycasts = false;
    s->GreenSelection = mark;
    Node* buttons[6] = {};
    for (int i = 0; i < 6; ++i) {
        const Language& l = kLanguages[i];
        Node* b = Panel(langs, "LanguageButton_Action_" + std::to_string(i), {-310.f + 124.f * i, 0}, {112, 104},
                        Color{1, 1, 1, 0.13f}, Color{1, 1, 1, 0.04f}, 16);
        Picture(b, l.field, {0, -16}, {78, 52}, l.flag, true);
        Label(b, "Name", {0, 32}, {104, 30}, l.name, 20, kCream, true);
        Clickable(b, [s, i] { s->LanguageButton_Action(i); });
        buttons[i] = b;
    }
    s->IMG_ENGLISH = buttons[0];
    s->IMG_NEPALI = buttons[1];
    s->IMG_2 = buttons[2];
    s->IMG_3 = buttons[3];
    s->IMG_MARATHI = buttons[4];
    s->IMG_5 = buttons[5];

    // The operator's pages and the support channel.
    struct Link {
        const char* name;
        const char* caption;
        void (Settings::*op)();
    };
    static const Link kLinks[] = {
        {"BTN_TERMS_CONDITION", "Terms", &Settings::BTN_TERMS_CONDITION},
        {"BTN_PRIVECY_POLICY", "Privacy", &Settings::BTN_PRIVECY_POLICY},
        {"BTN_CENCEL_REFUND", "Refunds", &Settings::BTN_CENCEL_REFUND},
        {"BTN_ABOUT_US", "About us", &Settings::BTN_ABOUT_US},
        {"BTN_SERVICE", "Support", &Settings::BTN_SERVICE},
    };
    Node* links = tv::MakeNode(panel, "Links", {0, 92}, {780, 50});
    for (int i = 0; i < 5; ++i) {
        const Link& l = kLinks[i];
        Node* b = Panel(links, l.name, {-304.f + 152.f * i, 0}, {140, 46}, Color::Rgb(0x5a1a78), Color::Rgb(0x2a0a3c),
                        23, 2, kGoldDeep);
        Label(b, "Label", {0, -1}, {124, 30}, l.caption, 19, kCream, true);
        auto op = l.op;
        Clickable(b, [s, op] { (s->*op)(); });
    }

    Node* logout = SpriteButton(
        panel, "Btn_LOG_OUT", {0, 190}, {260, 76}, "common/button_red.svg", "Logout", 30, [s] { s->Btn_LOG_OUT(); },
        "Txt_LogOut_BTN");
    s->Txt_LogOut_BTN = logout->Find("Txt_LogOut_BTN");

    screen->Hide();
}

void BuildExitPopup(Node& root) {
    Node* pop = Dimmer(&root, "Exit");
    auto* e = pop->AddBehaviour<Exit>();
    Node* panel = Picture(pop, "Panel", {0, 0}, {600, 340}, "common/panel.svg");
    Label(panel, "TxtHeader", {0, -112}, {480, 46}, "EXIT", 36, kGold, true);
    Node* msg = Label(panel, "Txt_Msg", {0, -24}, {500, 80}, "Do you want to close Tavorin Casino?", 26, kCream);
    msg->Txt().wrap = true;
    SpriteButton(panel, "BTN_YES", {-130, 92}, {210, 70}, "common/button_red.svg", "YES", 28, [e] { e->BTN_YES(); });
    SpriteButton(panel, "Close_Popup", {130, 92}, {210, 70}, "common/button_green.svg", "NO", 28,
                 [e] { e->Close_Popup(); });
    pop->Hide();
}
