/*
 * Runs the prize wheel from request to popup. Opening the screen or choosing a wheel sets the face
 * and asks for its labels, which SET_SPINNER_DATA fills in. A spin press only sends a request; the
 * answer passes through Spinner_START_DATA to StartSpinner, which fixes the whole turn in advance,
 * and Update then plays it frame by frame. The spinning flag ties these together: while it is set,
 * the wheel buttons and new spins are refused.
 */
#include "lobby/spinner/spinner_hendler.h"

#include <cmath>

#include "lobby/lobby_screen.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "session/socket_event_manager.h"
#include "ui/labels.h"
#include "ui/popup.h"

Spinner_Hendler* Spinner_Hendler::Inst = nullptr;

namespace {

constexpr float kSpinUnits = 75;  // 5 turns x 15

}  // namespace

Spinner_Hendler::~Spinner_Hendler() {
    // Tested first so that an old instance destroyed late does not clear the pointer of a newer
    // one.
    if (Inst == this) Inst = nullptr;
}

void Spinner_Hendler::Awake() { Inst = this; }

void Spinner_Hendler::Start() { anglePerItem = 360.f / kSegments; }

// kind indexes the sprite list unchecked, so it must be 0 to 2 and agree with type: silver 0, gold
// 1, diamond 2.
void Spinner_Hendler::OpenKind(const std::string& type, int kind) {
    CurrectSpinType = type;
    lobby::SetSprite(SpinBG, Spin_BG_Sprite_List[static_cast<size_t>(kind)]);
    Selected_Spin_BG(kind);
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->SPINNER_INFO(type));
}

void Spinner_Hendler::OPEN_SPINNER() {
    lobby::Click();
    ui::Open(node);
    const int lng = labels::PlayersLanguage();
    for (tv::Node* n : {node, lobby::SceneObject("Spinner_Win_POP"), lobby::SceneObject("SpinnerRules")})
        labels::SetScreenLabels("Spinner_Hendler", n, lng);
    OpenKind("silver", 0);
}

void Spinner_Hendler::CLOSE_SPINNER() {
    lobby::Click();
    ui::Close(node);
}

// A turning wheel keeps its face: the segment it stops on is the one of the
// wheel that was asked.
void Spinner_Hendler::OPEN_Silver_SP() {
    lobby::Click();
    if (!spinning) OpenKind("silver", 0);
}

void Spinner_Hendler::OPEN_Gold_SP() {
    lobby::Click();
    if (!spinning) OpenKind("gold", 1);
}

void Spinner_Hendler::OPEN_Diamond_SP() {
    lobby::Click();
    if (!spinning) OpenKind("diamond", 2);
}

void Spinner_Hendler::Selected_Spin_BG(int kind) {
    for (tv::Node* b : {SilverLeftButtonBG, GoldLeftButtonBG, DiamondLeftButtonBG}) lobby::SetSprite(b, Pink_Box_SP);
    for (tv::Node* face : {Silver_Spinner_OBJ, Gold_Spinner_OBJ, Diamond_Spinner_OBJ})
        if (face) face->Hide();
    tv::Node* button = kind == 2 ? DiamondLeftButtonBG : kind == 1 ? GoldLeftButtonBG : SilverLeftButtonBG;
    tv::Node* face = kind == 2 ? Diamond_Spinner_OBJ : kind == 1 ? Gold_Spinner_OBJ : Silver_Spinner_OBJ;
    lobby::SetSprite(button, Blue_Box_SP);
    if (face) face->Show();
}

// A missing or unknown type falls back to the silver labels.
std::array<tv::Node*, Spinner_Hendler::kSegments>& Spinner_Hendler::LabelsOf(const std::string& type) {
    if (type == "gold") return Gold_Spin_Text_List;
    if (type == "diamond") return Diamond_Spin_Text_List;
    return Silver_Spin_Text_List;
}

void Spinner_Hendler::SET_SPINNER_DATA(const Json& data) {
    const char* where = "SPINNER_INFO";
    if (auto points = jv::Str(data, "spinner_points", where)) lobby::SetText(TxtAvailablePoints, *points);
    auto& labels = LabelsOf(jv::Str(data, "type", where).value_or(""));
    auto slots = jv::Arr(data, "spin_slot", where);
    if (!slots) return;
    // Stops at the shorter of the two lists: extra slots are ignored, and with fewer than twelve
    // the remaining labels keep their old text.
    for (size_t i = 0; i < slots->size() && i < labels.size(); ++i) lobby::SetText(labels[i], jv::Text((*slots)[i]));
}

