// The flight half of CrashController: multiplier, rocket, trail, axes,
// crash, the floating amounts and the other players' cash-outs, and the
// countdown sequence that ends in the start of the flight.
#include <cmath>
#include <cstdio>

#include "games/crash/crash_controller.h"
#include "games/crash/crash_history_manager.h"
#include "games/crash/crash_sound_manager.h"
#include "games/crash/crash_ui_manager.h"
#include "games/table/hub.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/runtime.h"
#include "platform/tween/tween.h"

CrashController* CrashController::Instance = nullptr;

namespace {

// The id under which FlyRocket starts the path tween, and by which FlyRocket, CrashRocket and
// ResetGame kill it.
constexpr const char* kPathTween = "_planeMoving";
constexpr tv::Color kCrashRed{1, 0, 0, 1};
// After the path's 10 s the axes move on under the rocket, in layout pixels
// per second: one second of the time axis, 0.08x of the multiplier axis.
constexpr float kVerticalScroll = 24.f;
constexpr float kHorizontalScroll = 87.3f;
// Scene lengths given in world units (the other players' labels drift, the
// exhaust shakes) in layout pixels.
constexpr float kWorldUnit = tablekit::kSceneUnit;
constexpr float kTrailJitter = 0.2f;

std::string F2(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// A shown copy of a template: the node, its picture and text, and its
// children, under `parent`.
tv::Node* CopyOf(const tv::Node& from, tv::Node* parent) {
    tv::Node* n = tv::MakeNode(parent, from.name, from.position, from.size);
    n->scale = from.scale;
    n->rotation = from.rotation;
    n->alpha = from.alpha;
    n->blocksRaycasts = from.blocksRaycasts;
    if (from.image) {
        n->Img() = *from.image;
        // The copy drops the template's loaded texture and does not own one, so that destroying
        // the copy does not free what the template still draws.
        n->Img().texture = 0;
        n->Img().ownsTexture = false;
        n->Img().resolved = 0;
        n->Img().resolvedName.clear();
    }
    if (from.text) n->Txt() = *from.text;
    for (auto& c : from.children) CopyOf(*c, n);
    return n;
}

void Emit(tv::Node* n, bool on) {
    if (!n || !n->particles) return;
    if (on)
        n->particles->Play();
    else
        n->particles->Stop();
}

}  // namespace

CrashController::~CrashController() {
    // A controller destroyed after its successor's Awake must not wipe the successor's pointer.
    if (Instance == this) Instance = nullptr;
}

void CrashController::Awake() { Instance = this; }

void CrashController::Show(tv::Node* n, bool on) {
    if (n) n->SetActive(on);
}

double CrashController::GetCurrentTotalSecond() const {
    // The runtime's clock is steady: the device's time of day never reaches it.
    return tv::Runtime::Inst ? tv::Runtime::Inst->clock.Now() : 0.0;
}

// Records the laid-out positions and the win label's colour, which later code overwrites.
// ResetGame, the axis scroll and the exhaust shake work from these values, so Start must run
// before the first flight. Clearing the waypoints first keeps a repeated Start from doubling them.
void CrashController::Start() {
    points.clear();
    if (pathParent)
        for (auto& c : pathParent->children) points.push_back(c->position);
    if (rocketRect) rocketInitialPos = rocketRect->position;
    if (verticalGraph) vGraphInitPos = verticalGraph->position;
    if (horizontalGraph) hGraphInitPos = horizontalGraph->position;
    if (rocketTrail) rocketTrailDefaultPos = rocketTrail->position;
    if (winningsText && winningsText->text) winColor = winningsText->text->color;
    if (valueText) valueText->Txt().text = "1.00x";
    Flee_UpdateUI();
}

void CrashController::Update(float) {
    // Refreshed on idle frames too, because FlightSeconds reads it.
    currentSecond = GetCurrentTotalSecond();
    if (coins_user) coins_user->Txt().text = jv::FormatN2(currencyValue);
    if (!isFlying || isCrashed) return;

    const double elapsed = currentSecond - startTime;
    currentVal = 1 + kGrowth * static_cast<float>(elapsed);
    // With a crash point of 1.40 the limit falls 5 s in: a frame at 5.1 s computes 1.408, enters
    // here and is set back to 1.40. CrashRocket clears isFlying, yet the rest of this frame still
    // runs, so the texts get the final value before the next Update returns early.
    if (currentVal > gameCrashAt) {
        isCrashed = true;
        currentVal = gameCrashAt;
        // The bet is settled before the target check below, which the cleared isBetting then
        // skips. One slow frame can pass both values: going from 1.29 to beyond a crash at 1.32
        // with a target of 1.30, no loss is shown. A target equal to the crash point also counts
        // as reached.
        if (isBetting) {
            // A target the crash point reaches was cashed out by the server.
            const bool targetReached = fleeConditionValue >= kMinFlee && fleeConditionValue <= gameCrashAt;
            if (!isCashOut) {
                isCashOut = true;
                if (!targetReached) ShowLossAmount(betAmount);
            }
            isBetting = false;
        }
        Show(cashOutButton, false);
        CrashRocket(false);
    }
    // The server cashes the bet out at its target: the button goes.
    if (isBetting && !isCashOut && fleeConditionValue >= kMinFlee && currentVal >= fleeConditionValue) {
        isBetting = false;
        isCashOut = true;
        Show(cashOutButton, false);
    }
    if (valueText) valueText->Txt().text = F2(currentVal) + "x";
    if (receivableAmountText) receivableAmountText->Txt().text = F2(static_cast<double>(currentVal) * betAmount);
    if (elapsed > kPathSeconds) {
        // The offset comes from the elapsed time and is not added up per frame, so the frame rate
        // has no effect and a flight resumed late gets the right place. At 12 s, e is 2 and the
        // axes stand 48 pixels down and 174.6 left.
        const float e = static_cast<float>(elapsed - kPathSeconds);
        if (verticalGraph) verticalGraph->position = {vGraphInitPos.x, vGraphInitPos.y + kVerticalScroll * e};
        if (horizontalGraph) horizontalGraph->position = {hGraphInitPos.x - kHorizontalScroll * e, hGraphInitPos.y};
    }
    if (rocketTrail) {
        // A point inside the unit circle.
        tv::Vec2 j;
        // Draws again until the point falls inside: (0.9, 0.9) has length 1.27 and is rejected.
        // The offset is applied to the default position, so the shake does not drift.
        do j = {tablekit::Uniform(-1, 1), tablekit::Uniform(-1, 1)};
        while (j.Length() > 1);
        rocketTrail->position = rocketTrailDefaultPos + j * (kTrailJitter * kWorldUnit);
    }
}

void CrashController::START_SCREEN(bool show) { Show(gameStartIn, show); }

void CrashController::SetTotalWalletAmountFromServer(double amount) { currencyValue = amount; }

// ---- the flight -------------------------------------------------------------------------

void CrashController::FlyRocket(float crash_reward, float sec, bool isNewGame, float planeCrashTime) {
    isFlying = false;
    currentSecond = GetCurrentTotalSecond();
    if (messText) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "crash_reward %s ,Second %s , isNewGame %s, planeCrashTime %s",
                      jv::ShortestFloat(crash_reward).c_str(), jv::ShortestFloat(sec).c_str(),
                      isNewGame ? "True" : "False", jv::ShortestFloat(planeCrashTime).c_str());
        messText->Txt().text = buf;
    }
    if (Crash_UI_Manager::Inst) Crash_UI_Manager::Inst->ShowFullLock(true);
    START_SCREEN(false);
    Show(sparkleAnimGuess, false);
    Show(sparkleAnimFlee, false);
    Show(rocket, true);
    Show(crashedText, false);
    gameCrashAt = crash_reward;
    // Moving the start back is what gives a resumed flight its multiplier: with sec 3.4 the next
    // Update computes about 1 + 0.08 x 3.4 = 1.272.
    startTime = isNewGame ? currentSecond : currentSecond - sec;
    isFlying = true;
    isCrashed = false;

    if (rocketRect) {
        // The trail is not emptied here. Countdown and ResetGame do that, so one of them has to
        // run between flights or the new trail joins the old one.
        AddLinePoint(rocketRect->position);
        lastTrailPoint_ = rocketRect->position;
    }
    if (rocket) lastRocketPos_ = rocket->position;

    std::vector<tv::Vec2> path = points;
    float flown = isNewGame ? 0.f : sec;
    if (!isNewGame) {
        // With sec 4.6 and at least six waypoints, start is 4: the tween gets waypoint 4 onwards
        // and 5.4 s, while waypoints 0 to 3 go to CreateCurve. Once start reaches the last
        // waypoint, flown becomes 10 and the tween's duration 0.
        start = static_cast<int>(std::trunc(sec));
        // Waypoint n is n seconds in; a flight joined in its first second
        // flies the whole path.
        if (start >= 0 && start < static_cast<int>(points.size()) - 1)
            path.assign(points.begin() + start, points.end());
        else
            flown = kPathSeconds;
    }
    // A path tween still running would pull the same rocket against the new one.
    tv::Tweens().Kill(kPathTween);
    if (!isNewGame && start > 0) {
        // The minimum keeps the copy inside the list when sec lies beyond the last waypoint.
        std::vector<tv::Vec2> done(points.begin(), points.begin() + std::min<size_t>(start, points.size()));
        if (!done.empty()) {
            const tv::Vec2 last = done.back();
            // k is fixed before the vector grows: 5 waypoints gain two copies of the last and
            // become 7, enough for two joined curves.
            for (size_t k = done.size() % 3; k > 0; --k) done.push_back(last);
            if (rocket) rocket->position = last;
            CreateCurve(done);
        }
    }
    if (rocket && !path.empty()) {
        // Constant speed over the remaining time brings the rocket to the path's end as Update
        // begins to scroll the axes.
        tv::Tweens()
            .Path(rocket, path, std::max(0.f, kPathSeconds - flown), 10)
            ->SetEase(tv::Ease::Linear)
            .SetId(kPathTween)
            .OnUpdate([this] { FlightUpdate(); });
    }
    if (starParticle) starParticle->SetActive(true);
    Emit(rocketTrail, true);
    Emit(starParticle, true);
}

