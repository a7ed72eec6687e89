// The lucky spinner: the wheel screen (the three wheel buttons on the left,
// the wheel with its pointer and SPIN hub in the middle, the points and the
// records and rules buttons on the right), its win and rules pop-ups, and the
// records screen with its live feed.
#include <cmath>
#include <string>

#include "lobby/lobby_screen.h"
#include "lobby/spinner/spinner_hendler.h"
#include "lobby/spinner/spinner_module.h"
#include "lobby/spinner/spinner_records.h"
#include "ui/kit.h"

using tv::Node;

namespace {

// Side of the square that each wheel face fills. The pointer's height on the stage is worked out
// from it too, so a new size moves the pointer along with the rim.
constexpr float kWheelSize = 440;
// Distance from the wheel's centre to the middle of a prize label. It has to stay well under half
// of kWheelSize (220), or the labels run over the rim.
constexpr float kLabelRadius = 150;

// One wheel button: type picks the picture file, title gives both the caption and the node names,
// and cost is display text that no code here computes with.
struct Kind {
    const char* type;
    const char* title;
    const char* cost;
};
// The order matters: BuildSpinner ties the click handlers to the buttons by index, so swapping two
// rows would put one wheel's caption on the button that opens another.
constexpr Kind kKinds[] = {
    {"silver", "Silver", "100 points"}, {"gold", "Gold", "500 points"}, {"diamond", "Diamond", "2000 points"}};

// A wheel face: its picture and the twelve prize labels, label i written
// along its segment, 30 x i degrees clockwise from the top.
Node* WheelFace(Node* spinRect, const char* type, std::array<Node*, 12>& labels) {
    std::string field = type;
    // Upper-cases the first letter by ASCII arithmetic, so type must start with a lower-case
    // letter: 's' (115) - 97 + 65 gives 83, 'S'.
    field[0] = static_cast<char>(field[0] - 'a' + 'A');  // "Silver_Spinner_OBJ"
    Node* face = ui::Picture(spinRect, field + "_Spinner_OBJ", {0, 0}, {kWheelSize, kWheelSize},
                             std::string("engage/wheel_") + type + ".svg");
    // These two wheels get dark letters on their odd segments; the diamond wheel keeps white on
    // all twelve.
    const bool darkText = std::string(type) == "gold" || std::string(type) == "silver";
    for (int i = 0; i < 12; ++i) {
        // The angle in radians, measured from the top. Sine gives x and minus cosine gives y,
        // since y grows downwards: label 0 lands at (0, -150), label 1 near (75, -130) and label 3
        // at (150, 0), the right-hand side.
        const float a = static_cast<float>(i) * 30.f * 3.14159265f / 180.f;
        Node* label =
            ui::Label(face, "Slot_" + std::to_string(i), {kLabelRadius * std::sin(a), -kLabelRadius * std::cos(a)},
                      {108, 40}, "", ui::kTextLabel, ui::kWhite, true);
        // The label turns by the same angle as its place on the circle, with the sign reversed:
        // label 3 gets -90.
        label->rotation = -30.f * static_cast<float>(i);
        // The light segments (odd ones) take dark letters.
        if (i % 2 == 1 && darkText) {
            label->Txt().color = ui::kInk;
            label->Txt().shadow = ui::kGlint;
        }
        // The labels are created empty and handed back through the caller's array, which gives
        // Spinner_Hendler a way to reach each prize text by its segment number.
        labels[static_cast<size_t>(i)] = label;
    }
    // The three faces lie on top of each other at the same spot, so each starts hidden and the
    // caller shows the one it wants.
    face->Hide();
    return face;
}

// Builds the pop-up under the root, beside the wheel screen and not inside its panel. Its OK
// button keeps the pointer s, so the Spinner_Hendler must live as long as the button does.
void BuildWinPopup(Node& root, Spinner_Hendler* s) {
    ui::Popup pop = ui::BuildPopup(&root, "Spinner_Win_POP", ui::PopupSpec({560, 400}));
    ui::Picture(pop.panel, "Gift", {0, -100}, {150, 150}, "engage/gift.svg");
    ui::Title(pop.panel, {0, -10}, {460, 48}, "CONGRATULATIONS!", ui::kTextTitle, "TxtWinHeader");
    ui::Label(pop.panel, "TxtYouWon", {0, 26}, {400, 28}, "You won", ui::kTextBody, ui::kCream);
    Node* plate = ui::Panel(pop.panel, "PrizePlate", {0, 76}, {300, 64}, ui::kAmountPlate);
    ui::Picture(plate, "Coin", {-112, 0}, {50, 50}, "common/coin.svg");
    // The prize text starts empty and is the one node of this pop-up that the Spinner_Hendler is
    // given.
    s->Txt_Win_Claim = ui::Label(plate, "Txt_Win_Claim", {20, 0}, {210, 56}, "", ui::kTextTitle, ui::kGold, true);
    ui::SpriteButton(pop.panel, "CLOSE_SPIN_WIN_POP", {0, 152}, {200, 64}, ui::kGoldButton,
                     ui::Caption("OK").Name("Txt_OK_BTN"), [s] {
                         lobby::Click();
                         s->CLOSE_SPIN_WIN_POP();
                     });
}

// The prices in this text repeat the cost strings of kKinds and nothing links the two, so a
// changed price has to be edited in both places.
void BuildRules(Node& root, Spinner_Hendler* s) {
    ui::Popup pop = ui::BuildPopup(
        &root, "SpinnerRules", ui::PopupSpec({680, 460}).WithClose("Close_Spin_RULE", [s] { s->Close_Spin_RULE(); }));
    ui::Title(pop.panel, {0, -180}, {480, 50}, "HOW TO SPIN", ui::kTextTitle, "TxtRulesHeader");
    ui::Message(pop.panel, "Txt_Rules", {0, 10}, {580, 300},
                "Choose a wheel and press SPIN. A spin of the Silver wheel costs 100 spinner points, Gold 500 and "
                "Diamond 2000. The wheel stops on your prize, which goes straight to your bonus chips.\n\n"
                "You start with 500 points and earn one point for every rupee you deposit. The biggest prizes "
                "appear in the records for every player to see.",
                ui::kTextBody);
}

// Builds the node tree and stores the parts that change later in the Spinner_Hendler's fields. The
// behaviour is added before anything else because the click handlers and both pop-up builders
// below take its pointer.
void BuildSpinner(Node& root) {
    ui::Popup pop = ui::BuildPopup(&root, "Spinner_Hendler",
                                   ui::PopupSpec({1140, 650}).At({0, 8}).Drawn({ui::kVelvet, 30, 5, ui::kGold}));
    auto* s = pop.root->AddBehaviour<Spinner_Hendler>();
    Node* panel = pop.panel;
    ui::CloseButton(panel, "CLOSE_SPINNER", {530, -285}, [s] { s->CLOSE_SPINNER(); });
    ui::TitleBand(panel, "TitleBand", {0, -300}, {420, 58}, "LUCKY SPIN", ui::kTextHeading, "TxtHeader");

    // The wheel, its glow behind it, the pointer above and the hub in front.
    Node* stage = tv::MakeNode(panel, "Stage", {0, 24}, {560, 560});
    // Same order as kKinds: silver, gold, diamond. Entry 0 is the background the screen starts
    // with, to go with the silver face shown below.
    s->Spin_BG_Sprite_List = {"engage/spin_bg_silver.svg", "engage/spin_bg_gold.svg", "engage/spin_bg_diamond.svg"};
    s->SpinBG = ui::Picture(stage, "SpinBG", {0, 0}, {560, 560}, s->Spin_BG_Sprite_List[0]);
    // The glow is decoration, so it is kept from catching presses; the wheel and the pointer are
    // treated the same way, which leaves the hub as the part of the stage that takes them.
    s->SpinBG->blocksRaycasts = false;
    // The three faces are children of this node while the pointer and hub are its siblings.
    // Turning it therefore carries the faces and their labels round, and the pointer and hub stay
    // still.
    Node* spin = tv::MakeNode(stage, "Spin_Rect", {0, 0}, {kWheelSize, kWheelSize});
    s->Spin_Rect = spin;
    s->Silver_Spinner_OBJ = WheelFace(spin, "silver", s->Silver_Spin_Text_List);
    s->Gold_Spinner_OBJ = WheelFace(spin, "gold", s->Gold_Spin_Text_List);
    s->Diamond_Spinner_OBJ = WheelFace(spin, "diamond", s->Diamond_Spin_Text_List);
    // WheelFace left all three hidden. Silver is the starting wheel, so this has to agree with the
    // background chosen above and with the button drawn as picked in the loop below.
    s->Silver_Spinner_OBJ->Show();
    spin->blocksRaycasts = false;
    // The centre lies at -220 + 8 = -212. With a height of 80 the pointer reaches from -252 to
    // -172, so it straddles the wheel's top edge at -220.
    ui::Picture(stage, "Pointer", {0, -kWheelSize / 2 + 8}, {64, 80}, "engage/wheel_pointer.svg")->blocksRaycasts =
        false;
    // Added after the wheel and the pointer so that it lies in front of them. It keeps its
    // raycasts, as it is the button that starts a spin.
    Node* hub = ui::Picture(stage, "BTN_CENTER_SPIN", {0, 0}, {128, 128}, "engage/wheel_hub.svg");
    ui::Label(hub, "Txt_Spin_BTN", {0, 0}, {90, 40}, "SPIN", ui::kTextHeading, ui::kWhite, true);
    ui::OnClick(hub, [s] { s->BTN_CENTER_SPIN(); });

    // The wheel buttons.
    s->Blue_Box_SP = "engage/kind_on.svg";
    s->Pink_Box_SP = "engage/kind_off.svg";
    Node* kinds = tv::MakeNode(panel, "Kinds", {-420, 20}, {230, 330});
    Node* buttons[3] = {};
    for (int k = 0; k < 3; ++k) {
        const Kind& kind = kKinds[k];
        // The buttons stand at y = -110, 0 and 110; at 92 high that leaves a gap of 18 between
        // them. The first one is drawn as picked.
        Node* b = ui::Picture(kinds, std::string("OPEN_") + kind.title + "_SP", {0, -110.f + 110.f * k}, {220, 92},
                              k == 0 ? s->Blue_Box_SP : s->Pink_Box_SP);
        // The icon and the two texts let presses through, so that a press anywhere on the button
        // reaches the button itself.
        ui::Picture(b, "Wheel", {-68, 0}, {62, 62}, std::string("engage/wheel_") + kind.type + ".svg")->blocksRaycasts =
            false;
        ui::Label(b, std::string("Txt_") + kind.title, {36, -12}, {126, 34}, kind.title, ui::kTextLabel, ui::kWhite,
                  true, tv::HAlign::Left)
            ->blocksRaycasts = false;
        ui::Label(b, std::string("Txt_Cost_") + kind.title, {36, 18}, {126, 24}, kind.cost, ui::kTextSmall,
                  ui::kGoldPale, false, tv::HAlign::Left)
            ->blocksRaycasts = false;
        buttons[k] = b;
    }
    // Each wheel has its own method, so the handlers are bound here by index and not in the loop.
    ui::OnClick(buttons[0], [s] { s->OPEN_Silver_SP(); });
    ui::OnClick(buttons[1], [s] { s->OPEN_Gold_SP(); });
    ui::OnClick(buttons[2], [s] { s->OPEN_Diamond_SP(); });
    s->SilverLeftButtonBG = buttons[0];
    s->GoldLeftButtonBG = buttons[1];
    s->DiamondLeftButtonBG = buttons[2];

    // Points, records and rules.
    Node* side = tv::MakeNode(panel, "Side", {420, 20}, {240, 330});
    ui::Label(side, "Txt_Points_L", {0, -128}, {230, 28}, "Spinner points", ui::kTextBody, ui::kLilacText, true);
    Node* points = ui::Panel(side, "PointsPlate", {0, -86}, {220, 58}, ui::kAmountPlate);
    ui::Picture(points, "Star", {-80, 0}, {40, 40}, "lobby/bonus.svg");
    // Shows 0 until the Spinner_Hendler writes the player's points into it.
    s->TxtAvailablePoints =
        ui::Label(points, "TxtAvailablePoints", {16, 0}, {150, 44}, "0", ui::kTextLabel, ui::kGold, true);
    ui::PlateButton(side, "OPEN_BIG_RECORD", {0, 10}, {220, 64}, ui::kPillButton,
                    ui::Caption("Records").Name("Txt_Records_BTN").Size(ui::kTextLabel), [] {
                        // The records screen is looked up at the moment of the press, so the two
                        // screens may be built in either order. While no records screen exists,
                        // the press does nothing.
                        if (Spinner_Records::Inst) Spinner_Records::Inst->OPEN_BIG_RECORD();
                    });
    ui::PlateButton(side, "Open_Spin_RULE", {0, 90}, {220, 64}, ui::kPillButton,
                    ui::Caption("Rules").Name("Txt_Rules_BTN").Size(ui::kTextLabel), [s] { s->Open_Spin_RULE(); });

    BuildWinPopup(root, s);
    BuildRules(root, s);
}

// A records row: time, player, wheel and prize.
Node* RecordRow(Node* content, const Json& record) {
    // Row factory of the records list. The four text nodes must be set before SET_DATA, which
    // writes into them. Their x offsets match the column heads in BuildRecords, and the height of
    // 54 matches the list's rowHeight.
    Node* row = ui::Panel(content, "PFB_BIG_RECORD", {0, 0}, {600, 54}, ui::kCard);
    auto* r = row->AddBehaviour<PFB_SPIN_BIG_WIN>();
    r->Txt_Time = ui::Label(row, "Txt_Time", {-200, 0}, {190, 30}, "", ui::kTextSmall, ui::kLilacText);
    r->TxtName = ui::Label(row, "TxtName", {-20, 0}, {170, 30}, "", ui::kTextBody, ui::kWhite, true);
    r->TxtType = ui::Label(row, "TxtType", {130, 0}, {110, 30}, "", ui::kTextBody, ui::kCream);
    r->TxtPrice = ui::Label(row, "TxtPrice", {240, 0}, {100, 30}, "", ui::kTextLabel, ui::kGold, true);
    r->SET_DATA(record);
    return row;
}

// Row factory of the live list, with the same order: nodes first, then SET_DATA. Its height of 64
// matches that list's rowHeight.
Node* LiveRow(Node* content, const Json& win) {
    Node* row = ui::Panel(content, "PFB_LIVE_SPIN_RECORD_", {0, 0}, {300, 64}, {ui::kSmoke, 14, 1, ui::kLilac});
    auto* r = row->AddBehaviour<PFB_LIVE_SPIN_RECORD>();
    r->Txt_Message =
        ui::Label(row, "Txt_Message", {-36, 0}, {210, 52}, "", ui::kTextFine, ui::kCream, false, tv::HAlign::Left);
    // The message may take more than one line, so it wraps inside its 210 by 52 box to the left of
    // the amount.
    r->Txt_Message->Txt().wrap = true;
    r->TxtAmount = ui::Label(row, "TxtAmount", {104, 0}, {80, 30}, "", ui::kTextBody, ui::kGold, true);
    r->SET_DATA(win);
    return row;
}

// Builds both halves of the records screen and hands the lists, the tabs and the empty notes to
// Spinner_Records, which fills them when data comes in.
void BuildRecords(Node& root) {
    // The wheel's size, so it covers the wheel screen under it.
    ui::Popup pop = ui::BuildPopup(&root, "Spinner_Records",
                                   ui::PopupSpec({1140, 650}).At({0, 8}).Drawn({ui::kVelvet, 30, 5, ui::kGold}));
    auto* r = pop.root->AddBehaviour<Spinner_Records>();
    Node* panel = pop.panel;
    ui::CloseButton(panel, "CLOSE_RECORD", {530, -285}, [r] { r->CLOSE_RECORD(); });
    ui::TitleBand(panel, "TitleBand", {0, -300}, {420, 58}, "SPIN RECORDS", ui::kTextHeading, "TxtHeader");

    Node* left = tv::MakeNode(panel, "Records", {-160, 20}, {620, 540});
    // The tab order is fixed by Spinner_Records::ShowTab, which uses 0 for big wins and 1 for the
    // player's own records.
    r->Tabs = ui::BuildTabBar(left, "Tabs", {0, -228}, {420, 52},
                              {{"BTN_BIG_RECORD", "Big wins"}, {"BTN_RECORD", "My records"}}, [r](int i) {
                                  if (i == 0)
                                      r->BTN_BIG_RECORD();
                                  else
                                      r->BTN_RECORD();
                              });
    r->Tabs->Select(0, false);
    // The label table's names for the tab captions.
    if (Node* l = ui::CaptionOf(r->Tabs->Tab(0))) l->name = "Txt_BigWins_Tab";
    if (Node* l = ui::CaptionOf(r->Tabs->Tab(1))) l->name = "Txt_MyRecords_Tab";
    Node* head = ui::Panel(left, "Head", {0, -174}, {600, 40}, {ui::kGoldFill, 12});
    const char* heads[] = {"Time", "Player", "Wheel", "Prize"};
    // These offsets are the same as those of the texts in RecordRow; move a column in one place
    // and it must move in the other, or the heads no longer stand over their values.
    const float xs[] = {-200, -20, 130, 240};
    for (int i = 0; i < 4; ++i)
        ui::Label(head, std::string("TxtH_") + heads[i], {xs[i], 0}, {150, 30}, heads[i], ui::kTextCaption, ui::kInk,
                  true)
            ->Txt()
            .shadow = ui::kGlint;
    r->EmptyRecords = ui::Label(left, "TxtNoRecords", {0, 40}, {560, 30}, "No records yet: spin a wheel!",
                                ui::kTextBody, ui::kLilacText);
    r->DataParent = ui::BuildScrollList(left, "Record_List", {0, 60}, {600, 420}, "DataParent");
    r->DataParent->rowHeight = 54;
    r->DataParent->rowFactory = RecordRow;

    Node* right = ui::Panel(panel, "Live", {340, 20}, {330, 540}, {ui::kSmokeDeep, 22, 2, ui::kGoldDeep});
    ui::Label(right, "TxtLive", {0, -238}, {300, 36}, "LIVE WINS", ui::kTextLabel, ui::kGold, true);
    r->EmptyLive =
        ui::Message(right, "TxtNoLive", {0, 0}, {280, 90}, "Fresh wins of every player appear here as they happen.",
                    ui::kTextSmall, ui::kLilacText);
    // The list starts at 24 - 235 = -211, just below the title, which ends at -238 + 18 = -220.
    r->DataParent2 = ui::BuildScrollList(right, "Live_List", {0, 24}, {310, 470}, "DataParent2");
    r->DataParent2->rowHeight = 64;
    r->DataParent2->rowFactory = LiveRow;
}

}  // namespace

namespace lobby {

// Ties the wheel screen's name and builder to the server events it handles. The name is the same
// as that of the pop-up which BuildSpinner creates.
modules::Screen SpinnerModule() {
    return {"Spinner_Hendler",
            BuildSpinner,
            {{"SPINNER_INFO", modules::Call(&Spinner_Hendler::SET_SPINNER_DATA)},
             {"SPINNER_START", modules::Call(&Spinner_Hendler::Spinner_START_DATA)}}};
}

// The big wins and the player's own records go to one method because they fill the same list. A
// current win has its own, since it adds a single row to the live feed.
modules::Screen SpinnerRecordsModule() {
    return {"Spinner_Records",
            BuildRecords,
            {{"SPINNER_BIG_WINS", modules::Call(&Spinner_Records::SET_RECORD_DATA)},
             {"SPINNER_RECORDS", modules::Call(&Spinner_Records::SET_RECORD_DATA)},
             {"SPINNER_CURRENT_WINS", modules::Call(&Spinner_Records::SET_CURRENT_WIN_RECORD_DATA)}}};
}

}  // namespace lobby
