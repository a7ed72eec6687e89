#include "games/roulette/rl_spin_wheel.h"

#include <cmath>

#include "games/roulette/rl_manager.h"
#include "platform/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/tween.h"

RouletteSpinWheel* RouletteSpinWheel::Inst = nullptr;
tv::Event<> RouletteSpinWheel::StopBall;
tv::Event<tv::Node*, tv::Node*> BallCollider::TargetObject;

namespace {
constexpr const char* kSpin = "Spin";

// The turn that takes the point (0, -r) of a frame to `p` (the node
// rotation's sense: counter-clockwise on screen).
float TurnTo(tv::Vec2 p) { return std::atan2(-p.x, -p.y) * 180.f / 3.14159265358979f; }

float Wrapped(float degrees) {
    degrees = std::fmod(degrees, 360.f);
    return degrees > 180 ? degrees - 360 : degrees <= -180 ? degrees + 360 : degrees;
}
}  // namespace

// ---- the wheel ---------------------------------------------------------------------------------

RouletteSpinWheel::~RouletteSpinWheel() {
    if (Inst == this) Inst = nullptr;
}

void RouletteSpinWheel::Awake() { Inst = this; }

void RouletteSpinWheel::Start() {
    if (tv::Node* at = tv::Scenes().Find("SpinWheel2D_Position")) node->SetWorldPosition(at->WorldPosition());
    if (!NumberWinnerAnchor) NumberWinnerAnchor = tv::Scenes().Find("NumberWinnerAnchor");
}

void RouletteSpinWheel::OnEnable() {
    wheelSpeed = 40;
    stop_ = StopBall.Subscribe([this] { StopBallSpin(); });
}

void RouletteSpinWheel::OnDisable() { stop_.Reset(); }

void RouletteSpinWheel::FixedUpdate(float dt) {
    // The wheel turns clockwise on screen and the carrier the other way, so
    // the ball meets the pockets in the wheel's order.
    if (wheelRotator) wheelRotator->rotation = std::fmod(wheelRotator->rotation - wheelSpeed * dt, 360.f);
    if (!isStop && ballRotator) ballRotator->rotation = std::fmod(ballRotator->rotation + 3 * spinSpeed * dt, 360.f);
}

int32_t RouletteSpinWheel::Neighbour(int32_t n) {
    for (size_t i = 0; i < numbers.size(); ++i)
        if (numbers[i] == n) return numbers[(i + numbers.size() - 1) % numbers.size()];
    return -1;
}

tv::Node* RouletteSpinWheel::Pocket(int32_t n) const {
    if (!ballPositions || n < 0 || static_cast<size_t>(n) >= ballPositions->children.size()) return nullptr;
    return ballPositions->children[static_cast<size_t>(n)].get();
}

tv::Node* RouletteSpinWheel::Ball() const {
    return ballRotator && !ballRotator->children.empty() ? ballRotator->children.front().get() : nullptr;
}

bool RouletteSpinWheel::Spinning() const { return tv::Sched().Running(owner(), kSpin); }

void RouletteSpinWheel::Play(int32_t number) {
    if (!HasPocket(number) || !Pocket(number)) {
        tv::log::Line("RouletteSpinWheel: no pocket for " + std::to_string(number) + ", the wheel spins to nothing");
        return;
    }
    if (tv::Node* ball = Ball()) ball->position = startPosition;
    isStop = false;
    tv::log::Line("Target number => " + std::to_string(number));
    tv::Sched().StopSequences(owner(), kSpin);
    // A bounce still under way runs to its end, but the carrier is the new
    // spin's from now on.
    if (ballRotator) tv::Tweens().KillTarget(ballRotator);
    tv::Sched().Start(owner(), SpinSequence(number), kSpin);
}

tv::Task RouletteSpinWheel::SpinSequence(int32_t target) {
    tv::Node* ball = Ball();
    auto place = [&](tv::Vec2 at) {
        if (ball) ball->position = at;
    };
    num = target;
    spinSpeed = 180;
    wheelSpeed = 40;
    place({0, -83});
    co_await tv::Wait{3.25};

    spinSpeed = 180;
    place({0, -73});
    co_await tv::Wait{1.0};

    place({0, -53});
    spinSpeed = 140;
    co_await tv::Wait{0.5};

    BallCollider::TargetObject.Invoke(Pocket(num), Pocket(Neighbour(num)));
    place(endPosition);
    spinSpeed = 75;
    co_await tv::Wait{2.0};

    spinSpeed = 30;
    // No contact in time: the ball goes into the pocket, and stays there (the
    // carrier stops with it). A bounce under way ends in the pocket by itself.
    auto* collider = ball ? ball->GetBehaviour<BallCollider>() : nullptr;
    if (ball && !(collider && collider->Bouncing())) {
        if (collider) collider->Disarm();
        StopBall.Invoke();
        if (tv::Node* pocket = Pocket(num)) ball->SetWorldPosition(pocket->WorldPosition());
    }
    co_await tv::Wait{0.3};

    tv::Sched().Start(owner(), ResultPlate(num), "ResultPlate");
    co_await tv::Wait{0.5};

    spinSpeed = 0;
}

