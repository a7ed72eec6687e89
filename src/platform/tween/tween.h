#pragma once
// Tweens: values animated over time by a normalised t in [0, 1] passed
// through an ease curve. A tween only borrows its target and lives in a
// TweenManager. Tweens are keyed by their target's owner id (a node's, or
// any owner's for Value tweens and sequences): destroying a node kills its
// tweens, and a node tween also holds the node by a handle that reads empty
// once the node is gone, so even a tween in another manager never touches a
// freed node (it only keeps time then).
//
// Timing rules:
// - Options are set after creation, so a tween does nothing until the next
//   Update. A zero duration applies the end value on that Update and runs
//   OnComplete (loops are ignored then: there is nothing to repeat).
// - Start values are read when the tween starts, i.e. on the first Update
//   after its delay, not when it is created; chained moves continue from
//   wherever the previous one left the node.
// - A killed tween never runs OnComplete unless killed with complete = true,
//   which first moves it to its end (a sequence runs the callbacks it passes
//   on the way).
// - Tweens created inside callbacks start on the next Update; kills inside
//   callbacks take effect at once.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/owner.h"
#include "platform/tween/ease.h"
#include "platform/tween/spline.h"

namespace tv {

class Node;
class Tween;
class Sequence;
class TweenManager;
using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;

enum class LoopType { Restart, Yoyo };

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween();
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // ---- options (chainable) ----
    Tween& SetEase(Ease e);
    Tween& SetEase(EaseCurve curve);  // keys are sorted by time here
    Tween& SetDelay(float seconds);
    Tween& SetId(std::string id);
    // n loops in all (1 = play once); -1 loops forever. A yoyo loop plays
    // every second round backwards.
    Tween& SetLoops(int n, LoopType type = LoopType::Restart);
    Tween& SetUpdate(bool unscaledTime);
    Tween& OnStart(std::function<void()> fn);         // after the delay
    Tween& OnUpdate(std::function<void()> fn);        // after each applied step
    Tween& OnStepComplete(std::function<void()> fn);  // end of every loop
    Tween& OnComplete(std::function<void()> fn);
    // The given value becomes the start and the current value the end
    // (a path is flown backwards). No effect on Value tweens.
    Tween& From();
    // The given value is added to the start value (path points become
    // offsets from the start). No effect on Value tweens.
    Tween& SetRelative();

    // A chain of options ends in a Tween&; it converts back to the handle, so
    // `seq->Append(tw.Move(n, to, 0.3f)->SetEase(Ease::OutBack))` reads naturally.
    TweenPtr Ptr() { return shared_from_this(); }
    operator TweenPtr() { return shared_from_this(); }

    // ---- control ----
    void Kill(bool complete = false);
    // Moves to the end now and runs OnComplete (and a sequence's callbacks on
    // the way); an endless loop ends at the end of its current round.
    void Complete() { Kill(true); }
    bool IsActive() const { return !dead_ && !done_; }
    bool IsComplete() const { return done_; }
    bool IsStarted() const { return started_; }

    // ---- inspection ----
    Owner Target() const { return target_; }
    const std::string& Id() const { return id_; }
    float Delay() const { return delay_; }
    // One round; a speed-based tween knows it once it has started.
    float Duration() const { return duration_; }
    int Loops() const { return loops_; }
    // Time since the start (after the delay), loops included.
    double Elapsed() const { return pos_; }
    // Eased position in the current round, 0..1 (a yoyo round counts down).
    float Progress() const { return progress_; }

protected:
    Tween(TweenManager* manager, Owner target, float duration);

    // Reads start values; called once, when the tween first starts.
    virtual void Begin() {}
    // The state at time `play` within one round [0, Duration()], arriving
    // from `from` (callbacks between them run; `inclusive` runs one at
    // `from` too). Leaf tweens only look at `play`.
    virtual void Play(float from, float play, bool inclusive) = 0;
    // The state at a time within one round, without any callback.
    virtual void Pose(float play) { Play(play, play, false); }
    // Speed-based tweens: the distance to cover, read from current values.
    virtual float Distance() const { return 0; }

    float Eased(float t) const;
    // Running callbacks that may kill this tween or its target.
    bool Call(const std::function<void()>& fn);

    TweenManager* manager_;
    Owner target_;
    float speed_ = 0;  // > 0: duration = Distance() / speed_ at start
    float progress_ = 0;
    bool from_ = false;
    bool relative_ = false;

private:
    friend class TweenManager;
    friend class Sequence;

    double Span() const;  // every round; infinity when endless
    // Top level: delay, then advance by dt.
    void Step(float dt);
    void StartNow();
    // Walks forward or backward to `target` (within the span) through the
    // rounds, running the callbacks passed. Returns true on reaching the end.
    bool MoveTo(double target);
    void PoseAt(double t);
    void ResolveSpeed();
    // MoveTo, then OnUpdate, then OnComplete when the end was reached.
    void Advance(double target);
    void CompleteNow();
    void Settle();         // runs a Complete() asked for while busy
    void Finish();         // end reached at the top level
    void Deactivate();     // no longer counts for its target (children too)
    void DetachManager();  // the manager is going away

    std::string id_;
    float delay_ = 0;
    float delayLeft_ = 0;
    float duration_;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    std::unique_ptr<EaseCurve> curve_;
    bool unscaled_ = false;
    std::function<void()> onStart_, onUpdate_, onStep_, onComplete_;

    double pos_ = 0;     // time since start, loops included
    int64_t round_ = 0;  // current round
    bool started_ = false;
    bool fresh_ = false;  // callbacks at the current position have not run yet
    bool dead_ = false;
    bool done_ = false;
    bool registered_ = false;
    bool pendingComplete_ = false;
    int busy_ = 0;  // inside its own step (callbacks running)
    bool isSequence_ = false;
    Sequence* parent_ = nullptr;
};

