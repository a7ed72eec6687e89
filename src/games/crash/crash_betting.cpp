// The betting half of CrashController: chips, the manual confirmation,
// automatic betting, the flee target and its keypad, the profit and loss
// stops, the cash-out, the bet's submission and start of play, the server's
// settings, and the panel's own toast.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "games/crash/crash_bet_selection.h"
#include "games/crash/crash_controller.h"
#include "games/crash/crash_manager.h"
#include "games/crash/crash_sound_manager.h"
#include "games/crash/crash_texts.h"
#include "games/crash/crash_ui_manager.h"
#include "platform/json/value.h"
#include "platform/services.h"
#include "platform/tween/tween.h"

namespace {

void SetText(tv::Node* n, const std::string& text) {
    if (n) n->Txt().text = text;
}

void FullLock(bool on) {
    if (Crash_UI_Manager::Inst) Crash_UI_Manager::Inst->ShowFullLock(on);
}

void AutoLock(bool on) {
    if (Crash_UI_Manager::Inst) Crash_UI_Manager::Inst->ShowAutoLock(on);
}

std::string Percent(int32_t v) { return std::to_string(v) + "%"; }

}  // namespace

void CrashController::ShowBet() { SetText(betAmountText, std::to_string(betAmount)); }

void CrashController::SetGuessPicture(bool pressed) {
    if (guessButtonImage) guessButtonImage->Img().sprite = pressed ? guessPressed : guessNormal;
}

// ---- chips ------------------------------------------------------------------------------

void CrashController::OnPlaceBet(int32_t chip) {
    gamekit::PlaySFX(crash_sfx::Click);
    // The highlight moves before the wallet is checked, so a chip that is then refused still shows
    // as the pressed one.
    if (Crash_BetSelection::Inst) Crash_BetSelection::Inst->Highlight(chip);
    OnPlaceButtonClick(chip);
}

// Adds a chip to the bet. The wallet must hold more than the chip, not just as much: with 100 in
// it, the 100 chip is refused and the 50 chip accepted, whatever the bet already holds.
void CrashController::OnPlaceButtonClick(int32_t amount) {
    // Each chip is weighed against the wallet alone; the server judges the bet.
    if (!(currencyValue > amount)) {
        MakeToast(crash_text::InsufficientBalance());
        return;
    }
    // The sum is made in 64 bits and capped, so a huge bet stops at the int32 maximum and does not
    // wrap to a negative amount.
    betAmount =
        static_cast<int32_t>(std::min<int64_t>(int64_t{betAmount} + amount, std::numeric_limits<int32_t>::max()));
    ShowBet();
    Show(sparkleAnimGuess, true);
    Show(sparkleAnimFlee, false);
}

// ---- manual and automatic betting ----------------------------------------------------------

void CrashController::GuessButtonClick(bool checkForBet) {
    if (betAmount <= 0 && checkForBet) {
        MakeToast(crash_text::IncreaseBet());
        return;
    }
    Show(sparkleAnimGuess, false);
    FullLock(true);
    isGuess = true;
    SetGuessPicture(true);
}

// Clears the amount along with the flag, so starting again needs new chips first.
void CrashController::StopAutoBetting() {
    isClickToStart = false;
    betAmount = 0;
    ShowBet();
    AutoLock(false);
    SetText(clickToStartText, crash_text::ClickToStart());
}

void CrashController::ClickToStartStopButtonClick() {
    // Only starting needs a bet. Betting that is running can be stopped with an amount of zero,
    // which OnClearButtonClick relies on.
    if (betAmount <= 0) {
        if (!isClickToStart)
            MakeToast(crash_text::IncreaseBet());
        else
            StopAutoBetting();
        return;
    }
    // The press flips the flag, so code that wants a certain outcome sets the flag to the opposite
    // first, as SetUserInfoConfigFromServer does.
    isClickToStart = !isClickToStart;
    if (!isClickToStart) {
        StopAutoBetting();
        return;
    }
    // The auto lock takes over from the full lock while automatic betting runs.
    FullLock(false);
    AutoLock(true);
    SetText(clickToStartText, crash_text::ClickToStop());
}

