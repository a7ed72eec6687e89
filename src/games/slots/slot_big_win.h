#pragma once
// The win banner after a spin: one entry per winning line (as many as it
// has), the total won since the scene started, and for a big win, a jackpot
// or free spins their title, coins and sound. It closes itself 3 s later
// and opens the machine's input again then; a spin without winning lines
// opens no banner and gives the input back at once.
//
// One kind of banner per spin, in this order: big win, jackpot, free spins,
// ordinary win. The free-spin pop-up stays open across spins until an
// ordinary win, or a big win or jackpot without free spins, takes it away.
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/scene/node.h"

class Slot_Big_Items : public tv::Behaviour {
public:
    tv::Node* TxtPrice = nullptr;    // the line's reward
    tv::Node* IMG_Result = nullptr;  // the winning symbol
};

class Slot_BigWin : public tv::Behaviour {
public:
    static Slot_BigWin* Inst;
    static constexpr double kOpenSeconds = 3.0;

    tv::Node* BigWin_OBJ = nullptr;  // the special win's title and rays
    tv::Node* IMG_Big_Win_Jackpot = nullptr;
    std::string SP_Big_Win, SP_Jackpot, SP_FreeSpin;
    tv::Node* BIG_Coin_Partical_OBJ = nullptr;
    tv::Node* Jackpot_Coin_Partical_OBJ = nullptr;
    tv::Node* FreeSpin_Coin_Partical_OBJ = nullptr;
    tv::Node* Simple_Coin_Partical_OBJ = nullptr;
    std::vector<Slot_Big_Items*> BigList_Items;

    ~Slot_BigWin() override;
    void Awake() override;

    void Open_BigWin_SC(const Json& data);
    void Close_BigWin_SC();

private:
    void Coins(tv::Node* effect);
    float itemGap_ = -1;  // between two entries, as laid out
};

class Slot_FreeSpin : public tv::Behaviour {
public:
    static Slot_FreeSpin* Inst;
    tv::Node* Txt_FreeSpin_Count = nullptr;

    ~Slot_FreeSpin() override;
    void Awake() override;
    void OPEN_FREE_SPIN(int count);
    void CLOSE_FREE_SPIN();
    // Taken away at once (scale 0).
    void HIDE_FREE_SPIN();
};
