#pragma once
// The builders of what every table game's scene has, on the ui kit: the
// seats, the player's own panel, the chip row, everyone else's button, the
// round plate and menu button of the top bar, the start and stop banners, the
// online users' pop-up and the animator states they play. A game's layout
// calls them with its own classes (DT_Player, Roullate_BetSelection, ...) and
// a small look record of what differs: names, sizes, colours, its pictures.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "games/table/online_users.h"
#include "games/table/seat.h"
#include "games/table/seat_manager.h"
#include "games/table/table.h"
#include "platform/math.h"
#include "platform/scene/node.h"
#include "ui/popup.h"
#include "ui/theme.h"

namespace tablekit {

// A game's picture by its name ("seat.svg"), or the base client's ("common/...").
using AssetOf = std::string (*)(std::string_view name);
// Makes the game's win ring class on a ring node (WinRingNode).
using WinRingOf = WinRing* (*)(tv::Node* ring);

// ---- animator states ----------------------------------------------------------------

// "LeftPlayerChaalAnim": a bettor's picture bounces as the chip leaves it.
void AddChaalState(tv::Node* n);
// "StartBet_Anim": a banner pops up, stays and goes.
void AddBannerState(tv::Node* banner);
// "WinPlusMinus_Anim": the result floats up from the picture and fades away.
void AddResultState(tv::Node* label);

// ---- pieces ---------------------------------------------------------------------------

// A round dark button with a gold rim for the table's corners.
tv::Node* RoundButton(tv::Node* parent, const std::string& name, tv::Vec2 pos, std::function<void()> onClick);
// Server pictures are square; a ring in the colour behind them covers the
// corners so the picture reads as round under its VIP ring.
void PictureMask(tv::Node* parent, tv::Vec2 pos, float side, tv::Color behind);
// The gold ring of a win around a picture of diameter `d`, with its sparks;
// hidden until the win ring shows it.
tv::Node* WinRingNode(tv::Node* parent, tv::Vec2 pos, float d);
// The result after a payout: a dark pill ("Win_Plus_Minus_Anim", into
// `anim`) that pops up with the amount; returns the amount's label.
tv::Node* ResultLabel(tv::Node* parent, tv::Vec2 pos, tv::Node*& anim, const ui::PanelLook& look);

// The table's chips: their sound source "Coin_Audio_Source" on `host`, the
// token template, and the seat manager's artwork names for `values` and its
// empty seat's picture.
void SetUpChips(tv::Node* host, Table* table, SeatManager* seats, std::function<tv::Node*(tv::Node* area)> token,
                const std::vector<int>& values);

// ---- seats ----------------------------------------------------------------------------

struct SeatLook {
    AssetOf asset = nullptr;
    float scale = 0.9f;
    WinRingOf winRing = nullptr;  // none: the seat has no win ring
    tv::Color maskBehind{};
    float labelWidth = 120;
    float nameY = 45, nameSize = 17;
    float chipsY = 66, chipsSize = 16;
    ui::PanelLook result{};
    std::string emptySeat = {};  // the picture of an empty seat
};

// The seat's nodes and their wiring, once the game's seat class is on `s`.
void FillSeat(tv::Node* s, Seat* seat, const SeatLook& look);

// Player_0, Player_1, ... at `positions`, into the seat manager's and the
// table's seat lists.
template <class S>
void BuildSeats(tv::Node& root, Table* table, SeatManager* seats, const std::vector<tv::Vec2>& positions,
                const SeatLook& look) {
    for (size_t i = 0; i < positions.size(); ++i) {
        tv::Node* s = tv::MakeNode(&root, "Player_" + std::to_string(i), positions[i], {140, 170});
        s->scale = {look.scale, look.scale};
        S* seat = s->AddBehaviour<S>();
        FillSeat(s, seat, look);
        seats->Player_Bot_List.push_back(seat);
        table->Total_Player_OBJ_List.push_back(seat);
    }
}

// ---- the player's strip ------------------------------------------------------------------

struct OwnPanelLook {
    AssetOf asset = nullptr;
    ui::PanelLook strip{};
    WinRingOf winRing = nullptr;
    tv::Color maskBehind{};
    std::string picName = "User_Pic";
    std::string nameLabel = "Txt_MyUserName";
    std::string chipsLabel = "Txt_MyUser_Chips";
    ui::PanelLook result{};
};

// The player's own panel, bottom left: picture, name, balance, result.
void BuildOwnPanel(tv::Node& root, Table* table, SeatManager* seats, const OwnPanelLook& look);

struct ChipRowLook {
    AssetOf asset = nullptr;
    ui::PanelLook strip{};
    std::vector<int> values = {};
    AssetOf chipSprite = nullptr;  // a chip's picture by its amount text
    // The look of the ring on the chosen chip: its glow and edge.
    std::function<void(tv::Node* ring)> ringArt = {};
    ui::Fill tick{};
};

// The chip row's nodes and the ring and tick on the chosen chip; `addButton`
// makes the game's chip button on each chip and gives it its value.
void BuildChipRow(tv::Node& root, Table* table, const ChipRowLook& look,
                  const std::function<void(tv::Node* chip, int value)>& addButton);

template <class B>
void BuildChipRow(tv::Node& root, Table* table, const ChipRowLook& look) {
    BuildChipRow(root, table, look, [](tv::Node* chip, int value) { chip->AddBehaviour<B>()->MyValue = value; });
}

struct OthersLook {
    ui::PanelLook strip{};
    std::string title = {};
    std::string hint = {};
    tv::Color hintColor{};
};

// Everyone else at the table, bottom right: where their chips start and their
// winnings go, and the button of the online users list.
void BuildOthers(tv::Node& root, Table* table, const OthersLook& look, std::function<void()> openList);

// ---- the top bar --------------------------------------------------------------------------

// The menu button, top left.
void BuildMenuButton(tv::Node& root, std::function<void()> openMenu);
// The round's id on a plate beside it; returns the id's label ("TxtGameID").
tv::Node* BuildRoundPlate(tv::Node& root, const std::string& caption, const ui::PanelLook& plate);

// The start and stop banners at height `y`.
void BuildBetBanners(tv::Node& root, float y, AssetOf asset, tv::Node*& start, tv::Node*& stop);

// ---- the online users -----------------------------------------------------------------------

struct OnlineUsersLook {
    AssetOf asset = nullptr;
    std::string title = {};
    std::string rowNode = {};         // each row's node
    std::string picName = "UserPIC";  // the row's picture
    bool numbered = true;             // a number before each row
    float picX = -180, nameX = -40, nameWidth = 200;
    tv::Color rowFill{};
};

// The pop-up and its rows, once the game's list class is on the pop-up.
void FillOnlineUsers(const ui::Popup& popup, OnlineUsers* list, const OnlineUsersLook& look,
                     std::function<OnlineUserRow*(tv::Node* row)> addRow);

template <class L, class R>
L* BuildOnlineUsers(tv::Node& root, const ui::PopupFrame& frame, const OnlineUsersLook& look) {
    ui::Popup p = ui::BuildPopup(&root, "Online_User_Panel",
                                 ui::PopupSpec({600, 560}).Framed(frame, look.title).WithClose("BTN_CLOSE"));
    L* list = p.root->AddBehaviour<L>();
    FillOnlineUsers(p, list, look, [](tv::Node* row) -> OnlineUserRow* { return row->AddBehaviour<R>(); });
    return list;
}

}  // namespace tablekit
