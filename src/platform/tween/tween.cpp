/*
 * Animates node properties, plain values and paths over time, alone or arranged on a sequence's
 * timeline. TweenManager creates the tweens, and its Update steps the ones without a parent; Step
 * uses up the delay, Advance moves the time and reports events, MoveTo splits the move into
 * rounds, and the virtual Play applies the result. A Sequence is itself a tween whose Play
 * advances its children, so nesting needs no separate path. Callbacks may kill or create tweens at
 * many points, so the code checks IsActive after them, and busy_, playing_ and updating_ hold back
 * changes that would disturb a running loop.
 */
#include "platform/tween/tween.h"

#include <climits>
#include <cmath>
#include <limits>

#include "platform/log.h"
#include "platform/scene/node.h"

namespace tv {

namespace {

// More rounds than this in one step (a tiny loop and a long frame) are
// skipped whole rather than played one by one.
constexpr int kMaxRoundsPerStep = 1000;

// Turns NaN, infinite, zero and negative times into 0, so later code can rely on finite durations
// that are not negative.
float SaneSeconds(float s) { return std::isfinite(s) && s > 0 ? s : 0.f; }

// ---- node properties --------------------------------------------------------

// clang-format off
enum class Prop : uint8_t {
    None,  // nothing to animate: the tween only keeps time
    Pos, PosX, PosY, WorldPos, Scale, Size, Rot, RotY, Group, ImageAlpha, TextAlpha, ImageColor, TextColor,
    Fill,
};
// clang-format on

struct Vals {
    // Room for the widest property, a colour. Components tells how many entries count; the rest
    // stay 0.
    float v[4] = {0, 0, 0, 0};
};

// clang-format off
int Components(Prop p) {
    switch (p) {
        case Prop::Pos: case Prop::WorldPos: case Prop::Scale: case Prop::Size: return 2;
        case Prop::ImageColor: case Prop::TextColor: return 4;
        case Prop::None: return 0;
        default: return 1;
    }
}

Vals V(float a) { return Vals{{a, 0, 0, 0}}; }
Vals V(Vec2 a) { return Vals{{a.x, a.y, 0, 0}}; }
Vals V(Color c) { return Vals{{c.r, c.g, c.b, c.a}}; }

Vals Read(const Node& n, Prop p) {
    switch (p) {
        case Prop::Pos: return V(n.position);
        case Prop::PosX: return V(n.position.x);
        case Prop::PosY: return V(n.position.y);
        case Prop::WorldPos: return V(n.WorldPosition());
        case Prop::Scale: return V(n.scale);
        case Prop::Size: return V(n.size);
        case Prop::Rot: return V(n.rotation);
        case Prop::RotY: return V(n.rotationY);
        case Prop::Group: return V(n.alpha);
        // A missing image or text reads as 0, or as white for colours, and Write skips it, so a
        // component removed while the tween runs does no harm.
        case Prop::ImageAlpha: return V(n.image ? n.image->color.a : 0.f);
        case Prop::TextAlpha: return V(n.text ? n.text->color.a : 0.f);
        case Prop::ImageColor: return V(n.image ? n.image->color : kWhite);
        case Prop::TextColor: return V(n.text ? n.text->color : kWhite);
        case Prop::Fill: return V(n.image ? n.image->fillAmount : 0.f);
        case Prop::None: break;
    }
    return {};
}
// clang-format on

// clang-format off
void Write(Node& n, Prop p, const Vals& x) {
    const float* v = x.v;
    switch (p) {
        case Prop::Pos: n.position = {v[0], v[1]}; break;
        case Prop::PosX: n.position.x = v[0]; break;
        case Prop::PosY: n.position.y = v[0]; break;
        // The position goes through the node's own setter here, while Pos writes the local field
        // directly.
        case Prop::WorldPos: n.SetWorldPosition({v[0], v[1]}); break;
        case Prop::Scale: n.scale = {v[0], v[1]}; break;
        case Prop::Size: n.size = {v[0], v[1]}; break;
        case Prop::Rot: n.rotation = v[0]; break;
        case Prop::RotY: n.rotationY = v[0]; break;
        case Prop::Group: n.alpha = v[0]; break;
        case Prop::ImageAlpha: if (n.image) n.image->color.a = v[0]; break;
        case Prop::TextAlpha: if (n.text) n.text->color.a = v[0]; break;
        case Prop::ImageColor: if (n.image) n.image->color = {v[0], v[1], v[2], v[3]}; break;
        case Prop::TextColor: if (n.text) n.text->color = {v[0], v[1], v[2], v[3]}; break;
        case Prop::Fill: if (n.image) n.image->fillAmount = v[0]; break;
        case Prop::None: break;
    }
}
// clang-format on

class PropTween final : public Tween {
public:
    // A null node turns the property into None, which gives zero components and leaves the timing
    // and callbacks working. count_ is computed from prop_, so prop_ must stay declared before it.
    PropTween(TweenManager* m, Node* n, Prop p, Vals given, float dur)
        : Tween(m, n, dur), node_(n), prop_(n ? p : Prop::None), given_(given), count_(Components(prop_)) {}

