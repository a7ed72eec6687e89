#include "games/dragon_tiger/dt_layout_parts.h"

#include "games/dragon_tiger/dt_art.h"
#include "games/dragon_tiger/dt_assets.h"
#include "ui/widgets.h"

using tv::Node;
using tv::Vec2;

namespace dt_layout {

Node* Pic(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& asset) {
    return ui::Picture(parent, name, pos, size, DT_Asset(asset));
}

Node* RoundButton(Node* parent, const std::string& name, Vec2 pos, std::function<void()> onClick) {
    return ui::OnClick(ui::Panel(parent, name, pos, {58, 58}, {ui::kVelvetButton, ui::kRound, 3, ui::kGold}),
                       std::move(onClick));
}

void PictureMask(Node* parent, Vec2 pos, float side, tv::Color behind) {
    const float inner = side * 0.49f, outer = side * 0.72f;
    dt_art::Ring(parent, "Pic_Mask", pos, 2 * outer, outer - inner, behind);
}

}  // namespace dt_layout
