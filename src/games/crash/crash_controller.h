#pragma once
// The Crash scene's central screen object, in two halves:
//
// The flight (crash_flight.cpp). The multiplier grows as 1 + 0.08 x the
// seconds since the flight started, on the flight clock (the runtime's
// steady clock, so a change of the device's time cannot move it); the
// flight ends on the first frame whose multiplier passes the crash point the
// server gave, showing exactly that point. The rocket flies a fixed path of
// waypoints in 10 s whatever the multiplier (waypoint n about n seconds in),
// leaving a trail; after 10 s the graph's axes scroll under it. A flight
// joined late resumes on its path from the waypoint its elapsed time gives,
// the part already flown drawn as Bezier segments.
//
// The betting panel (crash_betting.cpp). Chips build the bet; nothing is
// sent when a control is pressed: in manual mode the bet is confirmed and
// sent once, in automatic mode it is sent every round until stopped, in both
// cases when the countdown shows whole second 1 (Crash_Timer calls
// CashInEvent). The bet is in play from the end of the countdown
// (StartNewGame) and is cashed out by the player, by the server at the flee
// target (the panel only hides its button), or lost at the crash.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/math.h"
#include "platform/scene/node.h"
#include "platform/timer/scheduler.h"

class CrashController : public tv::Behaviour {
public:
    static CrashController* Instance;

    // ---- the flight screen -------------------------------------------------------
    tv::Node* valueText = nullptr;             // "1.00x"
    tv::Node* valueBg = nullptr;               // tinted behind it
    tv::Node* receivableAmountText = nullptr;  // bet x multiplier
    tv::Node* coins_user = nullptr;            // the wallet
    tv::Node* winningsText = nullptr;          // the floating win or loss
    tv::Node* otherUserCashoutText = nullptr;  // template of the other players' labels
    tv::Node* messText = nullptr;              // diagnostic line
    tv::Node* crashedText = nullptr;           // the caption over the multiplier once crashed
    tv::Node* gameStartIn = nullptr;           // the countdown panel
    tv::Node* gameStartInText = nullptr;       // its text ("09:45s")
    tv::Node* timerProgress = nullptr;         // its ring, filled from 1 to 0

    float gameCrashAt = 0;     // the crash multiplier of the flight; 0 when reset
    float currentVal = 0;      // the multiplier
    double currencyValue = 0;  // the wallet, as the server totals it
    bool isFlying = false, isCrashed = false, isMoveGraph = false;
    double currentSecond = 0, startTime = 0;  // flight clock: now, and the flight's start
    int start = 0;                            // the waypoint a resumed flight starts from

    tv::Node* pathParent = nullptr;  // its children are the path's waypoints, in order
    std::vector<tv::Vec2> points;
    tv::Node* LineRenderer = nullptr;  // the trail polyline, in the rocket's parent's space
    std::vector<tv::Vec2> pathPoints;
    int segments = 0, pointCount = 100;
    tv::Node* rocketRect = nullptr;
    tv::Node* rocket = nullptr;
    tv::Node* rocketTrail = nullptr;  // exhaust particles
    tv::Node* rocketBlast = nullptr;  // the explosion
    tv::Node* starParticle = nullptr;
    tv::Vec2 rocketInitialPos, rocketTrailDefaultPos, vGraphInitPos, hGraphInitPos;
    tv::Node* horizontalGraph = nullptr;
    tv::Node* verticalGraph = nullptr;
    bool isOtherTextDestroyed = true;  // a new other-player label may be shown
    float graphMoveSpeed = 1, graphMoveTime = 0;
    tv::Color winColor{1, 1, 1, 1};  // the win label's colour as laid out

    // ---- the betting panel ---------------------------------------------------------
    int32_t betAmount = 0;
    tv::Node* betAmountText = nullptr;
    bool isManualMode = true;
    bool isGuess = false;         // manual bet confirmed for the coming round
    bool isClickToStart = false;  // automatic betting running
    bool isBetting = false;       // the bet is in play in this flight
    bool isCashOut = false;       // ... and is cashed out (or closed at the crash)
    tv::Node* guessButtonImage = nullptr;
    std::string guessPressed, guessNormal;
    tv::Node* clickToStartText = nullptr;
    tv::Node* cashOutButton = nullptr;
    float fleeConditionValue = 0;  // below 1.01: no target
    float fleeValueIncrement = 1;
    tv::Node* fleeConditionValueText = nullptr;
    int32_t profitPercent = 0, lossPercent = 0;
    tv::Node* profitSlider = nullptr;
    tv::Node* lossSlider = nullptr;
    tv::Node* ProfitProgressText = nullptr;
    tv::Node* onProfitConditionText = nullptr;
    tv::Node* LossProgressText = nullptr;
    tv::Node* onLossConditionText = nullptr;
    tv::Node* autoModeButton = nullptr;
    tv::Node* manualModeButton = nullptr;
    std::string activeMode, inactiveMode;
    std::vector<tv::Node*> disableObjectInManualMode;  // hidden in manual mode
    std::vector<tv::Node*> disableObjectsInAutoMode;   // hidden in automatic mode
    tv::Node* sparkleAnimGuess = nullptr;
    tv::Node* sparkleAnimFlee = nullptr;
    tv::Node* toastRect = nullptr;
    tv::Node* toastCanvasGroup = nullptr;
    tv::Node* toastText = nullptr;