void CrashController::FlightUpdate() {
    if (!rocket || !rocketRect) return;
    const tv::Vec2 p = rocketRect->position;
    // Spaces the trail points by distance, not by frame: at 2 pixels a frame, the third frame (6 >
    // 5) adds one.
    if ((p - lastTrailPoint_).Length() > pointDist_) {
        AddLinePoint(p);
        lastTrailPoint_ = p;
    }
    // The nose follows the last movement: 3 right and 3 up gives d = (3, -3) and 45 degrees. A
    // rocket that has hardly moved keeps its heading, since atan2 of two zeros would turn it
    // level.
    const tv::Vec2 d = rocket->position - lastRocketPos_;
    // Screen y grows downwards; rotations turn counter-clockwise.
    if (d.x * d.x + d.y * d.y >= 1e-10f) rocket->rotation = std::atan2(-d.y, d.x) * 180.f / 3.14159265f;
    lastRocketPos_ = rocket->position;
}

// Draws joined cubic curves into the trail, each taking four control points and sharing its last
// with the next curve's first, hence the step of 3. About 100 points are divided among the curves:
// 7 control points make two curves of 50 points. Fewer than three control points draw nothing.
void CrashController::CreateCurve(const std::vector<tv::Vec2>& controlPoints) {
    const int count = static_cast<int>(controlPoints.size());
    segments = count / 3;
    pointCount = 100;
    pathPoints.clear();
    if (segments <= 0) return;
    const int k = pointCount / segments;
    for (int index = 0; index < count - 3; index += 3) {
        const tv::Vec2 p0 = controlPoints[index], p1 = controlPoints[index + 1], p2 = controlPoints[index + 2],
                       p3 = controlPoints[index + 3];
        if (index == 0) pathPoints.push_back(BezierPathCalculation(p0, p1, p2, p3, 0));
        for (int i = 0; i < k; ++i) {
            // t stops short of 1 (0.98 when k is 50), because the next curve begins at that shared
            // point and would add it twice.
            const float t = i * (1.f / k);
            const tv::Vec2 pt = BezierPathCalculation(p0, p1, p2, p3, t);
            AddLinePoint(pt);
            pathPoints.push_back(pt);
        }
    }
}

