// The safe pop-up: the two balances with the direction arrow between them,
// the direction buttons, the amount and the confirm button.
#include "lobby/safe/safe.h"
#include "ui/kit.h"

using tv::Node;

namespace {

// Shared by both balance cards, so that they look alike.
constexpr ui::PanelLook kWell{ui::kFeltWell, 22, 2, ui::kGold.WithAlpha(0.55f)};

// Builds one balance card and returns the amount's label, not the card, because the caller keeps
// the label for SET_SAFE_DATA to write to. The card's own name is derived from it: Txt_Safe_Amount
// lies in Txt_Safe_Amount_Card.
Node* Balance(Node* parent, const char* name, const char* caption, const char* icon, float x) {
    Node* card = ui::Panel(parent, std::string(name) + "_Card", {x, -96}, {290, 160}, kWell);
    ui::Picture(card, "Icon", {0, -42}, {64, 64}, icon, true);
    ui::Label(card, "Caption", {0, 8}, {260, 28}, caption, ui::kTextCaption, ui::kLilacText, false);
    return ui::Label(card, name, {0, 46}, {270, 42}, "0.00", ui::kTextHeading, ui::kGold, true);
}

}  // namespace

void BuildSafeScreen(Node& root) {
    ui::Popup pop = ui::BuildPopup(&root, "Safe", ui::PopupSpec({860, 580}).WithClose("CLOSE_SAFE"));
    // The behaviour is made before the widgets because their click handlers capture this pointer.
    // It has to live as long as they do.
    auto* s = pop.root->AddBehaviour<Safe>();
    ui::OnClick(pop.close, [s] { s->CLOSE_SAFE(); });
    // Saving looks for "left" in the picture's name, so this name must contain it and the next one
    // must not.
    s->Sprite_LeftArrow = "lobby/safe_arrow_left.svg";
    s->Sprite_RightArrow = "lobby/safe_arrow_right.svg";
    Node* panel = pop.panel;
    ui::TitleBand(panel, "TitleBand", {0, -262}, {300, 58}, "SAFE", ui::kTextHeading, "TxtHeader");

    s->Txt_Safe_Amount = Balance(panel, "Txt_Safe_Amount", "In the safe", "lobby/safe.svg", -230);
    s->Txt_Current_Amount = Balance(panel, "Txt_Current_Amount", "Playable chips", "common/coin.svg", 230);
    // Starts as the arrow into the safe, which agrees with the marker's first place below.
    s->IMG_Arrow = ui::Picture(panel, "IMG_Arrow", {0, -96}, {150, 68}, s->Sprite_LeftArrow);

    // The direction, the green marker behind the chosen one.
    Node* dirs = tv::MakeNode(panel, "Directions", {0, 40}, {520, 70});
    // Made before the buttons so that it lies under them. At 246 by 66 behind a plate of 234 by
    // 56, it shows 6 units at each side and 5 above and below. Choose copies a button's position
    // to it, which works because all three share the parent "Directions".
    s->GreenSelection = ui::Panel(dirs, "GreenSelection", {-130, 0}, {246, 66}, ui::kSelection);
    s->GreenSelection->blocksRaycasts = false;
    s->IMG_SAVE = ui::PlateButton(dirs, "IMG_SAVE", {-130, 0}, {234, 56}, ui::kGlassButton,
                                  ui::Caption("Save in").Name("Txt_Save").Size(ui::kTextLabel), [s] { s->BTN_SAVE(); });
    s->IMG_TAKE =
        ui::PlateButton(dirs, "IMG_TAKE", {130, 0}, {234, 56}, ui::kGlassButton,
                        ui::Caption("Take out").Name("Txt_Take").Size(ui::kTextLabel), [s] { s->BTN_TAKEOUT(); });

    s->Input_Amount = ui::BoxedTextField(panel, "AmountBox", "Input_Amount", {-90, 132}, {420, 62},
                                         ui::FieldSpec("Amount").Limit(12));
    ui::PlateButton(panel, "BTN_RESET", {190, 132}, {120, 56}, ui::kPillButton,
                    ui::Caption("CLEAR").Name("Txt_Reset").Size(ui::kTextCaption), [s] { s->BTN_RESET(); });
    ui::SpriteButton(panel, "BTN_YES", {0, 222}, {250, 72}, ui::kGoldButton,
                     ui::Caption("CONFIRM").Name("Txt_Yes").Size(ui::kTextLabel), [s] { s->BTN_YES(); });
}