    static constexpr float kGrowth = 0.08f;  // multiplier per second
    static constexpr float kPathSeconds = 10;
    static constexpr float kMinFlee = 1.01f;

    ~CrashController() override;
    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    // ---- flight, called by the round flow ----
    void ResetGame();
    void START_SCREEN(bool show);
    // A new flight starts now (`sec` unused); a resumed one started `sec` ago.
    void FlyRocket(float crash_reward, float sec, bool isNewGame, float planeCrashTime);
    void ShowWinningAmount(double total_win_amount);
    void ShowOtherPlayerCashout(const std::string& name, float amount);
    void SetTotalWalletAmountFromServer(double amount);
    // The countdown sequence: ring, then StartNewGame n + 1 s after it began.
    void GameStartTimer(int n);

    // ---- flight, internal ----
    void ShowLossAmount(double amount);
    void CrashRocket(bool isClaimed);
    void CreateCurve(const std::vector<tv::Vec2>& controlPoints);
    static tv::Vec2 BezierPathCalculation(tv::Vec2 p0, tv::Vec2 p1, tv::Vec2 p2, tv::Vec2 p3, float t);
    void AddLinePoint(tv::Vec2 p);
    void ClearLinePoints();
    double GetCurrentTotalSecond() const;
    void OtherPlayerCashoutAnimation(tv::Node* label);
    void enableOtherText();
    // Seconds since the flight started, on the flight clock.
    double FlightSeconds() const { return currentSecond - startTime; }

    // ---- betting panel controls ----
    void OnPlaceBet_10() { OnPlaceBet(10); }
    void OnPlaceBet_50() { OnPlaceBet(50); }
    void OnPlaceBet_100() { OnPlaceBet(100); }
    void OnPlaceBet_500() { OnPlaceBet(500); }
    void OnPlaceBet_1000() { OnPlaceBet(1000); }
    void OnPlaceBet_5000() { OnPlaceBet(5000); }
    void OnPlaceBet(int32_t chip);
    void OnPlaceButtonClick(int32_t amount);
    void GuessButtonClick(bool checkForBet);
    void ClickToStartStopButtonClick();
    void GameMode(bool isAuto);
    void OnClearButtonClick(bool checkForBet);
    void CashOutButtonClick();
    void Flee_Increment();
    void Flee_Decrement();
    void FleeKeyboardInput(const std::string& key);
    void Flee_UpdateUI();
    void UpProfitCondition();
    void DownProfitCondition();
    void UpLossCondition();
    void DownLossCondition();
    void OnChangeProfitCondition(float value);
    void OnChangeLossCondition(float value);

    // ---- betting, called by the round flow ----
    void CashInEvent();
    void StartNewGame();
    void SetBetAmountFromServer(int32_t amount);
    void SetUserInfoConfigFromServer(float flee_condition, int32_t profit_on_stop, double profit_win_amount,
                                     int32_t loss_on_stop, double profit_loss_amount, bool auto_remove,
                                     const std::string& mode, bool isFromCashOut);
    void StopAutoModeWhenConditionCompleted();
    // The server refused the bet: the panel is disarmed, so the next round
    // does not bet it again unasked.
    void BetRefused();
    // The server refused the player's cash-out (the flight had crashed
    // there): the bet is lost, and the crash says so.
    void CashOutRefused();
    bool CheckIsBettings() const;
    void MakeToast(const std::string& text);

    // "2" for 2.00, "1.50" for 1.5, "-" for no target.
    static std::string FleeText(float target);

private:
    // The flight's trail and rocket state.
    void FlightUpdate();
    void ShowBet();
    void ShowPercents();
    void StopAutoBetting();
    void SetGuessPicture(bool pressed);
    void Show(tv::Node* n, bool on);
    tv::Task Countdown(int n);
    tv::Task ToastEnd();
    void FloatAmount(const std::string& text, bool up, tv::Color color);

    // The bet went to the server in this countdown: only such a bet is put
    // in play at its end.
    bool betSubmitted_ = false;
    bool cashOutSent_ = false;  // the player's cash-out awaits the server's answer
    float pointDist_ = 5;
    tv::Vec2 lastTrailPoint_;
    tv::Vec2 lastRocketPos_;
};