    // Units of the property per second. ResolveSpeed turns it into a duration once the distance is
    // known.
    void SetSpeed(float speed) { speed_ = speed; }

protected:
    void Begin() override {
        Node* n = node_.get();
        if (prop_ == Prop::None || !n) return;
        // The current value is read at the start rather than at creation, so a delayed or
        // sequenced tween picks up where earlier ones left the node. For a node at x = 10 and a
        // given 5, relative runs 10 to 15, and From with relative runs 15 to 10.
        Vals cur = Read(*n, prop_);
        for (int i = 0; i < count_; ++i) {
            float g = relative_ ? cur.v[i] + given_.v[i] : given_.v[i];
            a_.v[i] = from_ ? g : cur.v[i];
            b_.v[i] = from_ ? cur.v[i] : g;
        }
    }
    void Play(float, float play, bool) override {
        float d = Duration();
        // Only the reached time matters here, not where the step came from. A zero duration counts
        // as the end, and an eased value outside [0, 1] carries the property past its ends.
        float e = Eased(d > 0 ? play / d : 1.f);
        progress_ = e;
        Node* n = node_.get();
        if (prop_ == Prop::None || !n) return;
        Vals x;
        for (int i = 0; i < count_; ++i) x.v[i] = a_.v[i] + (b_.v[i] - a_.v[i]) * e;
        Write(*n, prop_, x);
    }
    float Distance() const override {
        Node* n = node_.get();
        if (prop_ == Prop::None || !n) return 0;
        Vals cur = Read(*n, prop_);
        float sum = 0;
        for (int i = 0; i < count_; ++i) {
            // A relative target is itself the distance. Otherwise it is measured from the current
            // value: from (0, 0) to (30, 40) is 50, which at speed 100 lasts 0.5 seconds.
            float d = relative_ ? given_.v[i] : given_.v[i] - cur.v[i];
            sum += d * d;
        }
        return std::sqrt(sum);
    }

private:
    Ref<Node> node_;  // empty once the node is gone: the tween then only keeps time
    Prop prop_;
    Vals given_, a_, b_;
    int count_;
};

// Feeds an eased number to a callback instead of a node. Both ends are fixed at construction, so
// there is no Begin.
class ValueTween final : public Tween {
public:
    ValueTween(TweenManager* m, Owner owner, float from, float to, float dur, std::function<void(float)> fn)
        : Tween(m, owner, dur), a_(from), b_(to), fn_(std::move(fn)) {}

protected:
    void Play(float, float play, bool) override {
        float d = Duration();
        float e = Eased(d > 0 ? play / d : 1.f);
        progress_ = e;
        if (fn_) fn_(a_ + (b_ - a_) * e);
    }

private:
    float a_, b_;
    std::function<void(float)> fn_;
};

// Moves a node along a spline at a speed shaped by the ease alone. The path is built in Begin
// because its first point is where the node stands at that moment.
class PathTween final : public Tween {
public:
    PathTween(TweenManager* m, Node* n, std::vector<Vec2> points, float dur, int samples, bool world)
        : Tween(m, n, dur), node_(n), points_(std::move(points)), samples_(samples), world_(world) {}

protected:
    void Begin() override {
        Node* n = node_.get();
        if (!n) return;
        Vec2 start = world_ ? n->WorldPosition() : n->position;
        std::vector<Vec2> all;
        all.reserve(points_.size() + 1);
        all.push_back(start);
        // Relative points are offsets from the start, not from one another.
        for (Vec2 p : points_) all.push_back(relative_ ? start + p : p);
        // Reversed, the path runs from the last given point back to where the node stood.
        if (from_) std::reverse(all.begin(), all.end());
        path_ = SplinePath(all, samples_, kCentripetal);
        // Begin runs once per tween, so the raw points are no longer needed after the path is
        // built.
        points_.clear();
        points_.shrink_to_fit();
    }
    void Play(float, float play, bool) override {
        float d = Duration();
        float e = Eased(d > 0 ? play / d : 1.f);
        progress_ = e;
        Node* n = node_.get();
        if (!n || path_.Samples().empty()) return;
        // At limits its argument to [0, 1], so an overshooting ease waits at the end of the path
        // instead of leaving it.
        Vec2 p = path_.At(e);
        if (world_)
            n->SetWorldPosition(p);
        else
            n->position = p;
    }

private:
    Ref<Node> node_;
    std::vector<Vec2> points_;
    int samples_;
    bool world_;
    SplinePath path_;
};

// The installed manager, not owned here. While it is null, Tweens falls back to a manager of its
// own.
TweenManager* g_tweens = nullptr;

}  // namespace

// ---- Tween ------------------------------------------------------------------

Tween::Tween(TweenManager* manager, Owner target, float duration)
    : manager_(manager), target_(target), duration_(SaneSeconds(duration)) {}

Tween::~Tween() {
    // Covers a tween that is dropped while still active. Deactivate clears registered_, so a
    // target's count is given back just once.
    if (registered_ && manager_) manager_->Unregister(target_);
}

Tween& Tween::SetEase(Ease e) {
    ease_ = e;
    // Eased prefers curve_ when there is one, so choosing a named ease has to drop it.
    curve_.reset();
    return *this;
}

Tween& Tween::SetEase(EaseCurve curve) {
    // EaseCurve searches its keys by time and needs them sorted. The stable sort keeps keys of
    // equal time in the given order, which decides the value after a jump.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    curve_ = std::make_unique<EaseCurve>(std::move(curve));
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Has no effect once the tween has started. delay_ keeps the full value for Sequence::Place,
    // while delayLeft_ is counted down by Step.
    if (!started_) delay_ = delayLeft_ = SaneSeconds(seconds);
    return *this;
}

Tween& Tween::SetId(std::string id) {
    id_ = std::move(id);
    return *this;
}

Tween& Tween::SetLoops(int n, LoopType type) {
    // Counts passes, not repeats: 3 plays three times, 0 is raised to 1, and a negative number
    // becomes -1 for endless.
    loops_ = n < 0 ? -1 : std::max(1, n);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
    unscaled_ = unscaledTime;
    return *this;
}

Tween& Tween::OnStart(std::function<void()> fn) {
    onStart_ = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    onStep_ = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}
Tween& Tween::From() {
    // Begin reads this flag once, so it has to be set before the tween starts.
    from_ = true;
    return *this;
}
Tween& Tween::SetRelative() {
    // Read by Begin and, for tweens with a speed, by Distance. Set it before the start, and before
    // adding a speed tween to a sequence, where the distance is measured at once.
    relative_ = true;
    return *this;
}

float Tween::Eased(float t) const { return curve_ ? (*curve_)(t) : Evaluate(ease_, t); }

// Returns whether the tween survived the callback, which may have killed it. Callers stop working
// on the tween when this is false.
bool Tween::Call(const std::function<void()>& fn) {
    if (fn) fn();
    return IsActive();
}

double Tween::Span() const {
    // Playing time of all rounds without the delay: 0.5 seconds and 4 loops give 2. The zero check
    // comes first so that an endless loop without length ends instead of running forever.
    if (duration_ <= 0) return 0;
    if (loops_ < 0) return std::numeric_limits<double>::infinity();
    return double(duration_) * loops_;
}

void Tween::ResolveSpeed() {
    if (speed_ <= 0) return;
    duration_ = SaneSeconds(Distance() / speed_);
    // Clearing the speed fixes the duration, so a later call does not measure again.
    speed_ = 0;
}

// Resolves the duration and reads the end values before onStart_ runs, so the callback cannot
// shift them by moving the node. fresh_ marks that the starting point itself has not been played.
// Callers raise busy_ around this call, which postpones a completing Kill made from onStart_.
void Tween::StartNow() {
    started_ = true;
    ResolveSpeed();
    Begin();
    fresh_ = true;
    Call(onStart_);
}

void Tween::Step(float dt) {
    if (!IsActive()) return;
    if (!started_) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // The time beyond the delay is played at once: a delay of 0.1 and a step of 0.25 leave
        // 0.15 for the tween.
        dt = -delayLeft_;
        delayLeft_ = 0;
        ++busy_;
        StartNow();
        --busy_;
        Settle();
        if (!IsActive()) return;
    }
    // The cap lets a long frame land exactly on the end.
    Advance(std::min(pos_ + double(dt), Span()));
}

