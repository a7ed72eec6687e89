#pragma once
// One bet spot of the table: a number ("7_b") or an outside bet ("red").
//
// Touching a spot announces its name on the hub; the spot of that name shows
// its highlight and sends the player's bet with its bet id, every other spot
// hides its highlight, so the highlight marks the spot of the last bet. The
// hub's reset hides every highlight. A winning spot plays the highlight's
// "Glow_HightLight_Anim".
#include <string>

#include "platform/event.h"
#include "platform/scene/node.h"

class Roullate_NumberClicked : public tv::Behaviour {
public:
    std::string MyBetSelected;  // the spot's node name
    tv::Node* Glow = nullptr;   // the highlight: the spot's first child
    tv::Node* Glow_Anim = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void IM_SELECTED(const std::string& spotName);
    void HideGlow();
    // The spot's bet id: its name without a trailing "_b".
    std::string BetId() const;
    // The highlight marks this spot as the one last bet on.
    bool Marked() const { return marked_; }

private:
    tv::Subscription select_, reset_;
    bool marked_ = false;
};
