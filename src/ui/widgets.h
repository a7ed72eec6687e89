#pragma once
// The widget kit's building blocks: pictures, panels, labels, buttons with
// captions, the close button and the dimmer. Every builder makes one named
// node under `parent` (its name is the automation handle tests and scripts
// use) with a rectangle centred at `pos`, and returns it.
//
// Pop-ups, lists, tabs, text fields, preference switches and fitting text
// have headers of their own; ui/kit.h brings them all in.
#include <functional>
#include <optional>
#include <string>

#include "platform/scene/node.h"
#include "ui/theme.h"

namespace ui {

using tv::Node;
using tv::Vec2;

// A picture from the asset folder (or a package: `sprite` is any asset name).
Node* Picture(Node* parent, std::string name, Vec2 pos, Vec2 size, std::string sprite, bool preserveAspect = false);

// A drawn panel: a gradient with rounded corners and a rim. Panels are
// decoration: they let the pointer through unless they are made buttons.
Node* Panel(Node* parent, std::string name, Vec2 pos, Vec2 size, const PanelLook& look);
// Gives an existing node the panel look (a pop-up's panel, a tab's states).
void ApplyLook(Node* n, const PanelLook& look);

// One line (or, with wrap, a paragraph) of text, shadowed by default.
Node* Label(Node* parent, std::string name, Vec2 pos, Vec2 size, std::string text, float textSize = kTextBody,
            Color color = kCream, bool bold = false, tv::HAlign align = tv::HAlign::Center);

// Makes `n` a button calling `onClick`; returns `n`.
Node* OnClick(Node* n, std::function<void()> onClick);

// A button's caption: ui::Caption("OK"), or with more said,
// ui::Caption("Logout").Size(kTextHeading).Name("Txt_LogOut_BTN").
// Unless told, it is centred on the button less its rim, and its colour
// follows the button (ink on gold, cream elsewhere).
struct Caption {
    std::string text;
    float size = kTextButton;
    std::string name = "Label";
    std::optional<Vec2> pos;
    std::optional<Vec2> box;
    std::optional<Color> color;

    // Implicit: a caption is written as its text.
    Caption(std::string t = {}) : text(std::move(t)) {}
    Caption(const char* t) : text(t) {}
    Caption& Size(float s) { return size = s, *this; }
    Caption& Name(std::string n) { return name = std::move(n), *this; }
    Caption& At(Vec2 p) { return pos = p, *this; }
    Caption& Box(Vec2 b) { return box = b, *this; }
    Caption& Tint(Color c) { return color = c, *this; }
};

// A picture button with its caption (the caption is named `caption.name`).
Node* SpriteButton(Node* parent, std::string name, Vec2 pos, Vec2 size, std::string sprite, const Caption& caption,
                   std::function<void()> onClick);
// A drawn button with its caption.
Node* PlateButton(Node* parent, std::string name, Vec2 pos, Vec2 size, const PanelLook& look, const Caption& caption,
                  std::function<void()> onClick);
// A caption alone that can be pressed (a link along the bottom of a screen).
Node* TextButton(Node* parent, std::string name, Vec2 pos, Vec2 size, const Caption& caption,
                 std::function<void()> onClick);
// An icon on a button, named "Icon"; it lets the press through to the button.
Node* AddIcon(Node* button, std::string sprite, Vec2 pos, Vec2 size);
// The caption node of a button built above (nullptr when it has none).
Node* CaptionOf(Node* button, const std::string& name = "Label");

// The one close button: the round red picture with its cross.
Node* CloseButton(Node* parent, std::string name, Vec2 pos, std::function<void()> onClick, float size = kCloseSize,
                  std::string sprite = kCloseSprite);

// A full-screen veil that takes every tap: the back of a pop-up.
Node* Dimmer(Node* parent, std::string name, float alpha = kDim.a);

// A pop-up's title: gold, bold, centred, named "TxtHeader" unless told.
Node* Title(Node* panel, Vec2 pos, Vec2 size, std::string text, float textSize = kTextTitle,
            std::string name = "TxtHeader");
// A band across the top of a panel with the title inside it: gold with the
// title in ink unless told. Returns the band; the title is its child
// `titleName`.
Node* TitleBand(Node* panel, std::string name, Vec2 pos, Vec2 size, std::string text, float textSize = kTextHeading,
                std::string titleName = "Title", const PanelLook& look = kGoldBand, Color titleColor = kInk);

// A bar that fills from the left: the returned node's image fill amount
// (0..1) is the bar's value. It starts empty.
Node* FillBar(Node* parent, std::string name, Vec2 pos, Vec2 size, Fill fill);

// A glow: a soft ellipse of light.
Node* Glow(Node* parent, std::string name, Vec2 pos, Vec2 size, Color color);

}  // namespace ui