void CrashController::GameMode(bool isAuto) {
    if (isAuto) {
        isManualMode = false;
        // Each list is named for the mode that hides it. Hiding comes before showing, so a node in
        // both lists ends up visible.
        for (tv::Node* n : disableObjectsInAutoMode) Show(n, false);
        for (tv::Node* n : disableObjectInManualMode) Show(n, true);
        if (isGuess) GuessButtonClick(true);
    } else {
        isManualMode = true;
        for (tv::Node* n : disableObjectInManualMode) Show(n, false);
        for (tv::Node* n : disableObjectsInAutoMode) Show(n, true);
        // Leaving automatic mode ends running betting: the flag is set, so this press can only
        // stop it, which also clears the bet.
        if (isClickToStart) ClickToStartStopButtonClick();
    }
    if (autoModeButton) autoModeButton->Img().sprite = isManualMode ? inactiveMode : activeMode;
    if (manualModeButton) manualModeButton->Img().sprite = isManualMode ? activeMode : inactiveMode;
}

void CrashController::OnClearButtonClick(bool checkForBet) {
    betAmount = 0;
    ShowBet();
    // The amount is already zero here, so this press takes the branch that stops the betting and
    // puts the caption back.
    if (isClickToStart) ClickToStartStopButtonClick();
    if (isGuess) GuessButtonClick(checkForBet);
}

void CrashController::CashOutButtonClick() {
    // Only a flight in the air can be cashed out: the button may show a
    // moment before the rocket leaves.
    if (!isFlying || isCrashed || isCashOut) return;
    const float time = static_cast<float>(GetCurrentTotalSecond() - startTime);
    // Set before the request goes, so a second press is ignored while the answer is on its way.
    isCashOut = true;
    // Marks a request as waiting for its answer; CashOutRefused ignores a refusal when this is not
    // set.
    cashOutSent_ = true;
    Show(cashOutButton, false);
    if (Crash_Manager::Inst) Crash_Manager::Inst->CRASH_CASH_OUT(time);
}

// ---- the flee target -------------------------------------------------------------------------

std::string CrashController::FleeText(float target) {
    if (target < kMinFlee) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", target);
    std::string s = buf;
    // Only whole numbers are shortened: 2.00 becomes 2, while 2.50 keeps its zero.
    const size_t at = s.find(".00");
    if (at != std::string::npos) s.erase(at, 3);
    return s;
}

void CrashController::Flee_UpdateUI() { SetText(fleeConditionValueText, FleeText(fleeConditionValue)); }

void CrashController::Flee_Increment() {
    fleeConditionValue += fleeValueIncrement;
    Flee_UpdateUI();
}

void CrashController::Flee_Decrement() {
    fleeConditionValue -= fleeValueIncrement;
    // Falling below the minimum means no target, stored as 0 and shown as a dash; the next
    // increment counts from 0.
    if (fleeConditionValue < kMinFlee) fleeConditionValue = 0;
    Flee_UpdateUI();
}

// The keys edit only the shown text. fleeConditionValue changes on "done", so a bet submitted
// before that still carries the earlier target.
void CrashController::FleeKeyboardInput(const std::string& key) {
    if (!fleeConditionValueText) return;
    std::string& text = fleeConditionValueText->Txt().text;
    // The dash stands for no target and must not stay in front of typed digits, where it would
    // read as a minus sign.
    auto dropDash = [&] { text.erase(std::remove(text.begin(), text.end(), '-'), text.end()); };
    if (key == "back") {
        if (!text.empty()) text.pop_back();
    } else if (key == ".") {
        // Checked before adding, so one-character keys fill the field to five characters, as in
        // 12.34, and later ones are ignored.
        if (text.size() > 4) return;
        dropDash();
        if (text.find('.') == std::string::npos) text += ".";
    } else if (key == "done") {
        // Cleared first, so text that is empty, a lone point or not a number ends as no target.
        fleeConditionValue = 0;
        std::string t = text;
        t.erase(0, t.find_first_not_of(" \t"));
        // For an all-blank text the line above has removed everything; npos + 1 wraps to 0 and
        // this erases nothing.
        t.erase(t.find_last_not_of(" \t") + 1);
        if (!t.empty() && t != "." && t != "-")
            if (auto v = jv::ParseFloat(t)) fleeConditionValue = *v;
        if (fleeConditionValue < kMinFlee) {
            // The value typed stays, and counts as no target.
            text = "0.00";
            MakeToast(crash_text::FleeRange());
        }
    } else {
        if (text.size() > 4) return;
        dropDash();
        text += key;
    }
}

// ---- profit and loss stops ---------------------------------------------------------------------

