#pragma once
// The slot scene's conductor: joining, the spin control and the result
// sequence.
//
// The spin control reads the pointer every frame: a press released over it
// within `holdTime` spins once; a press held over it past `holdTime` starts
// automatic spinning (the server keeps spinning until the stop control
// says so). A tapped spin holds the spin lock until its result has played;
// a refused spin gives the lock back (and ends an automatic run), so the
// player can spin again.
//
// Each result runs the sequence: lines hidden, the showing spinner set's
// reels started 0.18 s apart, the strips blurred and the symbols set, the
// winning lines 1 s later, the banner 0.1 s after that. The sequence
// belongs to this object, so it ends with the scene.
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/math.h"
#include "platform/scene/node.h"
#include "platform/timer/scheduler.h"

class Slot_Manager : public tv::Behaviour {
public:
    static Slot_Manager* Inst;
    static constexpr double kReelGap = 0.18;
    static constexpr double kSymbolsToLines = 1.0;
    static constexpr double kLinesToBanner = 0.1;

    std::string GameID;
    bool CLICK_ACTION = true;   // the input gate
    bool Spin_Started = false;  // the spin lock of a tapped spin
    float holdTime = 1.0f;
    double startTime = 0;
    double timer = 0;
    bool held = true;
    bool held2 = true;
    tv::Node* Spin_Button = nullptr;
    tv::Node* Auto_Spin_Button = nullptr;
    std::vector<tv::Node*> All_Slot_Animator;    // spinner set 1's reels
    std::vector<tv::Node*> All_Slot_Animator_2;  // spinner set 2's reels
    double TotalWon_Chips = 0;
    bool splace = false;  // no intro picture
    tv::Node* OBJ_Splace = nullptr;

    ~Slot_Manager() override;
    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    void BTN_SPIN();
    void BTN_AutoSpin_Stop();
    void JOIN_OLD_GAME(const Json& data);
    // "SLOT_STOP_SPIN": a result, or with "done" the end of an automatic run.
    void STOP_SPIN(const Json& data);
    // "SLOT_START_SPIN" or "SLOT_PLACE_BET" with "err": the spin was refused.
    void SPIN_REFUSED(const Json& envelope);
    void Splace();
    // The stop control is showing: an automatic run is on.
    bool AutoSpinning() const;

private:
    tv::Task SpinSlot_Anim(Json data);
    bool OnSpinControl(tv::Vec2 pointer) const;
    void StartAutoSpin();
    void SendSpin(bool autoPlay);
    uint64_t seenDowns_ = 0, seenUps_ = 0;
};