void Tween::Advance(double target) {
    ++busy_;
    const double before = pos_;
    const bool wasFresh = fresh_;
    bool end = MoveTo(target);
    // onUpdate_ also runs for a step that starts or ends the tween without changing pos_, as one
    // of zero duration does.
    if (IsActive() && (end || wasFresh || pos_ != before)) Call(onUpdate_);
    if (end && IsActive()) {
        // A tween inside a sequence reports its end but stays active, because a looping or
        // reversing sequence may play it again. A free tween ends for good in Finish.
        if (parent_)
            Call(onComplete_);
        else
            Finish();
    }
    --busy_;
    Settle();
}

// Moves pos_ to the target, one Play call per round touched, and returns true only when the end of
// the last round is reached going forwards with the tween still active. With a duration of 1,
// three loops, pos_ 0.5 and target 2.25, it plays 0.5 to 1, then 0 to 1, then 0 to 0.25, and calls
// onStep_ twice.
bool Tween::MoveTo(double target) {
    const float d = duration_;
    if (d <= 0) {
        // Nothing to play over: the end is applied once per pass.
        if (!fresh_) return false;
        fresh_ = false;
        Play(0, 0, true);
        return IsActive();
    }
    const bool yoyo = loopType_ == LoopType::Yoyo;
    // Odd yoyo rounds run backwards: with d = 1, local time 0.25 in round 1 is played as 0.75.
    auto play = [&](float local) { return yoyo && (round_ & 1) ? d - local : local; };
    target = std::clamp(target, 0.0, Span());

    if (target >= pos_) {
        // At an unchanged position there is work only when the starting point is still to be
        // played.
        if (target == pos_ && !fresh_) return false;
        int rounds = 0;
        for (;;) {
            const double roundStart = double(round_) * d;
            const float a = float(pos_ - roundStart);
            const float b = float(std::min(target - roundStart, double(d)));
            // Tells Play that the step includes its own starting point, so a sequence also runs a
            // callback placed at time 0.
            const bool inclusive = fresh_;
            fresh_ = false;
            Play(play(a), play(b), inclusive);
            if (!IsActive()) return false;
            pos_ = roundStart + b;
            if (b < d) return false;
            // Checked before onStep_, so that callback runs between rounds and the final end is
            // left to onComplete_.
            if (loops_ >= 0 && round_ + 1 >= loops_) return true;
            if (!Call(onStep_)) return false;
            ++round_;
            // Recomputed from the round number, so rounding from the float step does not add up
            // over many loops.
            pos_ = double(round_) * d;
            if (loopType_ == LoopType::Restart) {
                // A restarting sequence puts its children back to their start here. fresh_ then
                // makes the next round include time 0 again.
                Pose(0);
                fresh_ = true;
            }
            if (pos_ >= target) return false;
            if (++rounds > kMaxRoundsPerStep) {
                // Leaves about one whole round to play normally: with d = 0.001 and 5 seconds to
                // go, about 4999 rounds are passed over without Play or onStep_.
                int64_t skip = int64_t((target - pos_) / d) - 1;
                // The last round must still be played, as it sets the final values and reports the
                // end.
                if (loops_ >= 0) skip = std::min<int64_t>(skip, loops_ - 1 - round_);
                // An even number of skipped rounds keeps the yoyo direction.
                if (yoyo) skip -= skip & 1;
                if (skip > 0) {
                    round_ += skip;
                    pos_ = double(round_) * d;
                }
                rounds = 0;
            }
        }
    }

    // Backwards: only a yoyo sequence plays its tweens this way.
    for (;;) {
        const double roundStart = double(round_) * d;
        const float a = float(pos_ - roundStart);
        // Stops at the start of the round, then steps into the one before. From 1.5 to 0.5 with d
        // = 1, it plays 0.5 to 0 in round 1 and 1 to 0.5 in round 0.
        const float b = float(std::max(target - roundStart, 0.0));
        Play(play(a), play(b), false);
        if (!IsActive()) return false;
        pos_ = roundStart + b;
        if (b > 0 || round_ == 0 || pos_ <= target) return false;
        --round_;
        // The round before ended at its far end, so a restarting tween has to be put there first.
        // Yoyo rounds join up by themselves.
        if (loopType_ == LoopType::Restart) Pose(play(d));
    }
}

