/*
 * Builds the shared interface pieces as scene nodes: pictures, panels, labels, buttons, bars and
 * glows. Most builders are thin layers over Picture, Panel and Label, and drawn panels get their
 * shape and colours from ApplyLook. The button builders make the node, attach the handler through
 * OnClick and then let PutCaption add the text. Each returns the node it made, so callers can
 * adjust it afterwards.
 */
#include "ui/widgets.h"

#include <string_view>

#include "platform/render/renderer.h"

namespace ui {

namespace {

// Judges by the picture's path alone: "common/button_gold.svg" gets dark ink captions, while a
// gold picture without "gold" in its path would get cream ones.
bool OnGold(std::string_view sprite) { return sprite.find("gold") != std::string_view::npos; }

// Lays a caption on a button: centred a little above the middle (the
// buttons' pictures have their shine below), inside the rim.
Node* PutCaption(Node* button, const Caption& c, bool onGold) {
    // A button without text gets no caption node, so callers must be ready for nullptr.
    if (c.text.empty()) return nullptr;
    const Vec2 size = button->size;
    // Unset position and box follow the button's size: a 200 by 50 button gets a 176 by 30 box
    // raised by 2.
    Node* l = Label(button, c.name, c.pos.value_or(Vec2{0, -size.y * 0.04f}),
                    c.box.value_or(Vec2{size.x - 24, size.y * 0.6f}), c.text, c.size,
                    c.color.value_or(onGold ? kInk : kCream), true);
    l->Txt().shadow = onGold ? kGlint : kTextShadow;
    // The caption is part of the button: a press on it is a press on the button.
    l->blocksRaycasts = false;
    return l;
}

}  // namespace

Node* Picture(Node* parent, std::string name, Vec2 pos, Vec2 size, std::string sprite, bool preserveAspect) {
    Node* n = tv::MakeNode(parent, std::move(name), pos, size);
    n->Img().sprite = std::move(sprite);
    n->Img().preserveAspect = preserveAspect;
    return n;
}

// Overwrites the fill, outline and shape, so it can restyle a node that already has a look, as
// TabBar does on each choice.
void ApplyLook(Node* n, const PanelLook& look) {
    tv::Image& im = n->Img();
    im.sprite.clear();
    // kRound and kPill are negative markers, not lengths, so they must be sorted out before radius
    // is used as a number.
    if (look.radius == kRound) {
        im.shape = tv::Shape::Circle;
    } else if (look.radius == 0) {
        im.shape = tv::Shape::Rect;
    } else {
        im.shape = tv::Shape::RoundRect;
        // A pill's radius is worked out from the height at this moment, 28 for a 56-high node;
        // after a resize the look has to be applied again.
        im.cornerRadius = look.radius == kPill ? n->size.y * 0.5f : look.radius;
    }
    im.color = look.fill.top;
    im.gradient = !look.fill.Flat();
    im.color2 = look.fill.bottom;
    im.outlineWidth = look.outline;
    im.outlineColor = look.outlineColor;
}

Node* Panel(Node* parent, std::string name, Vec2 pos, Vec2 size, const PanelLook& look) {
    Node* n = tv::MakeNode(parent, std::move(name), pos, size);
    ApplyLook(n, look);
    return n;
}

Node* Label(Node* parent, std::string name, Vec2 pos, Vec2 size, std::string text, float textSize, Color color,
            bool bold, tv::HAlign align) {
    Node* n = tv::MakeNode(parent, std::move(name), pos, size);
    tv::Text& t = n->Txt();
    t.text = std::move(text);
    t.size = textSize;
    t.color = color;
    t.bold = bold;
    t.align = align;
    t.shadow = kTextShadow;
    return n;
}

Node* OnClick(Node* n, std::function<void()> onClick) {
    // Replaces the handler set before, so a node has one click handler at a time. TabBar::Adopt
    // relies on this function too and takes the place of a handler the button already had.
    n->Btn().onClick = std::move(onClick);
    return n;
}

Node* SpriteButton(Node* parent, std::string name, Vec2 pos, Vec2 size, std::string sprite, const Caption& caption,
                   std::function<void()> onClick) {
    // Must be read before the path is moved into Picture on the next line.
    const bool gold = OnGold(sprite);
    Node* b = Picture(parent, std::move(name), pos, size, std::move(sprite));
    OnClick(b, std::move(onClick));
    PutCaption(b, caption, gold);
    return b;
}

Node* PlateButton(Node* parent, std::string name, Vec2 pos, Vec2 size, const PanelLook& look, const Caption& caption,
                  std::function<void()> onClick) {
    Node* b = Panel(parent, std::move(name), pos, size, look);
    OnClick(b, std::move(onClick));
    // Plates count as not gold whatever their fill, so a caption on a gold plate needs its own
    // colour to be dark.
    PutCaption(b, caption, false);
    return b;
}

Node* TextButton(Node* parent, std::string name, Vec2 pos, Vec2 size, const Caption& caption,
                 std::function<void()> onClick) {
    Node* b = tv::MakeNode(parent, std::move(name), pos, size);
    OnClick(b, std::move(onClick));
    // A caption alone sinks less under the finger than a whole button.
    b->Btn().pressScale = 0.97f;
    // Works on a copy to fill in what the caller left open: with no plate around it, the text sits
    // exactly in the middle and may use the full width.
    Caption c = caption;
    if (!c.pos) c.pos = Vec2{0, 0};
    if (!c.box) c.box = Vec2{size.x, size.y - 4};
    // PutCaption makes bold text, which is undone here for plain text buttons.
    if (Node* l = PutCaption(b, c, false)) l->Txt().bold = false;
    return b;
}

Node* AddIcon(Node* button, std::string sprite, Vec2 pos, Vec2 size) {
    Node* icon = Picture(button, "Icon", pos, size, std::move(sprite), true);
    icon->blocksRaycasts = false;
    return icon;
}

Node* CaptionOf(Node* button, const std::string& name) { return button ? button->FindChild(name) : nullptr; }

Node* CloseButton(Node* parent, std::string name, Vec2 pos, std::function<void()> onClick, float size,
                  std::string sprite) {
    return OnClick(Picture(parent, std::move(name), pos, {size, size}, std::move(sprite)), std::move(onClick));
}

Node* Dimmer(Node* parent, std::string name, float alpha) {
    Node* n = tv::MakeNode(parent, std::move(name), {0, 0}, {tv::kDesignWidth, tv::kDesignHeight});
    n->Img().shape = tv::Shape::Rect;
    n->Img().color = kDim.WithAlpha(alpha);
    n->Img().raycastTarget = true;
    return n;
}

Node* Title(Node* panel, Vec2 pos, Vec2 size, std::string text, float textSize, std::string name) {
    return Label(panel, std::move(name), pos, size, std::move(text), textSize, kGold, true);
}

Node* TitleBand(Node* panel, std::string name, Vec2 pos, Vec2 size, std::string text, float textSize,
                std::string titleName, const PanelLook& look, Color titleColor) {
    Node* band = Panel(panel, std::move(name), pos, size, look);
    Node* title = Label(band, std::move(titleName), {0, -2}, {size.x - 40, size.y - 18}, std::move(text), textSize,
                        titleColor, true);
    // Dark text gets a glint under it, light text keeps its shadow.
    if (titleColor == kInk) title->Txt().shadow = kGlint;
    return band;
}

Node* FillBar(Node* parent, std::string name, Vec2 pos, Vec2 size, Fill fill) {
    // Square corners and no rim.
    Node* n = Panel(parent, std::move(name), pos, size, PanelLook{fill, 0, 0, kClear});
    n->Img().fillMethod = tv::FillMethod::Horizontal;
    // Starts empty; nothing of the bar shows until its owner sets fillAmount, as
    // SliderView::Refresh does with a share from 0 to 1.
    n->Img().fillAmount = 0;
    return n;
}

Node* Glow(Node* parent, std::string name, Vec2 pos, Vec2 size, Color color) {
    // One colour at both ends makes the fill flat, so ApplyLook leaves the gradient off.
    Node* n = Panel(parent, std::move(name), pos, size, PanelLook{Fill(color), kRound, 0, kClear});
    n->blocksRaycasts = false;
    return n;
}

}  // namespace ui