void CrashController::ShowPercents() {
    SetText(ProfitProgressText, Percent(profitPercent));
    SetText(onProfitConditionText, Percent(profitPercent));
    SetText(LossProgressText, Percent(lossPercent));
    SetText(onLossConditionText, Percent(lossPercent));
}

void CrashController::OnChangeProfitCondition(float value) {
    // The fraction is cut, not rounded, before clamping: 49.9 gives 49 and 120 gives 100.
    profitPercent = std::clamp(static_cast<int32_t>(std::trunc(value)), 0, 100);
    ShowPercents();
}

void CrashController::OnChangeLossCondition(float value) {
    lossPercent = std::clamp(static_cast<int32_t>(std::trunc(value)), 0, 100);
    ShowPercents();
}

namespace {
// Moves a stop by one step within 0 to 100 and brings its slider along. The caller refreshes the
// texts, and the percentage changes even when there is no slider.
void Step(int32_t& percent, int delta, tv::Node* slider) {
    percent = std::clamp(percent + delta, 0, 100);
    if (slider && slider->slider) slider->slider->Set(static_cast<float>(percent));
}
}  // namespace

void CrashController::UpProfitCondition() {
    Step(profitPercent, 1, profitSlider);
    ShowPercents();
}
void CrashController::DownProfitCondition() {
    Step(profitPercent, -1, profitSlider);
    ShowPercents();
}
void CrashController::UpLossCondition() {
    Step(lossPercent, 1, lossSlider);
    ShowPercents();
}
void CrashController::DownLossCondition() {
    Step(lossPercent, -1, lossSlider);
    ShowPercents();
}

// ---- submission and play ------------------------------------------------------------------------

bool CrashController::CheckIsBettings() const {
    // The wallet is the server's to judge: a bet of the last chips is in play
    // like any other.
    return betAmount > 0 && (isManualMode ? isGuess : isClickToStart);
}

// Closes betting for the round and submits what is confirmed. Chips laid but not confirmed are
// dropped to zero, so they do not carry over to the next round.
void CrashController::CashInEvent() {
    FullLock(true);
    if (!CheckIsBettings()) {
        betAmount = 0;
        ShowBet();
        return;
    }
    if (!Crash_Manager::Inst) return;
    // Set before sending, so a refusal handled by BetRefused is the later write and is not
    // overwritten.
    betSubmitted_ = true;
    // A manual bet sends zeros for the profit and loss stops, whatever the sliders show.
    if (isManualMode)
        Crash_Manager::Inst->USER_SEND_BET(betAmount, fleeConditionValue, 0, 0, "manual");
    else
        Crash_Manager::Inst->USER_SEND_BET(betAmount, fleeConditionValue, profitPercent, lossPercent, "auto");
}

// Decides whether the player has a bet in this flight. It needs a confirmed amount and a
// submission made by CashInEvent; without both, the cash-out button stays hidden.
void CrashController::StartNewGame() {
    gamekit::PlaySFX(crash_sfx::Launch);
    isCashOut = false;
    cashOutSent_ = false;
    Show(cashOutButton, false);
    isBetting = false;
    if (isManualMode) {
        if (isGuess && betAmount > 0) {
            isBetting = true;
        } else if (betAmount > 0) {
            betAmount = 0;
            ShowBet();
        }
    } else if (isClickToStart && betAmount > 0) {
        isBetting = true;
    }
    // A bet the server never got (a countdown shorter than a second, a
    // refusal) is not in play.
    if (!CheckIsBettings() || !betSubmitted_) isBetting = false;
    // A submission counts for one flight. It is cleared even when no bet is in play, so the next
    // round needs its own.
    betSubmitted_ = false;
    if (!isBetting) return;
    if (isCrashed) {
        // The flight ended before the bet was put in play (a crash within its
        // first second): the bet is lost unless its target was reached.
        isBetting = false;
        // Marks the round as settled, which also makes CashOutButtonClick ignore a late press.
        isCashOut = true;
        // With a valid target of 3, a crash at 3.5 counts as reached and no loss is shown; a crash
        // at 2.5, or having no target, shows the loss.
        if (!(fleeConditionValue >= kMinFlee && fleeConditionValue <= gameCrashAt)) ShowLossAmount(betAmount);
        return;
    }
    Show(cashOutButton, true);
}

