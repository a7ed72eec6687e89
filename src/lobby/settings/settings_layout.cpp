// The settings screen and the exit question of the lobby.
#include <string>

#include "lobby/lobby.h"
#include "lobby/settings/settings.h"
#include "ui/kit.h"

using tv::Node;

namespace {

// One language button: its place in kLanguages is the language's index.
struct Language {
    const char* field;  // the screen's field name, kept on the flag
    const char* flag;
    const char* name;  // the language's own name for itself
};

// The order is fixed by the stored preference: entry 4 is Marathi, becomes tab 4 and buttons[4],
// and is case 4 in Settings::LanguageButton. Moving an entry would give players who have already
// chosen a different language.
constexpr Language kLanguages[] = {
    {"IMG_ENGLISH", "lobby/flag_gb.svg", "English"},  {"IMG_NEPALI", "lobby/flag_np.svg", "नेपाली"},
    {"IMG_2", "lobby/flag_pk.svg", "اردو"},           {"IMG_3", "lobby/flag_bd.svg", "বাংলা"},
    {"IMG_MARATHI", "lobby/flag_in_mr.svg", "मराठी"}, {"IMG_5", "lobby/flag_in_te.svg", "తెలుగు"},
};

// A switch: the card's icon and label, and the toggle button with its picture.
Node* SwitchCard(Node* parent, float x, const char* icon, const char* labelName, const char* buttonName,
                 const char* imageName, const std::string& onSprite) {
    // The caller gets the card back and finds the label, button and picture in it by the names it
    // passed in. The card is named after the button, as in Music_ON_OFF_Card.
    Node* card = ui::Panel(parent, std::string(buttonName) + "_Card", {x, 0}, {340, 86}, ui::kCard);
    ui::Picture(card, "Icon", {-128, 0}, {58, 58}, icon);
    // Created without text, since the wording depends on the language, which is applied later
    // through SelectLanguage.
    ui::Label(card, labelName, {-28, 0}, {130, 40}, "", ui::kTextLabel, ui::kCream, true, tv::HAlign::Left);
    Node* button = tv::MakeNode(card, buttonName, {106, 0}, {110, 56});
    // The picture is a child of the button, so the sprite can change while the button with its
    // click handler stays. The "on" sprite is only the first look; Settings::Start applies the
    // switches.
    ui::Picture(button, imageName, {0, 0}, {110, 56}, onSprite);
    return card;
}

}  // namespace

