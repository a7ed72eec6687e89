// The Roulette scene's pop-ups and overlays: the wait for the next round,
// the online users, the slide-in menu with its rules, and the leave dialog;
// and the small pieces the other builders share.
#include "games/roulette/rl_assets.h"
#include "games/roulette/rl_exit_popup.h"
#include "games/roulette/rl_layout_parts.h"
#include "games/roulette/rl_manu.h"
#include "games/roulette/rl_online_user_manager.h"
#include "games/roulette/rl_ui_manager.h"
#include "platform/scene/animator.h"
#include "platform/tween/tween.h"
#include "games/common/game_layout.h"
#include "games/table/table_layout.h"
#include "session/overlays.h"
#include "ui/kit.h"

using tv::Color;
using tv::Node;
using tv::Vec2;

namespace rl_layout {

std::string Say(const char* label, const char* english) { return labels::Say("Roulette", label, english); }

Node* Pic(Node* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& asset) {
    Node* n = ui::Picture(parent, name, pos, size, asset.empty() ? std::string() : RL_Asset(asset));
    n->blocksRaycasts = false;
    return n;
}

void BuildWaitPopup(Node& root, Roullate_UI_Manager* ui) {
    // Over the felt, which takes no bets until the next round opens; it lets
    // every tap through.
    Node* wait = ui::Panel(&root, "Wait_For_NewRound", {192, -120}, {480, 118},
                           {ui::Fill(Color::Rgb(0x0a3a22, 0.97f), Color::Rgb(0x02160c, 0.97f)), 22, 3, ui::kGold});
    wait->blocksRaycasts = false;
    ui::Label(wait, "Title", {0, -20}, {430, 40}, Say("Txt_Wait_Title", "PLEASE WAIT"), 30, ui::kGold, true);
    ui::Label(wait, "Message", {0, 22}, {430, 30}, Say("Txt_Wait_Message", "The next round starts soon"), 21,
              ui::kCream);
    wait->Hide();
    ui->Wait_For_NewRound = wait;
}

void BuildOnlineUsers(Node& root) {
    tablekit::BuildOnlineUsers<Roullate_Online_User_Manager, PFB_Online_Roulate_User>(
        root, kFrame,
        {.asset = RL_Asset,
         .title = Say("Txt_Online_Title", "PLAYERS AT THE TABLE"),
         .rowNode = "PFB_Online_Roulate_User",
         .picName = "Pic",
         .numbered = false,
         .picX = -206,
         .nameX = -52,
         .nameWidth = 220,
         .rowFill = kRowFill});
}

void BuildMenuAndRules(Node& root, Roullate_UI_Manager* ui) {
    gamekit::MenuLayout menu;
    menu.node = "Roullate_Manu";
    menu.look = {ui::Fill(Color::Rgb(0x0a3a22, 0.98f), Color::Rgb(0x021a0f, 0.99f)), 0, 3, ui::kGold};
    // "Exit_Game" is the leave button on the top bar; the menu's row beside
    // "Rules_Open" has its own name, so a script's "click Exit_Game" finds one.
    menu.lobbyButton = "Lobby_Open";
    menu.onLobby = [ui](gamekit::Menu&) { ui->Exit_Game(); };
    menu.rulesIcon = RL_Asset("icon_wheel.svg");
    Roullate_Manu* manu = gamekit::BuildMenu<Roullate_Manu>(root, menu);

    gamekit::RulesLayout rules;
    rules.title = Say("Txt_Rules_Title", "ROULETTE RULES");
    const std::pair<const char*, const char*> paragraphs[] = {
        {"Txt_Rule_1", "The wheel has 37 pockets, 0 to 36. Each round one number wins."},
        {"Txt_Rule_2", "Pick a chip below the table, then touch a number or an outside bet while the countdown runs."},
        {"Txt_Rule_3", "A single number pays 35 to 1. A dozen or a column pays 2 to 1."},
        {"Txt_Rule_4", "Red or black, odd or even, 1 to 18 or 19 to 36 pay 1 to 1. On 0 every outside bet loses."},
        {"Txt_Rule_5", "The ball lands in the winning pocket, the winning spots glow and the chips go to the winners."},
    };
    for (const auto& [label, english] : paragraphs) rules.paragraphs.push_back(Say(label, english));
    for (Color c : {Color::Rgb(0xd42a32), Color::Rgb(0x2e2e36), Color::Rgb(0x22b062)})
        rules.bullets.push_back({ui::Fill(c), ui::kRound, 2, ui::kGold});
    gamekit::BuildRules(root, manu, kFrame, rules);
}

void BuildLeaveDialog(Node& root) {
    gamekit::BuildLeaveDialog<Roullate_Exit_Popup>(
        root, kFrame,
        {.node = "Roullate_Exit_Popup",
         .title = Say("Txt_Leave_Title", "LEAVE TABLE"),
         .message = Say("Txt_Leave_Message", "Leave the table and go back to the lobby?"),
         .leave = Say("Txt_Leave_Yes", "LEAVE"),
         .stay = Say("Txt_Leave_No", "STAY")});
}

}  // namespace rl_layout
