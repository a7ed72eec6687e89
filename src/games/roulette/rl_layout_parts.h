#pragma once
// The pieces the Roulette scene is built from, on the ui kit: the table's
// looks in the theme's colours, its buttons and labels, and the builders of
// the scene's regions (rl_layout.cpp), the betting felt (rl_layout_felt.cpp)
// and the pop-ups (rl_layout_panels.cpp). BuildRouletteScene puts them
// together, one builder per region.
#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/scene/node.h"
#include "ui/popup.h"
#include "ui/theme.h"

class Roullate_Manager;
class Roullate_UI_Manager;

namespace rl_layout {

// The dark of the strips under the felt and of the table's plates.
inline constexpr tv::Color kWell = tv::Color::Rgb(0x04160d, 0.92f);
inline constexpr ui::PanelLook kStrip{ui::Fill(kWell), 20, 2.5f, ui::kGold.WithAlpha(0.75f)};
inline constexpr ui::PanelLook kPlate{ui::kPlateShade, ui::kPill, 1.5f, ui::kGold.WithAlpha(0.6f)};
inline constexpr tv::Color kRowFill = tv::Color::Rgb(0x0b3a24);

// The layout's texts in the player's language (label table, screen "Roulette").
std::string Say(const char* label, const char* english);

// A picture of the game's package (or of the base client: "common/...").
tv::Node* Pic(tv::Node* parent, const std::string& name, tv::Vec2 pos, tv::Vec2 size, const std::string& asset);
// The table's pop-ups: the felt panel with the gold title band.
inline const ui::PopupFrame kFrame{ui::kFeltPanel, {.fromTop = 36, .inset = 140, .height = 50}, 54};
// The betting felt: 37 number spots and the outside bets, under `table`.
void BuildFelt(tv::Node* table, Roullate_Manager* rm);

// The pop-ups and overlays, in the order they stack.
void BuildWaitPopup(tv::Node& root, Roullate_UI_Manager* ui);
void BuildOnlineUsers(tv::Node& root);
void BuildMenuAndRules(tv::Node& root, Roullate_UI_Manager* ui);
void BuildLeaveDialog(tv::Node& root);

}  // namespace rl_layout
