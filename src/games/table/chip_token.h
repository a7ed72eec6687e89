#pragma once
// A chip token on the table, from its bet broadcast until the table is
// cleared (the hub's chip kill). At the payout (the hub's chip payout
// flight) it gathers, then flies to one of the winners and starts the
// seats' result display.
//
// Shared by every table: the gather point is the table's (Table::
// GatherPoint); with no destinations the token stays there until it is
// destroyed. Otherwise it waits, picks a destination uniformly at random
// from the table's TargetList and flies there in 1 s (easeOutExpo). Every
// token draws its own delay and destination.
//
// Policy (ChipTokenPolicy): hub (chip kill and payout flight), sprite (the
// chip artwork for an amount text), gatherSeconds (DT 0.5, Roulette 0.7),
// pause with a random share in [pauseLo, pauseHi] before the last flight
// (DT 0.7 + [0.3, 0.5]; Roulette 0.75 + [0.5, 1.0]), showOnGather (Roulette:
// a hidden token shows again), shrinkSpeed (Roulette 3: the token shrinks
// away on its last flight; 0: it keeps its size).
#include <functional>
#include <string>
#include <string_view>

#include "games/table/hub.h"
#include "platform/event.h"
#include "platform/scene/node.h"
#include "platform/timer/scheduler.h"

namespace tablekit {

struct ChipTokenPolicy {
    const Hub* hub = nullptr;
    std::function<std::string(std::string_view amount)> sprite = {};
    float gatherSeconds = 0.5f;
    double pause = 0.7;
    float pauseLo = 0.3f, pauseHi = 0.5f;
    bool showOnGather = false;
    float shrinkSpeed = 0;
};

// A token's nodes under `area` (the game's PFB_COINS template makes its token
// class on the returned node): "PFB_COINS" at 0.4 scale and its picture
// "MyCoin_IMG", both letting the pointer through.
tv::Node* TokenNodes(tv::Node* area, float size, tv::Node*& img);

template <class T>
tv::Node* MakeToken(tv::Node* area, float size, const std::function<void(tv::Node* img)>& art) {
    tv::Node* img = nullptr;
    tv::Node* token = TokenNodes(area, size, img);
    art(img);
    token->AddBehaviour<T>()->MyCoin_IMG = img;
    return token;
}

class ChipToken : public tv::Behaviour {
public:
    tv::Node* MyCoin_IMG = nullptr;  // the chip picture
    std::string artwork;             // the chip artwork shown; "" = template

    explicit ChipToken(ChipTokenPolicy policy);
    void OnEnable() override;
    void OnDisable() override;
    void SetArtwork(const std::string& amountText);

private:
    void Kill();
    void WinMove();
    tv::Task PayoutFlight();
    ChipTokenPolicy policy_;
    tv::Subscription kill_, move_;
};

}  // namespace tablekit