// Sets the position directly from a time instead of playing the way there, so the round callback
// onStep_ is not called here. At t = 0 or less the starting point counts as unplayed again.
void Tween::PoseAt(double t) {
    const float d = duration_;
    fresh_ = t <= 0;
    if (d <= 0) {
        pos_ = 0;
        round_ = 0;
        return;
    }
    t = std::clamp(t, 0.0, Span());
    int64_t r = int64_t(t / d);
    // The exact end belongs to the last round, not to one after it: two yoyo rounds of 1 second at
    // t = 2 give round 1, local time 1, and pose at 0.
    if (loops_ >= 0) r = std::min<int64_t>(r, loops_ - 1);
    round_ = r;
    pos_ = t;
    float local = float(t - double(r) * d);
    Pose(loopType_ == LoopType::Yoyo && (r & 1) ? d - local : local);
}

void Tween::Kill(bool complete) {
    if (!IsActive()) return;
    if (complete) {
        // A tween cannot jump to its end from inside its own step; it does so
        // as soon as the step is over.
        if (busy_ > 0)
            pendingComplete_ = true;
        else
            CompleteNow();
        return;
    }
    // A plain kill takes effect at once, even during a step, and leaves the values where they are
    // without calling onComplete_.
    dead_ = true;
    Deactivate();
}

void Tween::CompleteNow() {
    ++busy_;
    // A tween still in its delay starts first, so its end values are known and onStart_ runs
    // before the end is applied.
    if (!started_) StartNow();
    // Remembered before the move below, which would make it true in either case.
    const bool wasAtEnd = started_ && !fresh_ && pos_ >= Span();
    if (IsActive()) {
        // An endless loop has no end to jump to, so it is closed after the current round: in round
        // 4 the limit becomes 5.
        if (loops_ < 0) loops_ = int(std::min<int64_t>(round_ + 1, INT_MAX));
        MoveTo(Span());
        if (IsActive()) Call(onUpdate_);
    }
    --busy_;
    // A callback above may have killed the tween, and then no completion is reported.
    if (!IsActive()) return;
    if (parent_) {
        dead_ = true;
        Deactivate();
        // It already reported its end when the sequence passed it.
        if (!wasAtEnd && onComplete_) onComplete_();
    } else {
        Finish();
    }
}

// Carries out a completing Kill that arrived during a step. Step, Advance and Sequence::Play call
// it right after lowering busy_.
void Tween::Settle() {
    if (busy_ == 0 && pendingComplete_ && IsActive()) {
        pendingComplete_ = false;
        CompleteNow();
    }
}

void Tween::Finish() {
    // done_ is set and the target released before the callback, so code in onComplete_ no longer
    // finds this tween counted for its target.
    done_ = true;
    Deactivate();
    // Runs once: moved out so its captures are released with it.
    auto fn = std::move(onComplete_);
    onComplete_ = nullptr;
    if (fn) fn();
}

void Tween::Deactivate() {
    if (registered_) {
        // Cleared before Unregister, so neither a second call nor the destructor lowers the count
        // again.
        registered_ = false;
        if (manager_) manager_->Unregister(target_);
    }
    if (!isSequence_) return;
    // Children are registered for their own targets, so each one gives its count back here.
    // Children that have already ended are passed over.
    static_cast<Sequence*>(this)->ForEachChild([](const TweenPtr& t) {
        if (!t->IsActive()) return;
        t->dead_ = true;
        t->Deactivate();
    });
}

