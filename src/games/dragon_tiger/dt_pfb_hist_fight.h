#pragma once
// One row of the full history list: both cards' ranks and the winner's mark.
#include <string>

#include "platform/scene/node.h"

class DT_PFB_HIST_FIGHT : public tv::Behaviour {
public:
    tv::Node* Dragon_No = nullptr;
    tv::Node* Tiger_No = nullptr;
    tv::Node* Dragon_Ring = nullptr;
    tv::Node* Tiger_Ring = nullptr;

    // A result entry: "winner|dragonCard&tigerCard".
    void SET_DATA(const std::string& entry);
};

// The rank after a card id's "-" as the row shows it (A, 2..10, J, Q, K).
std::string DT_RankText(const std::string& cardId);
