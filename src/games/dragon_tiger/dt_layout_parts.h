#pragma once
// The pieces the Dragon Tiger scene is built from, on the ui kit: the
// table's looks in the theme's colours, its buttons, the pop-up frame, and
// the builders of the scene's own pop-ups (dt_layout_panels.cpp); the menu,
// rules and leave dialog are the game kit's (games/common/game_layout.h).
// BuildDragonTigerScene (dt_layout.cpp) puts them together, one builder per
// region.
#include <string>

#include "platform/math.h"
#include "platform/scene/node.h"
#include "ui/popup.h"
#include "ui/theme.h"

class DT_UI_Manager;

namespace dt_layout {

// The flat dark of the strips under the felt; the masks round the pictures
// in them are of the same colour.
inline constexpr tv::Color kWell = ui::kVelvetWell.top;
// The player's panel, the chip row and the other players' button.
inline constexpr ui::PanelLook kStrip{ui::Fill(kWell), 20, 2.5f, ui::kGold.WithAlpha(0.75f)};
// The panels inside the pop-ups (statistics, the last rounds).
inline constexpr ui::PanelLook kInset{ui::kVelvetWell, 16, 1, ui::kGold.WithAlpha(0.35f)};
// A dark plate on the table: the round id, a result.
inline constexpr ui::PanelLook kPlate{ui::kPlateShade, ui::kPill, 1.5f, ui::kGold.WithAlpha(0.6f)};
// The rows of the online users list; their picture masks match.
inline constexpr tv::Color kRowFill = ui::kVelvetPill.bottom;

// A picture of the game's package (or of the base client: "common/...").
tv::Node* Pic(tv::Node* parent, const std::string& name, tv::Vec2 pos, tv::Vec2 size, const std::string& asset);
// The table's pop-ups: the velvet panel, its gold-rimmed band with the title
// in gold.
inline const ui::PopupFrame kFrame{
    {ui::kVelvet, 22, 4, ui::kGold},
    {.look = {ui::kVelvetPill, 14, 2, ui::kGold.WithAlpha(0.7f)}, .titleColor = ui::kGold},
    58};
// The pop-ups, in the order they stack.
void BuildOnlineUsers(tv::Node& root);
void BuildFullHistory(tv::Node& root);
void BuildMenuAndRules(tv::Node& root, DT_UI_Manager* ui);
void BuildLeaveDialog(tv::Node& root);

}  // namespace dt_layout