void BuildSettingsScreen(Node& root) {
    ui::Popup pop = ui::BuildPopup(&root, "Settings", ui::PopupSpec({860, 560}).At({0, 6}).WithClose("CLOSE_SETTING"));
    auto* s = pop.root->AddBehaviour<Settings>();
    ui::OnClick(pop.close, [s] { s->CLOSE_SETTING(); });
    // Both switches share one pair of pictures. They are set before the cards are built because
    // SwitchCard is handed the "on" names below.
    s->Music_ON_Sprite = s->Sound_ON_Sprite = ui::kToggleOn;
    s->Music_OF_Sprite = s->Sound_OF_Sprite = ui::kToggleOff;
    Node* panel = pop.panel;
    s->TxtHeader = ui::Title(panel, {0, -234}, {420, 50}, "Setting");

    // Music and sound.
    Node* sw = tv::MakeNode(panel, "Switches", {0, -148}, {760, 90});
    Node* music =
        SwitchCard(sw, -190, "lobby/music_on.svg", "Txt_Music", "Music_ON_OFF", "IMG_MUSIC", s->Music_ON_Sprite);
    Node* sound =
        SwitchCard(sw, 190, "lobby/sound_on.svg", "Txt_Sound", "Sound_ON_OFF", "IMG_SOUND", s->Sound_ON_Sprite);
    // These names must match the ones given to SwitchCard above. Each search stays within its own
    // card.
    s->Txt_Music = music->Find("Txt_Music");
    s->Txt_Sound = sound->Find("Txt_Sound");
    s->IMG_MUSIC = music->Find("IMG_MUSIC");
    s->IMG_SOUND = sound->Find("IMG_SOUND");
    ui::OnClick(music->Find("Music_ON_OFF"), [s] { s->Music_ON_OFF(); });
    ui::OnClick(sound->Find("Sound_ON_OFF"), [s] { s->Sound_ON_OFF(); });

    // Languages: a flag and the language's own name on each button; the
    // green frame marks the stored one.
    Node* langs = tv::MakeNode(panel, "Languages", {0, -26}, {780, 120});
    auto* tabs = langs->AddBehaviour<ui::TabBar>();
    tabs->look.restyle = false;  // the marker shows the choice
    // The bar reports the tab's index, which is used directly as the language's index.
    tabs->onSelect = [s](int i) { s->LanguageButton_Action(i); };
    s->Languages = tabs;
    // The marker lies under the buttons, whose glassy fill lets it glow
    // through the chosen one.
    Node* mark = ui::Panel(langs, "GreenSelection", {-310, 0}, {122, 114}, ui::kSelection);
    mark->blocksRaycasts = false;
    // One node under two owners' fields: the tab bar uses it as its marker, and the screen keeps
    // it as GreenSelection.
    s->GreenSelection = tabs->marker = mark;
    Node* buttons[6] = {};
    // Six must stay equal to the entries in kLanguages, the size of buttons and the cases in
    // LanguageButton.
    for (int i = 0; i < 6; ++i) {
        const Language& l = kLanguages[i];
        // The centres run from -310 for i = 0 to -310 + 124 * 5 = 310, so the row is centred.
        // Buttons 112 wide leave gaps of 12, and the marker of 122 by 114 stands out 5 on every
        // side.
        Node* b = ui::Panel(langs, "LanguageButton_Action_" + std::to_string(i), {-310.f + 124.f * i, 0}, {112, 104},
                            ui::kGlassButton);
        // The field's name goes on the flag picture, while the field itself points to the button
        // around it: the node named IMG_NEPALI is a child of the node s->IMG_NEPALI points to.
        ui::Picture(b, l.field, {0, -16}, {78, 52}, l.flag, true);
        ui::Label(b, "Name", {0, 32}, {104, 30}, l.name, ui::kTextCaption, ui::kCream, true);
        // Adopted in the order of i, so that tab i stands for language i.
        tabs->Adopt(b);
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
        // A pointer to the member function, so one loop can wire every link to its own method.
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
    // The count must follow kLinks. The centres run from -304 to -304 + 152 * 4 = 304, and plates
    // 140 wide leave gaps of 12.
    for (int i = 0; i < 5; ++i) {
        const Link& l = kLinks[i];
        auto op = l.op;
        ui::PlateButton(links, l.name, {-304.f + 152.f * i, 0}, {140, 46}, ui::kPillButton,
                        ui::Caption(l.caption).Size(ui::kTextSmall).At({0, -1}).Box({124, 30}),
                        [s, op] { (s->*op)(); });
    }

    Node* logout = ui::SpriteButton(panel, "Btn_LOG_OUT", {0, 190}, {260, 76}, ui::kRedButton,
                                    ui::Caption("Logout").Size(ui::kTextHeading).Name("Txt_LogOut_BTN"),
                                    [s] { s->Btn_LOG_OUT(); });
    // Found by the name given to the caption just above, so the two strings must agree.
    s->Txt_LogOut_BTN = ui::CaptionOf(logout, "Txt_LogOut_BTN");
}

// Builds the exit question without a close button, unlike the settings screen. NO closes it, and
// so does the back key through Exit::OnBack.
void BuildExitPopup(Node& root) {
    ui::Popup pop = ui::BuildPopup(&root, "Exit", ui::PopupSpec({600, 340}));
    auto* e = pop.root->AddBehaviour<Exit>();
    ui::Title(pop.panel, {0, -112}, {480, 46}, "EXIT");
    ui::Message(pop.panel, "Txt_Msg", {0, -24}, {500, 80}, "Do you want to close Tavorin Casino?");
    ui::SpriteButton(pop.panel, "BTN_YES", {-130, 92}, {210, 70}, ui::kRedButton, {"YES"}, [e] { e->BTN_YES(); });
    ui::SpriteButton(pop.panel, "Close_Popup", {130, 92}, {210, 70}, ui::kGreenButton, {"NO"},
                     [e] { e->Close_Popup(); });
}
