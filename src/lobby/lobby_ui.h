#pragma once
// Small builders shared by the lobby's layouts, so every screen gets the same
// panels, labels and buttons.
#include <functional>
#include <string>

#include "platform/scene/node.h"

namespace lobbyui {

inline constexpr tv::Color kGold = tv::Color::Rgb(0xffd36b);
inline constexpr tv::Color kGoldDeep = tv::Color::Rgb(0xc8912a);
inline constexpr tv::Color kCream = tv::Color::Rgb(0xf6ecd6);
inline constexpr tv::Color kInk = tv::Color::Rgb(0x2a1005);

// A picture from the asset folder.
tv::Node* Picture(tv::Node* parent, std::string name, tv::Vec2 pos, tv::Vec2 size, std::string sprite,
                  bool preserveAspect = false);
// A rounded panel with a vertical gradient and an optional outline.
tv::Node* Panel(tv::Node* parent, std::string name, tv::Vec2 pos, tv::Vec2 size, tv::Color top, tv::Color bottom,
                float radius = 14, float outline = 0, tv::Color outlineColor = kGold);
tv::Node* Label(tv::Node* parent, std::string name, tv::Vec2 pos, tv::Vec2 size, std::string text, float fontSize,
                tv::Color color = kCream, bool bold = false, tv::HAlign align = tv::HAlign::Center);
// Makes `n` a button calling `onClick`.
tv::Node* Clickable(tv::Node* n, std::function<void()> onClick);
// A picture button with a centred caption (dark text on gold, light on red
// and green).
tv::Node* SpriteButton(tv::Node* parent, std::string name, tv::Vec2 pos, tv::Vec2 size, std::string sprite,
                       std::string caption, float fontSize, std::function<void()> onClick,
                       std::string captionName = "Label");
// A full-screen dimmer that takes every tap, as the back of a pop-up.
tv::Node* Dimmer(tv::Node* parent, std::string name, float alpha = 0.62f);

}  // namespace lobbyui
