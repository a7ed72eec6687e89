/*
 * Assembles a pop-up from its spec and leaves it hidden, then opens and closes it by its root
 * node. The panel hangs on the dimmer, and the title band and close button hang on the panel, so
 * hiding the root takes them all along. Open and Close hand the node to GS for the animation when
 * there is one.
 */
#include "ui/popup.h"

#include "session/state.h"

namespace ui {

Popup BuildPopup(Node* parent, std::string name, const PopupSpec& spec) {
    Popup p;
    p.root = Dimmer(parent, std::move(name), spec.dim);
    if (!spec.sprite.empty()) {
        p.panel = Picture(p.root, "Panel", spec.pos, spec.size, spec.sprite);
    } else {
        p.panel = Panel(p.root, "Panel", spec.pos, spec.size, spec.look);
    }
    // Taps on the panel stay on the panel.
    p.panel->Img().raycastTarget = true;
    const float top = -spec.size.y * 0.5f;
    if (spec.title) {
        const TitleBandLook& b = spec.band;
        TitleBand(p.panel, "Header", {0, top + b.fromTop}, {spec.size.x - b.inset, b.height}, *spec.title, b.textSize,
                  b.titleName, b.look, b.titleColor);
    }
    if (!spec.closeName.empty()) {
        // Positions count from the panel's centre. Without a title, a button of size 50 on a 900
        // by 560 panel is centred 34 inside both edges, at (416, -246).
        const Vec2 corner = spec.title
                                ? Vec2{spec.size.x * 0.5f - spec.band.closeFromRight, top + spec.band.fromTop}
                                : Vec2{spec.size.x * 0.5f - spec.closeSize * 0.68f, top + spec.closeSize * 0.68f};
        Node* root = p.root;
        std::function<void()> onClose = spec.onClose ? spec.onClose : [root] { Close(root); };
        p.close =
            CloseButton(p.panel, spec.closeName, spec.closePos.value_or(corner), std::move(onClose), spec.closeSize);
    }
    p.root->Hide();
    return p;
}

void Open(Node* popup) {
    if (!popup) return;
    if (GS::Inst)
        GS::Inst->iTwin_Open(popup);
    else
        popup->Show();
}

void Close(Node* popup, float duration) {
    if (!popup) return;
    if (GS::Inst)
        GS::Inst->iTwin_Close(popup, duration);
    else
        popup->Hide();
}

bool IsOpen(const Node* popup) { return popup && popup->IsOpen(); }

void Toggle(Node* popup) {
    // A pop-up still shrinking counts as open, so toggling it then closes it again.
    if (IsOpen(popup))
        Close(popup);
    else
        Open(popup);
}

}  // namespace ui