// For tweens that outlive their manager through a shared pointer. They are marked dead unless
// finished, and dropping the pointer keeps their destructors from calling into it. No callbacks
// run.
void Tween::DetachManager() {
    manager_ = nullptr;
    registered_ = false;
    dead_ = dead_ || !done_;
    if (!isSequence_) return;
    static_cast<Sequence*>(this)->ForEachChild([](const TweenPtr& t) { t->DetachManager(); });
}

// ---- Sequence ---------------------------------------------------------------

Sequence::Sequence(TweenManager* manager, Owner owner) : Tween(manager, owner, 0) { isSequence_ = true; }

// Accepts a tween for the timeline, or logs the reason and refuses. Success sets parent_, after
// which Update no longer steps the tween and Sweep drops it from the manager's lists; the
// sequence's item keeps it alive.
bool Sequence::Adopt(const TweenPtr& t) {
    if (!t || t.get() == this) {
        log::Line("tween: a sequence was given no tween or itself; ignored");
        return false;
    }
    if (t->parent_ || t->started_ || !t->IsActive()) {
        log::Line("tween: a sequence takes only new tweens, not one that runs, ended or is in a sequence; ignored");
        return false;
    }
    // Walks up through the enclosing sequences, so a sequence cannot be put inside one of its own
    // descendants.
    for (Tween* p = this; p; p = p->parent_)
        if (p == t.get()) {
            log::Line("tween: a sequence cannot contain itself; ignored");
            return false;
        }
    if (t->loops_ < 0) {
        log::Line("tween: an endless loop inside a sequence plays once");
        // An infinite span would leave no finite end to place later items after.
        t->loops_ = 1;
    }
    t->parent_ = this;
    // Its place on the timeline needs a length now.
    t->ResolveSpeed();
    return true;
}

void Sequence::Place(float at, TweenPtr t) {
    at = SaneSeconds(at);
    lastStart_ = at;
    float start = at + t->delay_;
    t->delayLeft_ = 0;
    float span = float(t->Span());
    Recompute(start + span);
    AddItem(Item{start, span, std::move(t), nullptr});
}

void Sequence::AddItem(Item item) {
    // Play walks items_ by index, so an insertion during it would shift the entries. Such items
    // wait until the outermost Play ends.
    if (playing_ > 0) {
        incoming_.push_back(std::move(item));
        return;
    }
    // Inserting after equal starts keeps the order in which they were added, which Play uses to
    // break ties.
    auto pos = std::upper_bound(items_.begin(), items_.end(), item.start,
                                [](float s, const Item& it) { return s < it.start; });
    items_.insert(pos, std::move(item));
}

void Sequence::MergeIncoming() {
    if (incoming_.empty()) return;
    std::vector<Item> add;
    // Taken out first, so AddItem works through a list that nothing else touches.
    add.swap(incoming_);
    for (auto& item : add) AddItem(std::move(item));
}

Sequence& Sequence::Append(TweenPtr t) {
    if (Adopt(t)) Place(Duration(), std::move(t));
    return *this;
}

Sequence& Sequence::Join(TweenPtr t) {
    // Starts together with the tween placed last, by Append, Join or Insert. Callbacks and
    // intervals do not move lastStart_.
    if (Adopt(t)) Place(lastStart_, std::move(t));
    return *this;
}

Sequence& Sequence::Insert(float at, TweenPtr t) {
    if (Adopt(t)) Place(at, std::move(t));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) { return InsertCallback(Duration(), std::move(fn)); }

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    at = SaneSeconds(at);
    Recompute(at);
    AddItem(Item{at, 0, nullptr, std::move(fn)});
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    // Only the end moves: after a length of 1 and an interval of 0.5, the next Append starts at
    // 1.5.
    duration_ += SaneSeconds(seconds);
    return *this;
}