tv::Vec2 CrashController::BezierPathCalculation(tv::Vec2 p0, tv::Vec2 p1, tv::Vec2 p2, tv::Vec2 p3, float t) {
    // The four weights sum to 1, so t = 0 gives p0 and t = 1 gives p3; at 0.5 they are 0.125,
    // 0.375, 0.375 and 0.125.
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

void CrashController::AddLinePoint(tv::Vec2 p) {
    if (LineRenderer) LineRenderer->Line().points.push_back(p);
}

void CrashController::ClearLinePoints() {
    if (LineRenderer) LineRenderer->Line().points.clear();
}

// Ends the flight on screen only; Update has already settled the bet when it calls this. The
// argument is not used.
void CrashController::CrashRocket(bool) {
    gamekit::PlaySFX(crash_sfx::Crash);
    isCrashed = true;
    isFlying = false;
    isMoveGraph = false;
    // Also stops FlightUpdate, which runs from this tween, so the trail ends at the crash.
    tv::Tweens().Kill(kPathTween);
    Show(rocket, false);
    if (valueBg) valueBg->Img().color = kCrashRed;
    Show(crashedText, true);
    Emit(rocketTrail, false);
    Emit(starParticle, false);
    if (rocketBlast && rocket) {
        // The hidden rocket still holds the place of the crash.
        rocketBlast->position = rocket->position;
        rocketBlast->SetActive(true);
        // An earlier explosion may still be fading, and a finished one is left at scale 1.2 and
        // alpha 0, so both tweens and values are reset before the blast is shown again.
        tv::Tweens().KillTarget(rocketBlast);
        rocketBlast->scale = {0.2f, 0.2f};
        rocketBlast->alpha = 1;
        auto seq = tv::Tweens().Sequence(rocketBlast);
        seq->Append(tv::Tweens().Scale(rocketBlast, {1.2f, 1.2f}, 0.35f)->SetEase(tv::Ease::OutBack));
        seq->Append(tv::Tweens().FadeGroup(rocketBlast, 0, 0.6f));
        Emit(rocketBlast->FindChild("Sparks"), true);
    }
}

// Puts the flight screen back to the layout recorded in Start and leaves the bet alone. The rocket
// stays hidden until FlyRocket shows it.
void CrashController::ResetGame() {
    tv::Tweens().Kill(kPathTween);
    currentVal = 0;
    ClearLinePoints();
    if (rocketRect) rocketRect->position = rocketInitialPos;
    if (rocket) rocket->rotation = 0;
    if (verticalGraph) verticalGraph->position = vGraphInitPos;
    if (horizontalGraph) horizontalGraph->position = hGraphInitPos;
    Show(rocket, false);
    Show(crashedText, false);
    if (rocketBlast) rocketBlast->SetActive(false);
    gameCrashAt = 0;
    // isFlying must be off while gameCrashAt is 0, or the next Update would take any multiplier
    // for a crash.
    isMoveGraph = isCrashed = isFlying = false;
}

// ---- amounts ------------------------------------------------------------------------------

void CrashController::FloatAmount(const std::string& text, bool up, tv::Color color) {
    // Done before the label check, so the button goes even in a scene without the label.
    Show(cashOutButton, false);
    if (!winningsText) return;
    tv::Node* n = winningsText;
    // The win and the loss share one label; a tween left from the last amount would fight the new
    // one.
    tv::Tweens().KillTarget(n);
    n->Txt().text = text;
    n->Txt().color = color;
    n->alpha = 0;
    n->position = {0, 0};
    n->SetActive(true);
    auto seq = tv::Tweens().Sequence(n);
    // The label drifts for 1 s, fading in during the first half, then fades out in place: 1.5 s in
    // all. A negative y moves it up.
    seq->Append(tv::Tweens().Move(n, {0, up ? -10.f : 10.f}, 1.f));
    seq->Join(tv::Tweens().FadeGroup(n, 1, 0.5f));
    seq->Append(tv::Tweens().FadeGroup(n, 0, 0.5f));
}

void CrashController::ShowWinningAmount(double total_win_amount) {
    // Uses the recorded colour because a loss leaves the shared label red.
    FloatAmount("+" + F2(total_win_amount), true, winColor);
}

void CrashController::ShowLossAmount(double amount) { FloatAmount("-" + F2(amount), false, kCrashRed); }

void CrashController::ShowOtherPlayerCashout(const std::string& name, float amount) {
    // Cash-outs that arrive within half a second of a shown one are dropped, not queued. A label
    // lives 1.5 s, so about three can overlap.
    if (!isFlying || !isOtherTextDestroyed || !otherUserCashoutText || !rocket) return;
    isOtherTextDestroyed = false;
    Invoke("enableOtherText", 0.5, [this] { enableOtherText(); });
    tv::Node* label = CopyOf(*otherUserCashoutText, rocket);
    label->name = "OtherUserCashout";
    label->SetActive(true);
    label->Show();
    label->alpha = 0;
    label->position = {0, 0};
    if (tv::Node* t = label->FindChild("Text")) t->Txt().text = name + "_" + F2(amount) + "x";
    // It stays where the rocket was.
    label->SetParent(rocket->parent, true);
    OtherPlayerCashoutAnimation(label);
}

void CrashController::OtherPlayerCashoutAnimation(tv::Node* label) {
    // Levels the label, which was created under a rocket that may be tilted.
    label->rotation = 0;
    auto seq = tv::Tweens().Sequence(label);
    // (-1, -2) world units: left and down on a screen whose y grows downwards.
    seq->Append(tv::Tweens()
                    .Move(label, label->position + tv::Vec2{-1 * kWorldUnit, 2 * kWorldUnit}, 1.f)
                    ->SetEase(tv::Ease::InOutSine));
    seq->Join(tv::Tweens().FadeGroup(label, 1, 0.5f));
    seq->Append(tv::Tweens().FadeGroup(label, 0, 0.5f));
    // The label may be gone before its sequence ends, so the callback holds a reference it can
    // test instead of a bare pointer.
    tv::Ref<tv::Node> ref(label);
    seq->OnComplete([ref] {
        if (tv::Node* n = ref.get()) n->Destroy();
    });
}

void CrashController::enableOtherText() { isOtherTextDestroyed = true; }

// ---- the countdown sequence ------------------------------------------------------------------

void CrashController::GameStartTimer(int n) {
    // A repeated call restarts the countdown; two running side by side would each call
    // StartNewGame. A negative n counts as 0, which still waits one second.
    tv::Sched().StopSequences(owner(), "GameStartTimer");
    tv::Sched().Start(owner(), Countdown(std::max(0, n)), "GameStartTimer");
}

tv::Task CrashController::Countdown(int n) {
    // A bet sent in the previous round must not count for this one.
    betSubmitted_ = false;
    ClearLinePoints();
    START_SCREEN(true);
    if (valueBg)
        valueBg->Img().color =
            Crash_HistoryManager::Inst ? Crash_HistoryManager::Inst->histColorGreen : tv::Color::Rgb(0x1f9e4f);
    if (valueText) valueText->Txt().text = "1.00x";
    // The sparkle points at the target control only while no target is set and automatic betting
    // is not running.
    if (fleeConditionValue <= 0) {
        Show(sparkleAnimFlee, true);
        if (isClickToStart) Show(sparkleAnimFlee, false);
    }
    // A manual bet lasts one round, so it is built and confirmed anew; automatic mode keeps its
    // amount.
    if (isManualMode) {
        betAmount = 0;
        ShowBet();
        isGuess = false;
        SetGuessPicture(false);
    }
    if (timerProgress) {
        tv::Tweens().KillTarget(timerProgress);
        timerProgress->Img().fillAmount = 1;
        tv::Tweens().Fill(timerProgress, 0, static_cast<float>(n))->SetEase(tv::Ease::Linear);
    }
    // The loop waits once more than the ring's seconds: with n = 9 the ring is empty after 9 s and
    // the game starts after 10.
    for (int i = 0; i <= n; ++i) co_await tv::Wait{1.0};
    StartNewGame();
}