tv::Task RouletteSpinWheel::ResultPlate(int32_t target) {
    if (anchorPos && static_cast<size_t>(target) < sprites.size())
        anchorPos->Img().sprite = sprites[static_cast<size_t>(target)];
    tv::Node* plate = NumberWinnerAnchor;
    if (plate && ResultNumber_Destination) {
        tv::Tweens().KillTarget(plate);
        tv::Tweens().MoveWorld(plate, ResultNumber_Destination->WorldPosition(), 1.0f)->SetEase(tv::Ease::OutExpo);
    }
    if (Roullate_Manager::Inst) Roullate_Manager::Inst->WIN_NO_SOUND(std::to_string(target));
    co_await tv::Wait{1.7};
    if (plate && ResultNumber_Source) {
        tv::Tweens().KillTarget(plate);
        tv::Tweens().MoveWorld(plate, ResultNumber_Source->WorldPosition(), 1.0f)->SetEase(tv::Ease::OutExpo);
    }
}

void RouletteSpinWheel::SET_FIRST_BALL(int32_t number) {
    tv::Node* pocket = HasPocket(number) ? Pocket(number) : nullptr;
    if (!pocket) {
        tv::log::Line("RouletteSpinWheel: no pocket for " + std::to_string(number) + ", the ball stays where it is");
        return;
    }
    if (tv::Node* ball = Ball()) ball->SetWorldPosition(pocket->WorldPosition());
}

// ---- the ball ----------------------------------------------------------------------------------

void BallCollider::OnEnable() {
    sub_ =
        TargetObject.Subscribe([this](tv::Node* target, tv::Node* neighbour) { ReferanceObject(target, neighbour); });
}

void BallCollider::OnDisable() { sub_.Reset(); }

void BallCollider::ReferanceObject(tv::Node* target, tv::Node* neighbour) {
    targetObject = target;
    nrObject = neighbour;
    armed_ = target && neighbour;
}

void BallCollider::OnTriggerEnter2D(tv::Node& other) {
    // A pocket switched back on while the ball still lies on it reports a
    // new contact: only the first one with the neighbour of this spin counts.
    if (!armed_ || nrObject.get() != &other) return;
    armed_ = false;
    CollidewithNearObject();
}

void BallCollider::CollidewithNearObject() {
    RouletteSpinWheel::StopBall.Invoke();
    tv::Node* target = targetObject.get();
    tv::Node* neighbour = nrObject.get();
    for (tv::Node* pocket : {target, neighbour})
        if (pocket) pocket->SetActive(false);
    // Where the ball touched the neighbour depends on the step that saw the
    // contact; the carrier turns the few degrees that bring the bounce's last
    // point onto the winning pocket while the ball bounces.
    tv::Node* carrier = node->parent;
    if (carrier && target) {
        const tv::Vec2 p = carrier->WorldToLocal(target->WorldPosition());
        const float correction = Wrapped(TurnTo(p) - TurnTo(kBounce[3]));
        float total = 0;
        for (float s : kBounceSeconds) total += s;
        tv::Tweens().KillTarget(carrier);
        tv::Tweens().Rotate(carrier, carrier->rotation + correction, total)->SetEase(tv::Ease::InOutSine);
    }
    Bounce();
}

void BallCollider::Bounce() {
    bouncing_ = true;
    tv::Node* self = node;
    tv::Ref<tv::Node> target = targetObject, neighbour = nrObject;
    auto seq = tv::Tweens().Sequence(self);
    for (int i = 0; i < 4; ++i) {
        seq->Append(tv::Tweens().Move(self, kBounce[i], kBounceSeconds[i]));
        if (i == 2)
            seq->AppendCallback([target] {
                if (tv::Node* n = target.get()) n->SetActive(true);
            });
    }
    seq->AppendCallback([this, self, neighbour] {
        if (tv::Node* n = neighbour.get()) n->SetActive(true);
        bouncing_ = false;
        tv::Tweens().KillTarget(self);
    });
}