// Plays the stretch between two times, forwards or backwards, by collecting the items it reaches,
// sorting them by when they happen and advancing them in that order. A long frame therefore gives
// the same order of events as several short ones.
void Sequence::Play(float from, float play, bool inclusive) {
    const float d = Duration();
    progress_ = d > 0 ? play / d : 1.f;
    const bool forward = play >= from;
    if (play == from && !inclusive) return;

    // What this step reaches, ordered by the time at which each item's last
    // event in the step happens: a tween's reached time, a callback's time.
    order_.clear();
    for (uint32_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (!it.tween) {
            // A step leaves out the time it starts from and takes in the one it ends at, so
            // neighbouring steps do not run a callback twice. One at time 1 runs in the step 0.8
            // to 1, not in 1 to 1.2. At the very start, inclusive takes in both ends.
            bool hit = forward ? (it.start > from || (inclusive && it.start == from)) && it.start <= play
                               : it.start < from && it.start >= play;
            if (hit) order_.push_back(i);
            continue;
        }
        const Tween& t = *it.tween;
        if (!t.IsActive()) continue;
        if (forward) {
            if (play < it.start) continue;
            double ct = std::min(double(play - it.start), double(it.span));
            // Already where this step would put it, unless its starting point is still to be
            // played.
            if (t.started_ && t.pos_ == ct && !t.fresh_) continue;
        } else {
            // Going backwards, a tween that has not started has nothing to undo.
            if (!t.started_) continue;
            double ct = std::clamp(double(play - it.start), 0.0, double(it.span));
            if (t.pos_ == ct) continue;
        }
        order_.push_back(i);
    }
    // A tween from 1 to 1.5 in a step up to 3 sorts at 1.5, so its end comes before a callback
    // placed at 2.
    auto key = [&](uint32_t i) {
        const Item& it = items_[i];
        if (!it.tween) return it.start;
        return it.start + std::clamp(play - it.start, 0.f, it.span);
    };
    // Ties go by place in the timeline (insertion order among equal starts).
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
        float ka = key(a), kb = key(b);
        return forward ? ka < kb || (ka == kb && a < b) : ka > kb || (ka == kb && a > b);
    });

    // Items added by callbacks wait in incoming_, so the indices hold.
    ++playing_;
    // Lowers playing_ on the early returns below as well, and lets the waiting items in once no
    // Play of this sequence is left running.
    struct Done {
        Sequence* s;
        ~Done() {
            if (--s->playing_ == 0) s->MergeIncoming();
        }
    } done{this};
    const size_t n = order_.size();
    for (size_t k = 0; k < n; ++k) {
        uint32_t i = order_[k];
        if (!items_[i].tween) {
            auto fn = items_[i].call;
            if (!Call(fn)) return;
            continue;
        }
        // An own reference keeps the tween alive through its callbacks.
        TweenPtr t = items_[i].tween;
        // An item earlier in this step may have killed it after the list was made.
        if (!t->IsActive()) continue;
        double ct = std::clamp(double(play - items_[i].start), 0.0, double(items_[i].span));
        // Started only when its turn comes, so it reads its values after the earlier tweens of
        // this step have been applied. Two moves of one node in a single long frame join up this
        // way.
        if (!t->started_) {
            ++t->busy_;
            t->StartNow();
            --t->busy_;
            t->Settle();
            if (!IsActive()) return;
            if (!t->IsActive()) continue;
        }
        t->Advance(ct);
        if (!IsActive()) return;
    }
}

void Sequence::Pose(float play) {
    progress_ = Duration() > 0 ? play / Duration() : 1.f;
    // Tweens still ahead go back to their start, latest first, so that the
    // earlier ones on the same property win; then the ones under way.
    for (size_t k = items_.size(); k-- > 0;) {
        Item& it = items_[k];
        if (it.tween && it.tween->started_ && it.tween->IsActive() && it.start > play) it.tween->PoseAt(0);
    }
    // Ascending order lets the later of two tweens under way on the same property win. Tweens that
    // have not started are left alone, as they have no start value yet.
    for (Item& it : items_)
        if (it.tween && it.tween->started_ && it.tween->IsActive() && it.start <= play)
            it.tween->PoseAt(std::min(double(play - it.start), double(it.span)));
}

// ---- TweenManager -----------------------------------------------------------

TweenManager::TweenManager() {
    active_.reserve(512);
    pending_.reserve(128);
}

TweenManager::~TweenManager() {
    // Callers may still hold tweens, which would otherwise reach back into a destroyed manager.
    for (auto& t : active_)
        if (t) t->DetachManager();
    for (auto& t : pending_)
        if (t) t->DetachManager();
    if (g_tweens == this) g_tweens = nullptr;
}

template <typename T, typename... Args>
std::shared_ptr<T> TweenManager::Make(Args&&... args) {
    auto t = std::make_shared<T>(this, std::forward<Args>(args)...);
    Register(t->target_);
    t->registered_ = true;
    // New tweens wait in pending_ until the next Update, so one made in a callback takes its first
    // step a frame later.
    pending_.push_back(t);
    return t;
}

// Counts the active tweens of a target, children of sequences included. Unregister erases the
// entry at zero, so its presence alone answers IsTweening.
void TweenManager::Register(Owner target) { ++targets_[target]; }

void TweenManager::Unregister(Owner target) {
    auto it = targets_.find(target);
    if (it != targets_.end() && --it->second <= 0) targets_.erase(it);
}

namespace {

Node* Checked(Node* n, const char* what) {
    // Null is logged and passed on. The tween still runs its time and callbacks, so a chain
    // waiting on onComplete_ goes on.
    if (!n) log::Line(std::string("tween: ") + what + " without a node; it only keeps time");
    return n;
}

}  // namespace

