#include "games/dragon_tiger/dt_layout_parts.h"

#include "games/dragon_tiger/dt_art.h"
#include "games/dragon_tiger/dt_assets.h"

using dt_art::Label;
using dt_art::Panel;
using tv::Color;
using tv::Node;
using tv::Vec2;

namespace dt_layout {

namespace {
constexpr Color kGold = dt_art::kGold;
}  // namespace

Node* Pic(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& asset) {
    Node* n = tv::MakeNode(parent, name, pos, size);
    n->Img().sprite = DT_Asset(asset);
    n->blocksRaycasts = false;
    return n;
}

Node* Button(Node* parent, const std::string& name, Vec2 pos, Vec2 size, std::function<void()> onClick) {
    Node* n = tv::MakeNode(parent, name, pos, size);
    n->Btn().onClick = std::move(onClick);
    return n;
}

Node* RoundButton(Node* parent, const std::string& name, Vec2 pos, std::function<void()> onClick) {
    Node* b = Button(parent, name, pos, {58, 58}, std::move(onClick));
    b->Img().shape = tv::Shape::Circle;
    b->Img().gradient = true;
    b->Img().color = Color::Rgb(0x3a2a55);
    b->Img().color2 = Color::Rgb(0x140c22);
    b->Img().outlineWidth = 3;
    b->Img().outlineColor = kGold;
    return b;
}

Node* IconButton(Node* parent, const std::string& name, Vec2 pos, const std::string& icon,
                 std::function<void()> onClick) {
    Node* b = RoundButton(parent, name, pos, std::move(onClick));
    Pic(b, "Icon", {0, 0}, {58, 58}, icon);
    b->Img().enabled = false;
    return b;
}

Node* GoldButton(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
                 const std::string& sprite, std::function<void()> onClick) {
    Node* b = Button(parent, name, pos, size, std::move(onClick));
    b->Img().sprite = sprite;
    Label(b, "Label", {0, -2}, {size.x - 20, size.y - 14}, text, size.y * 0.42f,
          sprite == "common/button_gold.svg" ? kInk : tv::kWhite, true)
        ->Txt()
        .shadow = Color{0, 0, 0, sprite == "common/button_gold.svg" ? 0.f : 0.5f};
    return b;
}

Node* Popup(Node* root, const std::string& name, Vec2 boxSize, const std::string& title) {
    Node* shade = tv::MakeNode(root, name, {0, 0}, {tv::kDesignWidth, tv::kDesignHeight});
    shade->Img().shape = tv::Shape::Rect;
    shade->Img().color = Color{0, 0, 0, 0.62f};
    shade->Img().raycastTarget = true;
    shade->Hide();
    Node* box = Panel(shade, "Box", {0, 0}, boxSize, Color::Rgb(0x2a1a40), 22, kGold, 4);
    box->Img().gradient = true;
    box->Img().color2 = Color::Rgb(0x120a1d);
    Node* head = Panel(box, "Header", {0, -boxSize.y * 0.5f + 34}, {boxSize.x - 40, 48}, Color::Rgb(0x5a1020), 14,
                       kGold.WithAlpha(0.7f), 2);
    head->Img().gradient = true;
    head->Img().color2 = Color::Rgb(0x2e0710);
    Label(head, "Title", {0, -1}, {boxSize.x - 140, 40}, title, 26, kGold, true)->Txt().shadow = Color{0, 0, 0, 0.7f};
    return shade;
}

Node* BoxOf(Node* popup) { return popup->FindChild("Box"); }

void PictureMask(Node* parent, Vec2 pos, float side, Color behind) {
    const float inner = side * 0.49f, outer = side * 0.72f;
    dt_art::Ring(parent, "Pic_Mask", pos, 2 * outer, outer - inner, behind);
}

}  // namespace dt_layout
