#pragma once
// One chip button of a table's chip row. Touching it announces its name on
// the hub; the button of that name becomes the chosen chip (full colour, the
// table's ring and tick markers on it, its value the table's
// Selected_Bet_Amount) and every other one greys out (0.5, 0.5, 0.5, 1).
// The button named `first` starts chosen, silently.
//
// Policy (ChipButtonPolicy): hub (the chip choice), click (on the touch and
// again on the selection: DT effect 0; Roulette none), first ("Coin_10").
#include <string>
#include <vector>

#include "games/common/sound_manager.h"
#include "games/table/hub.h"
#include "platform/event.h"
#include "platform/math.h"
#include "platform/scene/node.h"
#include "platform/scene/ref.h"

namespace tablekit {

struct ChipButtonPolicy {
    const Hub* hub = nullptr;
    gamekit::Effect click;
    std::string first = "Coin_10";
};

class ChipButton : public tv::Behaviour {
public:
    std::string MyBetSelected;  // the button's name
    bool Selected = false;
    int32_t MyValue = 0;

    explicit ChipButton(ChipButtonPolicy policy);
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
    ChipButtonPolicy policy_;
    tv::Subscription sub_;
    tv::Color tint_ = kSelected;
    // The chip's art is several shapes; each keeps its own colour under the tint.
    std::vector<std::pair<tv::Ref<tv::Node>, tv::Color>> art_;
};

}  // namespace tablekit