TweenPtr TweenManager::Move(Node* n, Vec2 to, float dur) {
    return Make<PropTween>(Checked(n, "Move"), Prop::Pos, V(to), dur);
}
TweenPtr TweenManager::MoveWorld(Node* n, Vec2 worldTo, float dur) {
    return Make<PropTween>(Checked(n, "MoveWorld"), Prop::WorldPos, V(worldTo), dur);
}
TweenPtr TweenManager::MoveX(Node* n, float to, float dur) {
    return Make<PropTween>(Checked(n, "MoveX"), Prop::PosX, V(to), dur);
}
TweenPtr TweenManager::MoveY(Node* n, float to, float dur) {
    return Make<PropTween>(Checked(n, "MoveY"), Prop::PosY, V(to), dur);
}
// A tween whose duration follows from the distance it covers.
static TweenPtr AtSpeed(std::shared_ptr<PropTween> t, float speed, const char* what) {
    // The tween was made with duration 0, so without a usable speed it goes to its target in its
    // first step.
    if (speed > 0 && std::isfinite(speed))
        t->SetSpeed(speed);
    else
        log::Line(std::string("tween: ") + what + " needs a positive speed; it ends at once");
    return t;
}
TweenPtr TweenManager::MoveAtSpeed(Node* n, Vec2 to, float speed) {
    return AtSpeed(Make<PropTween>(Checked(n, "MoveAtSpeed"), Prop::Pos, V(to), 0.f), speed, "MoveAtSpeed");
}
TweenPtr TweenManager::Scale(Node* n, Vec2 to, float dur) {
    return Make<PropTween>(Checked(n, "Scale"), Prop::Scale, V(to), dur);
}
TweenPtr TweenManager::ScaleAtSpeed(Node* n, Vec2 to, float speed) {
    return AtSpeed(Make<PropTween>(Checked(n, "ScaleAtSpeed"), Prop::Scale, V(to), 0.f), speed, "ScaleAtSpeed");
}
TweenPtr TweenManager::Size(Node* n, Vec2 to, float dur) {
    return Make<PropTween>(Checked(n, "Size"), Prop::Size, V(to), dur);
}
TweenPtr TweenManager::Rotate(Node* n, float degreesTo, float dur) {
    // Angles are blended as plain numbers, not along the shorter way: 350 to 10 turns back through
    // 340 degrees.
    return Make<PropTween>(Checked(n, "Rotate"), Prop::Rot, V(degreesTo), dur);
}
TweenPtr TweenManager::RotateY(Node* n, float degreesTo, float dur) {
    return Make<PropTween>(Checked(n, "RotateY"), Prop::RotY, V(degreesTo), dur);
}
TweenPtr TweenManager::Fade(Node* n, float alphaTo, float dur) {
    // Picks one target at creation: the image first, then the text, and the node's own alpha when
    // it has neither. A node with both fades only its image.
    Prop p = !n ? Prop::None : n->image ? Prop::ImageAlpha : n->text ? Prop::TextAlpha : Prop::Group;
    return Make<PropTween>(Checked(n, "Fade"), p, V(alphaTo), dur);
}

namespace {
// A component tween on a node without that component keeps time only: adding
// the component would draw something nobody asked for.
Prop NeedImage(Node* n, Prop p, const char* what) {
    // A null node is not logged here, as Checked reports it already.
    if (n && !n->image) log::Line(std::string("tween: ") + what + " on \"" + n->name + "\" which has no image");
    return n && n->image ? p : Prop::None;
}
Prop NeedText(Node* n, Prop p, const char* what) {
    if (n && !n->text) log::Line(std::string("tween: ") + what + " on \"" + n->name + "\" which has no text");
    return n && n->text ? p : Prop::None;
}
}  // namespace

TweenPtr TweenManager::FadeImage(Node* n, float alphaTo, float dur) {
    return Make<PropTween>(Checked(n, "FadeImage"), NeedImage(n, Prop::ImageAlpha, "FadeImage"), V(alphaTo), dur);
}
TweenPtr TweenManager::FadeText(Node* n, float alphaTo, float dur) {
    return Make<PropTween>(Checked(n, "FadeText"), NeedText(n, Prop::TextAlpha, "FadeText"), V(alphaTo), dur);
}
TweenPtr TweenManager::FadeGroup(Node* n, float alphaTo, float dur) {
    return Make<PropTween>(Checked(n, "FadeGroup"), Prop::Group, V(alphaTo), dur);
}
TweenPtr TweenManager::Tint(Node* n, Color to, float dur) {
    return Make<PropTween>(Checked(n, "Tint"), NeedImage(n, Prop::ImageColor, "Tint"), V(to), dur);
}
TweenPtr TweenManager::TextColor(Node* n, Color to, float dur) {
    return Make<PropTween>(Checked(n, "TextColor"), NeedText(n, Prop::TextColor, "TextColor"), V(to), dur);
}
TweenPtr TweenManager::Fill(Node* n, float amountTo, float dur) {
    return Make<PropTween>(Checked(n, "Fill"), NeedImage(n, Prop::Fill, "Fill"), V(amountTo), dur);
}

TweenPtr TweenManager::Value(Owner owner, float from, float to, float dur, std::function<void(float)> onUpdate) {
    // There is no node behind it; the owner is what KillTarget and IsTweening match.
    return Make<ValueTween>(owner, from, to, dur, std::move(onUpdate));
}

TweenPtr TweenManager::Path(Node* n, std::vector<Vec2> points, float dur, int samplesPerSegment, bool world) {
    // The points leave out the starting position, which PathTween adds itself.
    return Make<PathTween>(Checked(n, "Path"), std::move(points), dur, samplesPerSegment, world);
}

// The member function hides the class name inside TweenManager, hence the qualified tv::Sequence.
SequencePtr TweenManager::Sequence(Owner owner) { return Make<tv::Sequence>(owner); }

