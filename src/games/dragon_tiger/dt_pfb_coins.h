#pragma once
// A chip token on the table, from its bet broadcast until the table is
// cleared; at the payout it gathers on the winning side and flies to a
// winner.
#include <string>

#include "platform/event.h"
#include "platform/scene/node.h"
#include "platform/timer/scheduler.h"

// One scene unit of the table in layout pixels: chips land within 1.1 units
// of their area's point.
inline constexpr float kDT_SceneUnit = 40.f;
inline constexpr float kDT_ChipSize = 46.f;

class DT_PFB_COINS : public tv::Behaviour {
public:
    tv::Node* MyCoin_IMG = nullptr;  // the chip picture
    std::string artwork;             // the chip artwork shown; "" = template

    void OnEnable() override;
    void OnDisable() override;
    void SetArtwork(const std::string& amountText);

private:
    void Kill();
    void WinMove();
    tv::Task PayoutFlight();
    tv::Subscription kill_, move_;
};

// Makes a token under `area`, at the template's size (scale 0.4).
tv::Node* DT_MakeCoin(tv::Node* area);
