#pragma once
// The pieces the Slots scene is built from (slot_layout.cpp puts the
// machine together, slot_layout_panels.cpp the banner and the pop-ups).
#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/scene/node.h"
#include "ui/popup.h"
#include "ui/theme.h"

class Slot_Manu;

namespace slot_layout {

// The reels: five columns of three rows.
inline constexpr float kCellW = 150;
inline constexpr float kCellH = 130;
inline constexpr tv::Vec2 kSymbolSize{132, 116};
inline constexpr tv::Vec2 kMachinePos{0, 8};
// Strip pictures above the result cells of each reel strip.
inline constexpr int kStripPictures = 7;

// The centre of cell (reel, row) in the machine's coordinates.
inline tv::Vec2 CellPos(int reel, int row) { return {(reel - 2) * kCellW, (row - 1) * kCellH}; }

// Dark plates of the control bar and the top bar.
inline constexpr ui::PanelLook kWell{ui::kVelvetWell, 14, 2, ui::kGold.WithAlpha(0.7f)};

// A picture of the machine ("name" under images/slots) or of the base client ("common/...").
tv::Node* Pic(tv::Node* parent, const std::string& name, tv::Vec2 pos, tv::Vec2 size, const std::string& asset);
// A round dark button with a gold rim.
tv::Node* RoundButton(tv::Node* parent, const std::string& name, tv::Vec2 pos, std::function<void()> onClick,
                      float size = 58);
// The machine's pop-ups: the velvet panel, its red band with the title in
// gold.
inline const ui::PopupFrame kFrame{
    {ui::kVelvet, 24, 4, ui::kGold},
    {.titleName = "TxtHeader",
     .look = {ui::Fill(tv::Color::Rgb(0xc00a1f), tv::Color::Rgb(0x5a0008)), 14, 2, ui::kGold},
     .titleColor = ui::kGold},
    56};
// A pop-up of the machine, in its frame; a close button when `closeName` is
// given.
ui::Popup SlotPopup(tv::Node* root, const std::string& name, tv::Vec2 panelSize, const std::string& title,
                    const std::string& closeName = {});

// The banner and the pop-ups, in the order they stack.
void BuildFreeSpin(tv::Node& root);
void BuildBigWin(tv::Node& root);
void BuildLuckyPlayers(tv::Node& root);
Slot_Manu* BuildMenu(tv::Node& root);
void BuildRules(tv::Node& root, Slot_Manu* menu);
void BuildLeaveDialog(tv::Node& root);

}  // namespace slot_layout