// Kills collect their tweens first (sequences' contents included): killing
// runs callbacks that may change the lists.
void TweenManager::Kill(const std::string& id, bool complete) {
    if (id.empty()) return;
    std::vector<TweenPtr> hits;
    auto match = [&](const Tween& t) { return t.id_ == id; };
    // Children are reached through their sequence and skipped in the loops below, so none is
    // collected twice. A sequence comes before its contents; once it has ended, the kills of its
    // children do nothing.
    auto visit = [&](auto& self, const TweenPtr& t) -> void {
        if (!t || !t->IsActive()) return;
        if (match(*t)) hits.push_back(t);
        if (t->isSequence_) static_cast<tv::Sequence&>(*t).ForEachChild([&](const TweenPtr& c) { self(self, c); });
    };
    for (auto& t : active_)
        if (t && !t->parent_) visit(visit, t);
    for (auto& t : pending_)
        if (t && !t->parent_) visit(visit, t);
    for (auto& t : hits) t->Kill(complete);
}

void TweenManager::KillTarget(Owner target, bool complete) {
    // The common case -- a node without tweens being destroyed -- costs one
    // lookup.
    if (targets_.find(target) == targets_.end()) return;
    std::vector<TweenPtr> hits;
    auto visit = [&](auto& self, const TweenPtr& t) -> void {
        if (!t || !t->IsActive()) return;
        // A child on this target is killed alone. A sequence owned by something else goes on
        // without it.
        if (t->target_ == target) hits.push_back(t);
        if (t->isSequence_) static_cast<tv::Sequence&>(*t).ForEachChild([&](const TweenPtr& c) { self(self, c); });
    };
    for (auto& t : active_)
        if (t && !t->parent_) visit(visit, t);
    for (auto& t : pending_)
        if (t && !t->parent_) visit(visit, t);
    for (auto& t : hits) t->Kill(complete);
}

void TweenManager::KillAll() {
    for (auto& t : active_)
        if (t && !t->parent_) t->Kill();
    for (auto& t : pending_)
        if (t && !t->parent_) t->Kill();
    Sweep();
}

// True from creation until the end or a kill, so a tween still in its delay counts.
bool TweenManager::IsTweening(Owner target) const { return targets_.count(target) > 0; }

bool TweenManager::IsPlaying(const std::string& id) const {
    if (id.empty()) return false;
    auto visit = [&](auto& self, const TweenPtr& t) -> bool {
        if (!t || !t->IsActive()) return false;
        if (t->id_ == id) return true;
        bool found = false;
        if (t->isSequence_)
            static_cast<tv::Sequence&>(*t).ForEachChild([&](const TweenPtr& c) { found = found || self(self, c); });
        return found;
    };
    for (auto& t : active_)
        if (t && !t->parent_ && visit(visit, t)) return true;
    for (auto& t : pending_)
        if (t && !t->parent_ && visit(visit, t)) return true;
    return false;
}

void TweenManager::Update(float dt, float unscaledDt) {
    if (updating_) {
        log::Line("tween: Update called from inside a tween callback; ignored");
        return;
    }
    // A negative or non-finite frame time counts as no time at all.
    dt = SaneSeconds(dt);
    unscaledDt = SaneSeconds(unscaledDt);
    ++updating_;
    for (auto& t : pending_) active_.push_back(std::move(t));
    pending_.clear();
    // Tweens made during the loop go to pending_, so active_ keeps its size
    // and its elements stay put.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        Tween* t = active_[i].get();
        // Children take their time from the sequence that holds them, so only the outermost
        // tween's choice of scaled or unscaled time matters.
        if (!t || t->parent_ || !t->IsActive()) continue;
        t->Step(t->unscaled_ ? unscaledDt : dt);
    }
    --updating_;
    Sweep();
}

void TweenManager::Sweep() {
    // Update holds raw pointers and indices into active_, so nothing is removed while it runs; it
    // sweeps by itself afterwards.
    if (updating_) return;
    // Released outside the live list: a dying tween's captures may destroy a
    // node, whose destructor comes back here through KillTarget.
    std::vector<TweenPtr> released;
    auto compact = [&](std::vector<TweenPtr>& list) {
        size_t w = 0;
        // Keeps the survivors in order, so tweens go on being stepped in the order they were made.
        // Adopted ones leave the list here as well.
        for (size_t r = 0; r < list.size(); ++r) {
            if (list[r] && !list[r]->parent_ && list[r]->IsActive())
                list[w++] = std::move(list[r]);
            else if (list[r])
                released.push_back(std::move(list[r]));
        }
        list.resize(w);
    };
    compact(active_);
    compact(pending_);
}

// A sequence counts as one, whatever it contains.
size_t TweenManager::Count() const {
    size_t n = 0;
    for (auto& t : active_)
        if (t && !t->parent_ && t->IsActive()) ++n;
    for (auto& t : pending_)
        if (t && !t->parent_ && t->IsActive()) ++n;
    return n;
}

TweenManager& Tweens() {
    // Never destroyed: nodes destroyed during exit still find it.
    static TweenManager* fallback = new TweenManager;
    return g_tweens ? *g_tweens : *fallback;
}

// Does not take ownership. Null brings the fallback manager back.
void SetTweens(TweenManager* m) { g_tweens = m; }

// Remembers the manager installed before, so scopes can be nested.
ScopedTweens::ScopedTweens() : prev_(g_tweens) { SetTweens(&mgr_); }
// This body runs before the members are destroyed, so the earlier manager is back in place by the
// time mgr_ goes.
ScopedTweens::~ScopedTweens() { SetTweens(prev_); }

}  // namespace tv
