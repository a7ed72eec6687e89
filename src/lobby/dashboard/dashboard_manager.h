#pragma once
// The lobby ("Dashboard"): the header with the player's record, the sliding
// advert banner, the jump back into a game the server still runs for the
// player, the launch of the built-in games and the two header buttons.
#include <string>
#include <vector>

#include "platform/scene/node.h"

class GameTile;
class IMGLoader;

class DashboardManager : public tv::Behaviour {
public:
    static DashboardManager* Inst;

    // A banner picture and the name the banner click goes by.
    struct Picture {
        std::string name;   // "ad_1"
        std::string asset;  // "lobby/banner_1.svg"
    };

    tv::Node* Txt_Dash_Name = nullptr;
    tv::Node* Txt_Dash_Chips = nullptr;
    tv::Node* Txt_Dash_Bonus = nullptr;
    tv::Node* Txt_Dash_ID = nullptr;
    IMGLoader* Pic_Dash = nullptr;
    tv::Node* User_VipRing = nullptr;
    tv::Node* Girl = nullptr;
    tv::Node* Girl_Source = nullptr;
    tv::Node* Girl_Destination = nullptr;
    Picture Girl1_SP;
    Picture Girl2_SP;
    // The tiles of the games that come in packages, in the lobby's order
    // (Dragon Tiger, Roulette, Crash).
    std::vector<GameTile*> Addrasable_Scene_List;

    ~DashboardManager() override;
    void Awake() override;
    void Start() override;

    void SET_DASHBOARD_DATA();
    void PLAY_GAME(int Index);
    void CLICK_GIRL(tv::Node* girl);
    void BTN_Header_Support();
    void Btn_Header_Bonus_Info();
    void Btn_Header_Bonus_Info_YES();
    void Girl_Come();
    void Girl_GO();

    // Build position of the scene PLAY_GAME opens for an Index (the game
    // module at that index); -1 for none.
    static int BuildIndexOf(int Index);
    // Tile of a rejoin game type: the tile of the game module the server's
    // type names ("dragon_tiger", "roulette", "crash_game"); -1 for a type
    // no tile plays.
    int TileOfGameType(const std::string& gameType) const;
    // The banner picture's name: the one of Girl1_SP/Girl2_SP it shows, else
    // the file name without folder and extension.
    std::string PictureNameOf(const tv::Node* image) const;
    // The default number format: shortest plain decimal (0, 7.5, 1000000).
    static std::string PlainNumber(double v);

private:
    tv::Node* Popup(const char* name) const;
};
