#pragma once
// The two spinner sets of the reels and the motion of one reel strip.
//
// Each set holds five reel strips, one per reel, in reel order; exactly one
// set shows. A strip is a column of pictures that wraps round: the strip
// pictures above and the three result cells at its foot, which fill the
// reel's window when the strip is at rest. Its animation "SlotAnim" runs
// it down at full speed, then slows it onto the next rest with a small
// bounce: the result cells come back into the window, showing whatever they
// were given meanwhile.
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/node.h"

// One reel strip. `rows` are its pictures from the top: the strip pictures,
// then the three result cells.
class Slot_Reel : public tv::Behaviour {
public:
    // The shape of the motion (seconds and pixels). Full speed until
    // `cruise` of `runSeconds`, easing out onto the rest plus `overshoot`,
    // then back onto it in `settleSeconds`.
    static constexpr float runSeconds = 0.95f;
    static constexpr float settleSeconds = 0.15f;
    static constexpr float cruise = 0.7f;
    static constexpr float overshoot = 16.f;
    static constexpr int laps = 2;  // whole strips run past in a spin

    std::vector<tv::Node*> rows;
    float rowHeight = 136;
    // Pictures of the strip pictures once the strip slows (sharp ones), by
    // strip position; empty: they keep theirs.
    std::vector<std::string> landingSprites;
    // The blurred picture of a sharp one (the result cells blur while the
    // strip runs at full speed); empty: they stay as they are.
    std::function<std::string(const std::string&)> blurOf;
    std::function<void()> onLanded;

    void Spin();
    bool Spinning() const { return spinning_; }
    // How far the strip has run down from its rest (0 at rest).
    float Offset() const { return offset_; }
    void Update(float dt) override;
    // Places the rows for the current offset.
    void Layout();

private:
    float Length() const { return rowHeight * static_cast<float>(rows.size()); }
    float OffsetAt(float t) const;
    void BlurCells();
    void SharpenCells();
    bool spinning_ = false;
    bool slowed_ = false;
    // What each result cell showed before it was blurred, and the blur it got.
    std::vector<std::string> sharp_, blurred_;
    float t_ = 0;
    float offset_ = 0;
};

class Slot_Anim : public tv::Behaviour {
public:
    static Slot_Anim* Inst;
    tv::Node* Anim_First_OBJ = nullptr;   // spinner set 1
    tv::Node* Anim_Second_OBJ = nullptr;  // spinner set 2

    ~Slot_Anim() override;
    void Awake() override;
    // Shows the set that was hidden and records it as the one showing (the
    // layout calls it when a set's last reel has landed).
    void Stop_Anim_First();
};
