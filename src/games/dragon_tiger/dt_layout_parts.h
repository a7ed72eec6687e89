#pragma once
// The pieces the Dragon Tiger scene is built from: the table's colours and
// buttons, the pop-up frame, and the builders of the scene's pop-ups
// (dt_layout_panels.cpp). BuildDragonTigerScene (dt_layout.cpp) puts them
// together, one builder per region.
#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/scene/node.h"

class DT_Settings;
class DT_UI_Manager;

namespace dt_layout {

inline constexpr tv::Color kInk = tv::Color::Rgb(0x2b1600);
inline constexpr tv::Color kPanelFill = tv::Color::Rgb(0x160f24, 0.92f);

// A picture of the game's package (or of the base client: "common/...").
tv::Node* Pic(tv::Node* parent, const std::string& name, tv::Vec2 pos, tv::Vec2 size, const std::string& asset);
tv::Node* Button(tv::Node* parent, const std::string& name, tv::Vec2 pos, tv::Vec2 size, std::function<void()> onClick);
// A round dark button with a gold rim for the table's corners.
tv::Node* RoundButton(tv::Node* parent, const std::string& name, tv::Vec2 pos, std::function<void()> onClick);
// A round button that shows only its icon ("common/close.svg").
tv::Node* IconButton(tv::Node* parent, const std::string& name, tv::Vec2 pos, const std::string& icon,
                     std::function<void()> onClick);
tv::Node* GoldButton(tv::Node* parent, const std::string& name, tv::Vec2 pos, tv::Vec2 size, const std::string& text,
                     const std::string& sprite, std::function<void()> onClick);
// The full-screen shade behind a pop-up, which also keeps taps off the
// table, with its framed box ("Box") and title; hidden.
tv::Node* Popup(tv::Node* root, const std::string& name, tv::Vec2 boxSize, const std::string& title);
tv::Node* BoxOf(tv::Node* popup);
// Server pictures are square; a ring in the colour behind them covers the
// corners so the picture reads as round under its VIP ring.
void PictureMask(tv::Node* parent, tv::Vec2 pos, float side, tv::Color behind);

// The pop-ups, in the order they stack.
void BuildOnlineUsers(tv::Node& root);
void BuildFullHistory(tv::Node& root);
DT_Settings* BuildMenu(tv::Node& root, DT_UI_Manager* ui);
void BuildRules(tv::Node& root, DT_Settings* settings);
void BuildLeaveDialog(tv::Node& root);

}  // namespace dt_layout