void Spinner_Hendler::BTN_CENTER_SPIN() {
    lobby::Click();
    if (spinning) return;
    // The overlay holds further taps until the answer: one press, one spin.
    lobby::ShowBusy();
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->SPINNER_START(CurrectSpinType));
}

void Spinner_Hendler::Spinner_START_DATA(const Json& data) {
    const char* where = "SPINNER_START";
    auto index = jv::Int(data, "win_index", where);
    // Prize and points are written before the index is checked, so they are updated even when the
    // wheel does not turn.
    if (auto prize = jv::Str(data, "win_nu", where)) lobby::SetText(Txt_Win_Claim, *prize);
    if (auto points = jv::Str(data, "user_points", where)) lobby::SetText(TxtAvailablePoints, *points);
    if (!index || *index < 0 || *index >= kSegments) {
        tv::log::Line("SPINNER_START: no winning segment 0 to 11 in the answer, the wheel stays");
        return;
    }
    if (spinning) {
        tv::log::Line("SPINNER_START: the wheel is still turning, this answer is not animated");
        return;
    }
    StartSpinner(kTurns, *index);
}

// Segment 2 after 5 turns gives 30 * 2 - 360 * 5 = -1740, which is the same position as 60
// degrees.
float Spinner_Hendler::GetMAXANGLE() const { return anglePerItem * itemNumber - 360.f * randomTime; }

float Spinner_Hendler::WheelAngle() const {
    if (!Spin_Rect) return 0;
    // fmod keeps the sign: -1740 leaves -300, and adding 360 gives 60. A tiny negative remainder
    // can round up to exactly 360, which the last line turns into 0.
    float a = std::fmod(Spin_Rect->rotation, 360.f);
    if (a < 0) a += 360.f;
    return a >= 360.f ? 0.f : a;
}

void Spinner_Hendler::StartSpinner(int turns, int index) {
    randomTime = turns;
    itemNumber = index;
    spinning = true;
    t_ = 0;
    startAngle_ = WheelAngle();
    // The start angle is taken off so that the wheel stops on the segment wherever it stood. From
    // 60 degrees to segment 3 the target is 90 - 1800 = -1710 and the turn -1770. The turn is
    // negative for every valid index, so the direction never changes.
    turn_ = GetMAXANGLE() - startAngle_;
}

void Spinner_Hendler::Update(float) {
    if (!spinning || !Spin_Rect) return;
    // One step a displayed frame, whatever the frame took.
    if (t_ < kSpinUnits) {
        const tv::Ease curve = animationCurves.empty() ? tv::Ease::OutQuart : animationCurves[0];
        // Drawn before t_ moves on, so the last eased frame is at 74.75 of 75 units; the next
        // frame sets the exact stop angle.
        Spin_Rect->rotation = startAngle_ + turn_ * tv::Evaluate(curve, t_ / kSpinUnits);
        t_ += kMaxFrameStep / 1.5f;
        return;
    }
    Spin_Rect->rotation = startAngle_ + turn_;
    spinning = false;
    ui::Open(lobby::SceneObject("Spinner_Win_POP"));
    // Drops the timer of an earlier win, which would otherwise close this popup too soon.
    CancelInvoke("CLOSE_SPIN_WIN_POP");
    Invoke("CLOSE_SPIN_WIN_POP", kWinPopSeconds, [this] { CLOSE_SPIN_WIN_POP(); });
}

void Spinner_Hendler::Open_Spin_RULE() {
    lobby::Click();
    ui::Open(lobby::SceneObject("SpinnerRules"));
}

void Spinner_Hendler::Close_Spin_RULE() {
    lobby::Click();
    ui::Close(lobby::SceneObject("SpinnerRules"));
}

void Spinner_Hendler::CLOSE_SPIN_WIN_POP() {
    // When the popup is closed ahead of its timer, the pending call must go too.
    CancelInvoke("CLOSE_SPIN_WIN_POP");
    ui::Close(lobby::SceneObject("Spinner_Win_POP"));
}
