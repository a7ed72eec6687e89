// The winner pop-up: a velvet banner with a gold rim that drops in under the
// top edge of the screen: the winner's picture in their VIP ring, "BIG WIN",
// the name, the game, and the amount beside a coin.
#include "lobby/noty_popup/noty_popup.h"
#include "session/overlays.h"
#include "session/state.h"
#include "ui/kit.h"

using tv::Node;

namespace {

constexpr tv::Vec2 kSize{560, 104};
constexpr float kShownY = -292;             // under the top edge
constexpr float kHiddenY = -360 - kSize.y;  // above the screen

void BuildNotyPopup(Node& root) {
    Node* pop = tv::MakeNode(&root, "NotyPopup", {0, kHiddenY}, kSize);
    pop->blocksRaycasts = false;  // over a table, taps go through to it
    // Drawn under the toast and the busy overlay.
    pop->SetAsFirstSibling();
    auto* n = pop->AddBehaviour<NotyPopup>();
    n->Anim_Sourc = tv::MakeNode(&root, "Anim_Sourc", {0, kHiddenY}, {10, 10});
    n->Anim_Destination = tv::MakeNode(&root, "Anim_Destination", {0, kShownY}, {10, 10});

    ui::Glow(pop, "Glow", {0, 0}, {kSize.x + 80, kSize.y + 60}, ui::kWarmLight.WithAlpha(0.28f));
    Node* plate = ui::Panel(pop, "Plate", {0, 0}, kSize, {ui::kVelvet, 26, 3, ui::kGold});
    ui::Panel(plate, "Shine", {0, -kSize.y / 2 + 18}, {kSize.x - 24, 24}, {ui::kGlass, 12});

    Node* avatar = tv::MakeNode(plate, "Avatar", {-216, 0}, {92, 92});
    ui::Panel(avatar, "PicBack", {0, 0}, {66, 66}, ui::kVelvetDisc);
    Node* pic = ui::Picture(avatar, "Pic", {0, 0}, {54, 54}, "common/avatar_default.svg");
    n->Pic = pic->AddBehaviour<IMGLoader>();
    n->Vip_Ring =
        ui::Picture(avatar, "Vip_Ring", {0, 0}, {96, 96},
                    GS::Inst && !GS::Inst->VIP_RING_LIST.empty() ? GS::Inst->VIP_RING_LIST[0] : "vip/ring_0.svg");

    Node* badge = ui::Panel(plate, "BigWin", {-88, -26}, {132, 30}, ui::kGoldBand);
    ui::Label(badge, "Txt_BigWin", {0, 0}, {120, 26}, "BIG WIN", ui::kTextSmall, ui::kInk, true)->Txt().shadow =
        ui::kGlint;
    n->TxtName =
        ui::Label(plate, "TxtName", {-50, 6}, {210, 32}, "", ui::kTextLabel, ui::kWhite, true, tv::HAlign::Left);
    n->TxtGameName = ui::Label(plate, "TxtGameName", {-50, 34}, {210, 24}, "", ui::kTextSmall, ui::kLilacText, false,
                               tv::HAlign::Left);

    Node* amount = ui::Panel(plate, "AmountPlate", {170, 4}, {186, 58}, ui::kAmountPlate);
    ui::Picture(amount, "Coin", {-66, 0}, {42, 42}, "common/coin.svg");
    n->TxtChips = ui::Label(amount, "TxtChips", {20, 0}, {124, 40}, "", ui::kTextLabel, ui::kGold, true);
}

}  // namespace

namespace lobby {

modules::Screen NotyPopupModule() {
    modules::Screen s{"NotyPopup", BuildNotyPopup, {{"USER_WINNER_POPUP", modules::Call(&NotyPopup::SET_NOTY_DATA)}}};
    s.persistent = true;
    return s;
}

}  // namespace lobby
