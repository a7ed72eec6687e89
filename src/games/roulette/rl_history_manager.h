#pragma once
// The strip of recent winning numbers: each marker shows a number on its
// ball, green for 0, red for the red numbers, black for any other text.
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/scene/node.h"

class Roullate_Hist_Card : public tv::Behaviour {
public:
    tv::Node* Txt_Hist_No = nullptr;  // the number label, its first child
    tv::Node* BallIMG = nullptr;      // its own image
    void Awake() override;
};

class Roullate_History_Manager : public tv::Behaviour {
public:
    static Roullate_History_Manager* Inst;

    std::vector<Roullate_Hist_Card*> ROULLATE_HIST_LIST;  // the markers, newest first
    std::vector<std::string> Ball_Sprite;                 // 0 green, 1 red, 2 black

    ~Roullate_History_Manager() override;
    void Awake() override;

    // Marker i shows entry i of "last_win_cards"; markers past the entries
    // keep what they showed. False (and why in `failure`) when the list is
    // not one or an entry is not a number's text; the readable entries are
    // shown all the same.
    bool SET_HISTO(const Json& lastWinCards, std::string* failure = nullptr);

    // The ball picture index for a number's text.
    static int BallOf(const std::string& number);
};
