/*
 * Builds lobby nodes in layers: the basic builders make a node under a parent and fill in its
 * image or text, and SpriteButton combines Picture, Clickable and Label. The new node is returned,
 * so a caller can adjust it further or hang children on it.
 */
#include "lobby/lobby_ui.h"

#include "platform/render/renderer.h"

using tv::Color;
using tv::Node;

namespace lobbyui {

Node* Picture(Node* parent, std::string name, tv::Vec2 pos, tv::Vec2 size, std::string sprite, bool preserveAspect) {
    Node* n = tv::MakeNode(parent, std::move(name), pos, size);
    n->Img().sprite = std::move(sprite);
    n->Img().preserveAspect = preserveAspect;
    return n;
}

Node* Panel(Node* parent, std::string name, tv::Vec2 pos, tv::Vec2 size, Color top, Color bottom, float radius,
            float outline, Color outlineColor) {
    Node* n = tv::MakeNode(parent, std::move(name), pos, size);
    tv::Image& im = n->Img();
    // A radius of zero or less gives square corners. The gradient is switched on either way, so a
    // flat panel needs the same colour for top and bottom.
    im.shape = radius > 0 ? tv::Shape::RoundRect : tv::Shape::Rect;
    im.cornerRadius = radius;
    im.color = top;
    im.gradient = true;
    im.color2 = bottom;
    im.outlineWidth = outline;
    im.outlineColor = outlineColor;
    return n;
}

Node* Label(Node* parent, std::string name, tv::Vec2 pos, tv::Vec2 size, std::string text, float fontSize, Color color,
            bool bold, tv::HAlign align) {
    Node* n = tv::MakeNode(parent, std::move(name), pos, size);
    tv::Text& t = n->Txt();
    t.text = std::move(text);
    t.size = fontSize;
    t.color = color;
    t.bold = bold;
    t.align = align;
    t.shadow = Color{0, 0, 0, 0.55f};
    return n;
}

Node* Clickable(Node* n, std::function<void()> onClick) {
    // Replaces the handler set before; a node carries one click action through this call.
    n->Btn().onClick = std::move(onClick);
    return n;
}

Node* SpriteButton(Node* parent, std::string name, tv::Vec2 pos, tv::Vec2 size, std::string sprite, std::string caption,
                   float fontSize, std::function<void()> onClick, std::string captionName) {
    // The caption colours depend on "gold" appearing in the sprite name. This has to be read
    // before the name is moved into Picture below.
    const bool gold = sprite.find("gold") != std::string::npos;
    Node* b = Picture(parent, std::move(name), pos, size, std::move(sprite));
    Clickable(b, std::move(onClick));
    if (!caption.empty()) {
        // The caption is scaled to the button: at 200 x 70 its box is 176 x 42 and sits 2.8 above
        // the centre. An empty caption creates no label node.
        Node* l = Label(b, std::move(captionName), {0, -size.y * 0.04f}, {size.x - 24, size.y * 0.6f},
                        std::move(caption), fontSize, gold ? Color::Rgb(0x3a1d00) : kCream, true);
        l->Txt().shadow = gold ? Color{1, 1, 1, 0.25f} : Color{0, 0, 0, 0.6f};
    }
    return b;
}

Node* Dimmer(Node* parent, std::string name, float alpha) {
    Node* n = tv::MakeNode(parent, std::move(name), {0, 0}, {tv::kDesignWidth, tv::kDesignHeight});
    n->Img().shape = tv::Shape::Rect;
    n->Img().color = Color{0.02f, 0.0f, 0.05f, alpha};
    // Lets the dimmer itself receive the taps, so they do not reach what lies behind it.
    n->Img().raycastTarget = true;
    return n;
}

}  // namespace lobbyui
