#pragma once
// One chip button of the chip row. Touching it selects its value for the
// player's next bets; every other chip button greys out.
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/math.h"
#include "platform/scene/node.h"

class DT_BetSelection : public tv::Behaviour {
public:
    std::string MyBetSelected;  // the button's name
    bool Selected = false;
    int32_t MyValue = 0;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void ON_Box_Click();
    void IM_SELECTED(const std::string& chipName);

    static constexpr tv::Color kSelected{1, 1, 1, 1};
    static constexpr tv::Color kUnselected{0.5f, 0.5f, 0.5f, 1};
    // The tint the button's image shows.
    tv::Color Tint() const { return tint_; }

private:
    void Select(bool withSound);
    void SetTint(tv::Color c);
    tv::Subscription sub_;
    tv::Color tint_ = kSelected;
    // The chip's art is several shapes; each keeps its own colour under the tint.
    std::vector<std::pair<tv::Ref<tv::Node>, tv::Color>> art_;
};
