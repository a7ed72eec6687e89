#pragma once
// The pieces the Crash scene is built from (crash_layout.cpp puts them
// together): its colours, the pictures of its package, the round buttons of
// the top bar, its pop-up frame, and the builders of its regions.
#include <functional>
#include <string>

#include "ui/kit.h"

class CrashController;
class Crash_UI_Manager;

namespace crash_layout {

using tv::Node;
using tv::Vec2;

// The night sky's palette next to the theme's.
inline constexpr tv::Color kNight = tv::Color::Rgb(0x0b0826);
inline constexpr tv::Color kTrail = tv::Color::Rgb(0xffb347);
inline constexpr tv::Color kWinGreen = tv::Color::Rgb(0x6dff9e);
inline constexpr tv::Color kCashOutGold = tv::Color::Rgb(0xffe39a);
inline constexpr ui::PanelLook kBarPlate{ui::kVelvetBar, 18, 2, ui::kGoldDeep};
inline constexpr ui::PanelLook kInset{ui::kVelvetWell, 14, 1.5f, ui::kGoldDeep};
// The pop-ups: the velvet panel, its gold-rimmed band with the title in gold.
inline const ui::PopupFrame kFrame{
    {ui::kVelvet, 22, 4, ui::kGold},
    {.look = {ui::kVelvetPill, 14, 2, ui::kGold.WithAlpha(0.7f)}, .titleColor = ui::kGold},
    56};

// A picture of the crash package ("rocket.svg") or of the base client ("common/...").
Node* Pic(Node* parent, std::string name, Vec2 pos, Vec2 size, const std::string& asset);
// A round button of the bars: the package's icon picture ("icon_menu.svg").
Node* IconButton(Node* parent, std::string name, Vec2 pos, float size, const std::string& icon,
                 std::function<void()> onClick);
// A pop-up in the game's frame (the title node is `titleName`) and, when
// named, its close button.
ui::Popup CrashPopup(Node* root, const std::string& name, Vec2 panelSize, const std::string& title,
                     const std::string& titleName, const std::string& closeName = {});

// The regions, in the order they stack.
void BuildBetPanel(Node& root, CrashController* cc, Crash_UI_Manager* ui);
void BuildKeypad(Node& root, CrashController* cc);
void BuildFullHistory(Node& root);
void BuildMenuAndRules(Node& root);
void BuildLeaveDialog(Node& root);

}  // namespace crash_layout
