#include "games/dragon_tiger/dt_layout_parts.h"

#include "games/dragon_tiger/dt_art.h"
#include "games/dragon_tiger/dt_assets.h"
#include "ui/popup.h"
#include "ui/widgets.h"

using tv::Node;
using tv::Vec2;

namespace dt_layout {

namespace {
constexpr float kCloseSize = 58;
}  // namespace

Node* Pic(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& asset) {
    return ui::Picture(parent, name, pos, size, DT_Asset(asset));
}

Node* RoundButton(Node* parent, const std::string& name, Vec2 pos, std::function<void()> onClick) {
    return ui::OnClick(ui::Panel(parent, name, pos, {58, 58}, {ui::kVelvetButton, ui::kRound, 3, ui::kGold}),
                       std::move(onClick));
}

ui::Popup TablePopup(Node* root, const std::string& name, Vec2 panelSize, const std::string& title,
                     const std::string& closeName) {
    ui::PopupSpec spec(panelSize);
    spec.Drawn({ui::kVelvet, 22, 4, ui::kGold});
    if (!closeName.empty())
        spec.WithClose(closeName).CloseAt({panelSize.x * 0.5f - 38, -panelSize.y * 0.5f + 34}, kCloseSize);
    ui::Popup p = ui::BuildPopup(root, name, spec);
    ui::TitleBand(p.panel, "Header", {0, -panelSize.y * 0.5f + 34}, {panelSize.x - 40, 48}, title, 26, "Title",
                  {ui::kVelvetPill, 14, 2, ui::kGold.WithAlpha(0.7f)}, ui::kGold);
    // The close button lies on the band.
    if (p.close) p.close->SetAsLastSibling();
    return p;
}

void PictureMask(Node* parent, Vec2 pos, float side, tv::Color behind) {
    const float inner = side * 0.49f, outer = side * 0.72f;
    dt_art::Ring(parent, "Pic_Mask", pos, 2 * outer, outer - inner, behind);
}

}  // namespace dt_layout
