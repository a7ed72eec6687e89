#pragma once
// Pop-ups: a dimmer over the whole screen with a panel on it and, when it
// has one, its close button. A pop-up is shown and hidden by scale with the
// shared animation (GS::iTwin_Open: scale to 1 in 0.3 s; iTwin_Close: to 0;
// both easeOutExpo) and counts as open while its horizontal scale is above 0.
//
//   ui::Popup p = ui::BuildPopup(&root, "Settings", ui::PopupSpec({860, 560}).WithClose("CLOSE_SETTING"));
//   auto* s = p.root->AddBehaviour<Settings>();   // the screen's controller lives on the pop-up
//   ui::OnClick(p.close, [s] { s->CLOSE_SETTING(); });   // else the close button just closes
//   ui::Title(p.panel, {0, -234}, {420, 50}, "Setting");
//   ...
//   ui::Open(p.root);  ui::Close(p.root);  ui::IsOpen(p.root);
#include <functional>
#include <optional>
#include <string>

#include "ui/widgets.h"

namespace ui {

// A title band across the top of a pop-up's panel, with the close button
// (when there is one) at its right end, over it.
struct TitleBandLook {
    float fromTop = 34;  // the band's centre below the panel's top edge
    float inset = 40;    // the band is this much narrower than the panel
    float height = 48;
    float textSize = 26;
    std::string titleName = "Title";
    PanelLook look = kGoldBand;
    Color titleColor = kInk;
    float closeFromRight = 38;  // the close button's centre inside the panel's right edge
};

// How a game's pop-ups are framed: the drawn panel, its title band and the
// size of the close button on the band.
struct PopupFrame {
    PanelLook panel = kFeltPanel;
    TitleBandLook band;
    float closeSize = kCloseSize;
};

struct PopupSpec {
    Vec2 size{600, 340};  // the panel
    Vec2 pos{0, 0};
    // The panel's picture; empty: the panel is drawn with `look`.
    std::string sprite = kPanelSprite;
    PanelLook look = kFeltPanel;
    // The close button; an empty name builds none (the pop-up then closes
    // from buttons of its own).
    std::string closeName;
    // What the close button does; empty: it closes the pop-up.
    std::function<void()> onClose;
    std::optional<Vec2> closePos;  // default: inside the panel's top right corner
    float closeSize = kCloseSize;
    float dim = kDim.a;
    // The title band ("Header"), when the pop-up has a title.
    std::optional<std::string> title;
    TitleBandLook band;

    explicit PopupSpec(Vec2 panelSize) : size(panelSize) {}
    PopupSpec& At(Vec2 p) { return pos = p, *this; }
    PopupSpec& Sprite(std::string s) { return sprite = std::move(s), *this; }
    PopupSpec& Drawn(const PanelLook& l) { return sprite.clear(), look = l, *this; }
    PopupSpec& WithClose(std::string name, std::function<void()> fn = {}) {
        return closeName = std::move(name), onClose = std::move(fn), *this;
    }
    PopupSpec& CloseAt(Vec2 p, float s = kCloseSize) { return closePos = p, closeSize = s, *this; }
    PopupSpec& Dim(float a) { return dim = a, *this; }
    // A drawn panel with `title` in its band, framed by `frame`.
    PopupSpec& Framed(const PopupFrame& frame, std::string text) {
        sprite.clear();
        look = frame.panel;
        band = frame.band;
        closeSize = frame.closeSize;
        return title = std::move(text), *this;
    }
    PopupSpec& TitleName(std::string name) { return band.titleName = std::move(name), *this; }
};

struct Popup {
    Node* root = nullptr;   // the dimmer, named after the pop-up; its scale is its state
    Node* panel = nullptr;  // "Panel"
    Node* close = nullptr;  // the close button, or nullptr
};

// Builds the pop-up hidden (scale 0) under `parent`. A framed pop-up's close
// button sits on its band unless told.
Popup BuildPopup(Node* parent, std::string name, const PopupSpec& spec);

// The shared animation. Without the session's GS (tools, tests of a lone
// screen) the pop-up shows and hides at once. A later call wins over one
// still running.
void Open(Node* popup);
void Close(Node* popup, float duration = kPopupTime);
bool IsOpen(const Node* popup);
// Opens a closed pop-up, closes an open one (the back key's habit).
void Toggle(Node* popup);

}  // namespace ui
