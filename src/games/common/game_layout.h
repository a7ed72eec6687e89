#pragma once
// The builders of the pop-ups every game has, on the ui kit: the slide-in
// menu, the rules panel and the leave dialog. A game's scene calls them with
// its kit class (its DT_Settings, Crash_Exit, ...) and a small record of what
// differs: names, texts, icons and looks. The pop-ups are framed by the
// game's ui::PopupFrame.
//
//   DT_Settings* menu = gamekit::BuildMenu<DT_Settings>(root, {...});
//   gamekit::BuildRules(root, menu, kFrame, {...});
//   gamekit::BuildLeaveDialog<DT_Exit_Popup>(root, kFrame, {...});
#include <functional>
#include <string>
#include <vector>

#include "games/common/leave_dialog.h"
#include "games/common/menu.h"
#include "platform/scene/node.h"
#include "ui/popup.h"

namespace gamekit {

// The menu: a panel sliding in from "SettingSource" to `openAnchor`, the
// logo, its close button, and the lobby, rules, music and sound rows. It is
// built in English: the stored language replaces the words when it starts.
struct MenuLayout {
    std::string node;                               // the menu's node ("DT_Settings")
    std::string openAnchor = "SettingDestination";  // the node it slides open to
    ui::PanelLook look{ui::kVelvetBar, 0, 3, ui::kGold};
    std::string lobbyButton = "Exit_Game";    // the lobby row's node
    std::function<void(Menu& menu)> onLobby;  // what the lobby row does
    std::string rulesIcon;                    // the rules row's picture
    tv::Vec2 iconSize{50, 50};
};

// The nodes of the menu, before its controller is added (BuildMenu).
tv::Node* MenuPanel(tv::Node& root, const MenuLayout& layout);
// The menu's contents, wired to `menu`.
void FillMenu(tv::Node* panel, Menu* menu, const MenuLayout& layout);

template <class M>
M* BuildMenu(tv::Node& root, const MenuLayout& layout) {
    tv::Node* panel = MenuPanel(root, layout);
    auto* menu = panel->AddBehaviour<M>();
    FillMenu(panel, menu, layout);
    return menu;
}

// The rules: a pop-up "Rules_SC" with a scrolling list of paragraphs, each
// with a bullet. The menu opens and closes it.
struct RulesLayout {
    std::string title = {};
    std::string titleName = {};  // empty: the frame's
    std::vector<std::string> paragraphs;
    tv::Vec2 size{780, 560};
    std::string contentName = "Rules_Content";  // the scroll list's content node
    float rowHeight = 78;
    float textHeight = 74;
    float bulletSize = 22;
    float bulletY = -14;
    std::vector<ui::PanelLook> bullets;  // one per paragraph, in turn
    std::string textName = "Text";       // with numberTexts: "Txt_Rule_" and the paragraph's index
    bool numberTexts = false;
};

void BuildRules(tv::Node& root, Menu* menu, const ui::PopupFrame& frame, const RulesLayout& layout);

// The leave dialog: its question, and buttons to leave ("BTN_YES") and to
// stay ("Close_Popup").
struct LeaveLayout {
    std::string node = {};  // the dialog's node ("DT_Exit_Popup")
    std::string title = {};
    std::string message = {};
    std::string leave = "LEAVE";
    std::string stay = "STAY";
    std::string titleName = {};  // empty: the frame's
    std::string messageName = "Message";
    std::string leaveCaption = "Label";
    std::string stayCaption = "Label";
};

// The dialog's pop-up, before its controller is added (BuildLeaveDialog).
ui::Popup LeavePopup(tv::Node& root, const ui::PopupFrame& frame, const LeaveLayout& layout);
void FillLeaveDialog(const ui::Popup& popup, LeaveDialog* dialog, const LeaveLayout& layout);

template <class D>
D* BuildLeaveDialog(tv::Node& root, const ui::PopupFrame& frame, const LeaveLayout& layout) {
    ui::Popup p = LeavePopup(root, frame, layout);
    auto* dialog = p.root->AddBehaviour<D>();
    FillLeaveDialog(p, dialog, layout);
    return dialog;
}

}  // namespace gamekit
