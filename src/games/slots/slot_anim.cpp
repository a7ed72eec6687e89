#include "games/slots/slot_anim.h"

#include <algorithm>
#include <cmath>

#include "games/slots/slot_spin_handler.h"

Slot_Anim* Slot_Anim::Inst = nullptr;

Slot_Anim::~Slot_Anim() {
    if (Inst == this) Inst = nullptr;
}

void Slot_Anim::Awake() { Inst = this; }

void Slot_Anim::Stop_Anim_First() {
    if (!Anim_First_OBJ || !Anim_Second_OBJ) return;
    const bool secondShowing = Anim_Second_OBJ->IsOpen();
    if (secondShowing) {
        Anim_First_OBJ->Show();
        Anim_Second_OBJ->Hide();
    } else {
        Anim_First_OBJ->Hide();
        Anim_Second_OBJ->Show();
    }
    if (Slot_Spin_Handler::Inst) Slot_Spin_Handler::Inst->Last_Spiner = secondShowing ? 1 : 2;
}

// ---- a reel strip ------------------------------------------------------------------------

void Slot_Reel::Spin() {
    spinning_ = true;
    slowed_ = false;
    t_ = 0;
    offset_ = 0;
    Layout();
}

// Distance run at time t of a spin: full speed, easing out (cubic, at the
// same speed where they meet) onto `laps` strips plus the overshoot, then
// back onto the rest.
float Slot_Reel::OffsetAt(float t) const {
    const float target = Length() * laps;
    if (t >= runSeconds) {
        const float u = std::min(1.f, (t - runSeconds) / settleSeconds);
        return target + overshoot * (0.5f + 0.5f * std::cos(u * 3.14159265f));
    }
    const float x = t / runSeconds;
    // Where the linear part hands over: its speed equals the cubic's start.
    const float handOver = 3 * cruise / (1 + 2 * cruise);
    const float end = target + overshoot;
    if (x < cruise) return end * handOver * x / cruise;
    const float u = (x - cruise) / (1 - cruise);
    const float eased = 1 - (1 - u) * (1 - u) * (1 - u);
    return end * (handOver + (1 - handOver) * eased);
}

// The result cells pass the window at full speed too: blurred like the
// rest, whatever they are given meanwhile.
void Slot_Reel::BlurCells() {
    if (!blurOf || rows.size() < 3) return;
    sharp_.resize(3);
    blurred_.resize(3);
    for (size_t k = 0; k < 3; ++k) {
        tv::Node* cell = rows[rows.size() - 3 + k];
        if (!cell) continue;
        const std::string now = cell->Img().sprite;
        if (now == blurred_[k]) continue;
        const std::string blur = blurOf(now);
        if (blur.empty() || blur == now) continue;
        sharp_[k] = now;
        blurred_[k] = blur;
        cell->Img().sprite = blur;
    }
}

// A cell given a new picture since it was blurred keeps the new one.
void Slot_Reel::SharpenCells() {
    for (size_t k = 0; k < sharp_.size() && rows.size() >= 3; ++k) {
        tv::Node* cell = rows[rows.size() - 3 + k];
        if (cell && !blurred_[k].empty() && cell->Img().sprite == blurred_[k]) cell->Img().sprite = sharp_[k];
    }
    sharp_.clear();
    blurred_.clear();
}

void Slot_Reel::Update(float dt) {
    if (!spinning_) return;
    t_ += dt;
    if (!slowed_ && t_ < runSeconds * cruise) BlurCells();
    if (!slowed_ && t_ >= runSeconds * cruise) {
        slowed_ = true;
        SharpenCells();
        // The strip pictures (all rows but the three result cells) come into focus as it slows.
        for (size_t i = 0; i < landingSprites.size() && i + 3 < rows.size(); ++i)
            if (rows[i] && !landingSprites[i].empty()) rows[i]->Img().sprite = landingSprites[i];
    }
    if (t_ >= runSeconds + settleSeconds) {
        spinning_ = false;
        offset_ = 0;
        Layout();
        if (onLanded) onLanded();
        return;
    }
    offset_ = std::fmod(OffsetAt(t_), Length());
    Layout();
}

void Slot_Reel::Layout() {
    const float n = static_cast<float>(rows.size());
    if (rows.empty()) return;
    const float length = Length();
    // Row k rests at (k - n + 2) rows from the middle: the result cells on
    // the window's three rows, the strip pictures stacked above.
    const float top = -(n - 2.5f) * rowHeight;
    for (size_t k = 0; k < rows.size(); ++k) {
        if (!rows[k]) continue;
        float y = (static_cast<float>(k) - n + 2) * rowHeight + offset_;
        y = top + std::fmod(std::fmod(y - top, length) + length, length);
        rows[k]->position.y = y;
    }
}
