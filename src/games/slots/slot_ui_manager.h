#pragma once
// The machine's controls and displays: the lines played (1 to 9), the bet
// per line from the server's list, the total bet, the player strip, the
// jackpot, the lucky player line, the winning lines lit after a spin and
// the blurred strip pictures of spinning reels.
//
// The bet and lines are sent as their texts show them. Before the server's
// bet list has arrived there is no bet to choose or multiply, so the line,
// bet and MAX controls do nothing until then; MAX takes the eighth entry,
// or the last of a shorter list.
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/json/json.h"
#include "platform/scene/node.h"

class IMGLoader;

namespace slot_lines {
inline constexpr int kLines = 9;
inline constexpr int kReels = 5;
// The row (0 top) of each reel for paylines 1 to 9, as the server pays them.
inline constexpr int kRows[kLines][kReels] = {{1, 1, 1, 1, 1}, {0, 0, 0, 0, 0}, {2, 2, 2, 2, 2},
                                              {0, 1, 2, 1, 0}, {2, 1, 0, 1, 2}, {0, 0, 1, 2, 2},
                                              {2, 2, 1, 0, 0}, {1, 0, 0, 0, 1}, {1, 2, 2, 2, 1}};
// The cell (row * 5 + reel) of payline `line` (1..9) on `reel`.
inline int Cell(int line, int reel) { return kRows[line - 1][reel] * kReels + reel; }
}  // namespace slot_lines

class Slot_UI_Manager : public tv::Behaviour {
public:
    static Slot_UI_Manager* Inst;
    static constexpr float kDimmedGlow = 0.47058824f;  // 120 of 255

    tv::Node* Txt_UserName = nullptr;
    tv::Node* TxtChips = nullptr;
    tv::Node* TxtGameID = nullptr;
    tv::Node* Txt_LuckyPlayerName = nullptr;
    tv::Node* Txt_Jackpot = nullptr;
    tv::Node* Txt_Line = nullptr;
    tv::Node* Txt_Bet = nullptr;
    tv::Node* Txt_Total_Bet = nullptr;
    tv::Node* Txt_Total_Won = nullptr;
    IMGLoader* User_Pic = nullptr;

    std::vector<std::string> BetList;  // as the server sent it
    int Bet_Index = 0;
    int Line_PL = 9;

    std::vector<tv::Node*> Line_OBJ;                                   // indicator i shows payline i + 1
    std::array<std::vector<tv::Node*>, slot_lines::kLines> Line_Glow;  // Line1_Glow ... Line9_Glow
    std::vector<std::vector<tv::Node*>> Line_Glow_LIST;
    std::vector<std::string> All_Item_Sprite_Glow;  // named like the symbols
    std::vector<std::string> All_Item_Sprite;
    std::array<std::vector<tv::Node*>, slot_lines::kReels> List_Item_Images;  // List_Item1_Images ...
    std::vector<std::string> List_Blur_Sprite;                                // one per strip position

    ~Slot_UI_Manager() override;
    void Awake() override;
    void OnEnable() override;
    // The machine's captions in the player's language.
    void Start() override;

    // Controls ("p" plus, anything else minus).
    void Btn_Line_Plus_Minus(const std::string& arg);
    void Btn_Bet_Plus_Minus(const std::string& arg);
    void BTN_MAX();

    // Server data.
    void SET_BET_LIST_DATA(const Json& list);
    void SET_USER_DATA(const Json& data);
    void Update_JACKPOT(const Json& data);
    void SET_LUCKY_PLAYER(const Json& data);
    // The wallet after "UPDATED_WALLET", "n2".
    void SET_WALLET(double chips);
    void SET_TOTAL_WON(double total);

    // The result sequence.
    void Hide_All_Lines();
    void Change_Blur_Image();
    void Show_Win_Line(const Json& data);

    void Line(int n);
    void Calculate_Total_Bet();
    void START_BOX_ANIM(int line, int count, const std::string& item);

    // `text` (a decimal number) times `times`, exactly, in plain form ("4.5"
    // x 2 = "9"); nullopt when it is not a number.
    static std::optional<std::string> TimesText(const std::string& text, int times);

private:
    void Click() const;
    // The bet list's entry at Bet_Index, kept inside the list (a shorter
    // list may have come since the index was chosen).
    const std::string& BetShown();
    void DimCells(const std::vector<std::pair<int, int>>& litLines, const std::vector<std::string>& litItems);
    bool enabledOnce_ = false;
};