// A timeline of tweens and callbacks. Tweens added to it are driven by it
// alone: their own delay shifts them on the timeline and endless loops count
// once, so set delay and loops before adding them. Their start values are
// read when the timeline first reaches them and kept for later rounds.
// A frame that jumps over part of the timeline still plays every tween it
// passed to its end and runs every callback it passed, in time order. Loops
// restart or play the whole timeline backwards (yoyo); a sequence takes no
// ease of its own.
class Sequence : public Tween {
public:
    Sequence& Append(TweenPtr t);
    Sequence& Join(TweenPtr t);  // at the start of the last appended or inserted tween
    Sequence& Insert(float at, TweenPtr t);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);
    Sequence& AppendInterval(float seconds);
    size_t ItemCount() const { return items_.size() + incoming_.size(); }
    SequencePtr Ptr() { return std::static_pointer_cast<Sequence>(shared_from_this()); }
    operator SequencePtr() { return Ptr(); }

    Sequence(TweenManager* manager, Owner owner);  // use TweenManager::Sequence

protected:
    void Play(float from, float play, bool inclusive) override;
    void Pose(float play) override;

private:
    friend class Tween;
    friend class TweenManager;
    struct Item {
        float start;
        float span;
        TweenPtr tween;              // or
        std::function<void()> call;  // at `start`
    };
    bool Adopt(const TweenPtr& t);
    void Place(float at, TweenPtr t);
    void AddItem(Item item);
    void MergeIncoming();
    template <typename F>
    void ForEachChild(F&& f) {
        for (auto& item : items_)
            if (item.tween) f(item.tween);
        for (auto& item : incoming_)
            if (item.tween) f(item.tween);
    }
    void Recompute(float end) { duration_ = std::max(duration_, end); }
    std::vector<Item> items_;
    std::vector<Item> incoming_;   // added by callbacks while playing
    std::vector<uint32_t> order_;  // scratch, reused every step
    float lastStart_ = 0;
    int playing_ = 0;
};

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    TweenPtr Move(Node* n, Vec2 to, float dur);  // local position
    TweenPtr MoveWorld(Node* n, Vec2 worldTo, float dur);
    TweenPtr MoveX(Node* n, float to, float dur);
    TweenPtr MoveY(Node* n, float to, float dur);
    TweenPtr MoveAtSpeed(Node* n, Vec2 to, float speed);  // pixels per second
    TweenPtr Scale(Node* n, Vec2 to, float dur);
    TweenPtr ScaleAtSpeed(Node* n, Vec2 to, float speed);  // duration = distance / speed
    TweenPtr Size(Node* n, Vec2 to, float dur);
    // Angles run straight from the current value to the target, so 1800
    // degrees is five full turns.
    TweenPtr Rotate(Node* n, float degreesTo, float dur);  // z
    TweenPtr RotateY(Node* n, float degreesTo, float dur);
    // The image's alpha when the node has an image, else the text's, else
    // the group alpha.
    TweenPtr Fade(Node* n, float alphaTo, float dur);
    TweenPtr FadeImage(Node* n, float alphaTo, float dur);
    TweenPtr FadeText(Node* n, float alphaTo, float dur);
    TweenPtr FadeGroup(Node* n, float alphaTo, float dur);
    TweenPtr Tint(Node* n, Color to, float dur);  // image colour, alpha included
    TweenPtr TextColor(Node* n, Color to, float dur);
    TweenPtr Fill(Node* n, float amountTo, float dur);  // image fill amount
    TweenPtr Value(Owner owner, float from, float to, float dur, std::function<void(float)> onUpdate);
    // From the node's position (taken at start) through `points` along a
    // centripetal Catmull-Rom spline, at an even speed (the distance table has
    // `samplesPerSegment` samples per segment). `world`: points and motion in
    // world coordinates, else in the parent's.
    TweenPtr Path(Node* n, std::vector<Vec2> points, float dur, int samplesPerSegment = 10, bool world = false);
    SequencePtr Sequence(Owner owner);

    void Kill(const std::string& id, bool complete = false);  // every tween with that id
    void KillTarget(Owner target, bool complete = false);     // every tween of a target
    void KillAll();
    bool IsTweening(Owner target) const;
    bool IsPlaying(const std::string& id) const;  // a live tween has that id

    // Advances every tween by scene time, or real time for SetUpdate(true).
    void Update(float dt, float unscaledDt);
    void Update(float dt) { Update(dt, dt); }
    size_t Count() const;  // live tweens not inside a sequence

private:
    friend class Tween;
    friend class tv::Sequence;
    template <typename T, typename... Args>
    std::shared_ptr<T> Make(Args&&... args);
    void Register(Owner target);
    void Unregister(Owner target);
    void Sweep();
    std::vector<TweenPtr> active_;
    std::vector<TweenPtr> pending_;           // created since the last Update began
    std::unordered_map<Owner, int> targets_;  // live tweens per target
    int updating_ = 0;
};

// The manager of the running client; tests install their own.
TweenManager& Tweens();
void SetTweens(TweenManager* m);  // nullptr: back to the process-wide one

// Installs a fresh manager for its lifetime (tests). Create it before the
// nodes it animates so it outlives them.
class ScopedTweens {
public:
    ScopedTweens();
    ~ScopedTweens();
    TweenManager& operator*() { return mgr_; }
    TweenManager* operator->() { return &mgr_; }

private:
    TweenManager mgr_;
    TweenManager* prev_;
};

}  // namespace tv