// Takes back a bet the server turned down. In manual mode only the confirmation goes and the
// amount stays for another try; automatic betting stops and loses its amount too.
void CrashController::BetRefused() {
    betSubmitted_ = false;
    if (isManualMode) {
        isGuess = false;
        SetGuessPicture(false);
    } else if (isClickToStart) {
        StopAutoBetting();
    }
    // The refusal can arrive after StartNewGame has put the bet in play, so it is taken out of the
    // flight here.
    if (isBetting) {
        isBetting = false;
        Show(cashOutButton, false);
    }
}

void CrashController::CashOutRefused() {
    if (!cashOutSent_) return;
    cashOutSent_ = false;
    if (isFlying && !isCrashed && isBetting) {
        isCashOut = false;  // still in play: the crash shows the loss
        return;
    }
    // The flight is over or the bet no longer in play, so no later crash will report this loss and
    // it is shown now.
    ShowLossAmount(betAmount);
}

// ---- the server's values ---------------------------------------------------------------------------

void CrashController::SetBetAmountFromServer(int32_t amount) {
    betAmount = amount;
    ShowBet();
}

// Restores the panel from the server's settings; the two unnamed amounts are not used. The bet
// amount comes separately through SetBetAmountFromServer and has to be set first, because resuming
// automatic betting with no amount only brings up a toast.
void CrashController::SetUserInfoConfigFromServer(float flee_condition, int32_t profit_on_stop, double,
                                                  int32_t loss_on_stop, double, bool auto_remove,
                                                  const std::string& mode, bool isFromCashOut) {
    fleeConditionValue = flee_condition;
    SetText(fleeConditionValueText, flee_condition >= kMinFlee ? jv::ShortestFloat(flee_condition) : FleeText(0));
    if (profitSlider && profitSlider->slider) profitSlider->slider->Set(static_cast<float>(profit_on_stop));
    // Called directly as well as setting the slider, so the percentage is stored and shown even
    // without one.
    OnChangeProfitCondition(static_cast<float>(profit_on_stop));
    if (lossSlider && lossSlider->slider) lossSlider->slider->Set(static_cast<float>(loss_on_stop));
    OnChangeLossCondition(static_cast<float>(loss_on_stop));
    if (mode != "auto") return;
    if (!auto_remove) {
        // Automatic betting was running when the player left: it goes on.
        GameMode(true);
        // Cleared so that the press below starts the betting and does not stop it.
        isClickToStart = false;
        ClickToStartStopButtonClick();
    } else if (isFromCashOut) {
        MakeToast(crash_text::AutoStopped());
        GameMode(false);
        // GameMode may have stopped the betting already. Setting the flag makes the press a stop
        // in either case, leaving the amount at zero, the auto lock off and the caption reset.
        isClickToStart = true;
        ClickToStartStopButtonClick();
    }
}

void CrashController::StopAutoModeWhenConditionCompleted() {
    if (isManualMode) return;
    // Stopped before the mode changes, so GameMode finds no running betting to end.
    if (isClickToStart) StopAutoBetting();
    GameMode(false);
}

// ---- the panel's toast ---------------------------------------------------------------------------------

void CrashController::MakeToast(const std::string& text) {
    // Ends the previous toast's timer, which would otherwise fade this one out early.
    tv::Sched().StopSequences(owner(), "MakeToast");
    if (!toastRect || !toastText) return;
    tv::Node* group = toastCanvasGroup ? toastCanvasGroup : toastRect;
    tv::Tweens().KillTarget(group);
    toastRect->SetActive(false);
    group->alpha = 0;
    toastText->Txt().text = text;
    toastRect->SetActive(true);
    // The strip stays 20 wider than its text.
    const tv::Text& t = toastText->Txt();
    const float width = tv::Rend().Text(t.text, tv::TextStyle{t.size, t.bold, 0}).size.x;
    // A text 180 wide gives a strip of 200 and a text node of 184.
    toastRect->size.x = width + 20;
    toastText->size.x = width + 4;
    tv::Tweens().FadeGroup(group, 1, 0.5f);
    tv::Sched().Start(owner(), ToastEnd(), "MakeToast");
}

tv::Task CrashController::ToastEnd() {
    // The wait includes the half-second fade-in, so the toast is fully visible for about 1.5 s and
    // gone after 2.5 s.
    co_await tv::Wait{2.0};
    tv::Node* group = toastCanvasGroup ? toastCanvasGroup : toastRect;
    tv::Tweens().FadeGroup(group, 0, 0.5f);
    // Lets the fade finish before the strip is switched off.
    co_await tv::Wait{0.5};
    toastRect->SetActive(false);
}
