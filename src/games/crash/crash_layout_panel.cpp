// The betting panel along the bottom: the mode tabs, the bet with its clear
// button and the chip row, the flee target with its keypad, the stop
// conditions of automatic betting (or, in manual mode, how a round goes),
// the big action button (place bet, start or stop automatic betting, cash
// out), the two locks and the panel's toast.
#include "games/crash/crash_assets.h"
#include "games/crash/crash_bet_selection.h"
#include "games/crash/crash_controller.h"
#include "games/crash/crash_layout_parts.h"
#include "games/crash/crash_manu.h"
#include "games/crash/crash_ui_manager.h"
#include "platform/scene/scene_manager.h"

namespace crash_layout {

namespace {

// Places the panel from x = -390 to 628 and y = 148 to 354: flush with the flight frame on the
// right and 10 px from the player's card on the left. Positions inside the panel count from its
// centre.
constexpr Vec2 kPanelPos{119, 251};
constexpr Vec2 kPanelSize{1018, 206};

Node* SmallButton(Node* parent, std::string name, Vec2 pos, Vec2 size, const std::string& text,
                  std::function<void()> onClick) {
    return ui::PlateButton(parent, std::move(name), pos, size, ui::kPillButton, ui::Caption(text).Size(26),
                           std::move(onClick));
}

// The two pictures are stored in the controller before the buttons are made, because each button
// takes its first picture from there. GameMode(false) is manual and GameMode(true) automatic;
// manual gets the active picture to match the mode the panel starts in.
void BuildModeTabs(Node* panel, CrashController* cc) {
    cc->activeMode = Crash_Asset("mode_active.svg");
    cc->inactiveMode = Crash_Asset("mode_inactive.svg");
    cc->manualModeButton =
        ui::SpriteButton(panel, "GameMode_false", {-436, -70}, {128, 42}, cc->activeMode,
                         ui::Caption("MANUAL").Size(ui::kTextSmall).Name("Txt_Manual"), [cc] { cc->GameMode(false); });
    cc->autoModeButton =
        ui::SpriteButton(panel, "GameMode_true", {-304, -70}, {128, 42}, cc->inactiveMode,
                         ui::Caption("AUTO").Size(ui::kTextSmall).Name("Txt_Auto"), [cc] { cc->GameMode(true); });
}

void BuildBetBox(Node* panel, CrashController* cc) {
    Node* box = ui::Panel(panel, "BetBox", {-130, -70}, {190, 44}, kInset);
    ui::Label(box, "Txt_Bet", {-62, 0}, {56, 24}, "BET", ui::kTextSmall, ui::kLilacText, true);
    ui::Picture(box, "Coin", {-24, 0}, {24, 24}, "common/coin.svg")->blocksRaycasts = false;
    cc->betAmountText =
        ui::Label(box, "betAmountText", {42, 0}, {100, 30}, "0", ui::kTextLabel, ui::kGold, true, tv::HAlign::Left);
    // A close button serves as the clear button here, at 40 px to fit beside the 44 px bet box.
    ui::CloseButton(
        panel, "OnClearButtonClick", {-10, -70}, [cc] { cc->OnClearButtonClick(true); }, 40);
}

void BuildChips(Node* panel, CrashController* cc) {
    Node* row = tv::MakeNode(panel, "Crash_BetSelection", {-250, -4}, {510, 80});
    auto* selection = row->AddBehaviour<Crash_BetSelection>();
    // The row follows kValues: a value added there gets a chip 84 px further right and needs a
    // picture named after it, such as chip_5.svg for 5.
    for (size_t i = 0; i < std::size(Crash_BetSelection::kValues); ++i) {
        // Copied so that each click handler keeps its own value after the loop has moved on.
        const int32_t v = Crash_BetSelection::kValues[i];
        Node* chip = ui::Picture(row, "OnPlaceBet_" + std::to_string(v), {-210.f + 84.f * i, 0}, {74, 74},
                                 Crash_Asset("chip_" + std::to_string(v) + ".svg"));
        // The highlight is the chip's first child.
        Node* mark = ui::Panel(chip, "Highlight", {0, 0}, {84, 84}, {ui::kClear, ui::kRound, 4, ui::kGoldPale});
        mark->blocksRaycasts = false;
        mark->SetAsFirstSibling();
        ui::OnClick(chip, [cc, v] { cc->OnPlaceBet(v); });
        // Chips are added in the order of kValues, so index i means the same bet in both.
        selection->btn_betting.push_back(chip);
    }
}

void BuildFlee(Node* panel, CrashController* cc) {
    Node* row = tv::MakeNode(panel, "FleeRow", {-250, 68}, {510, 50});
    ui::Label(row, "Txt_AutoCashOut", {-160, 0}, {190, 28}, "AUTO CASH OUT AT", ui::kTextSmall, ui::kLilacText, true,
              tv::HAlign::Left);
    SmallButton(row, "Flee_Decrement", {-10, 0}, {46, 42}, "-", [cc] { cc->Flee_Decrement(); });
    // The keypad is looked up by name at the click, because BuildKeypad runs after this panel is
    // built. The name has to match the one given there; if nothing is found the click does
    // nothing.
    Node* value = ui::PlateButton(row, "Flee_Keypad", {100, 0}, {150, 44}, kInset, ui::Caption(""), [] {
        if (Node* pad = tv::Scenes().Find("FleeKeypad")) ui::Open(pad);
    });
    cc->fleeConditionValueText =
        ui::Label(value, "fleeConditionValueText", {-14, 0}, {100, 30}, "-", ui::kTextLabel, ui::kCream, true);
    ui::AddIcon(value, Crash_Asset("icon_keypad.svg"), {52, 0}, {30, 30});
    SmallButton(row, "Flee_Increment", {210, 0}, {46, 42}, "+", [cc] { cc->Flee_Increment(); });
    // Sits on the value button's upper right corner and, made through Pic, leaves clicks to the
    // button. It is hidden until the controller turns it on.
    cc->sparkleAnimFlee = Pic(value, "sparkleAnimFlee", {62, -18}, {40, 40}, "sparkle.svg");
    cc->sparkleAnimFlee->AddBehaviour<Crash_ScaleInOutAnim>();
    cc->sparkleAnimFlee->SetActive(false);
}

// One stop condition of automatic betting: caption and percentage, minus,
// slider, plus.
Node* StopRow(Node* panel, const std::string& name, Vec2 pos, const std::string& captionName,
              const std::string& caption, const std::string& down, const std::string& up, const std::string& sliderName,
              Node*& slider, Node*& percent, std::function<void()> onDown, std::function<void()> onUp,
              std::function<void(float)> onChange) {
    Node* row = ui::Panel(panel, name, pos, {262, 88}, kInset);
    ui::Label(row, captionName, {-34, -24}, {180, 24}, caption, ui::kTextFine, ui::kLilacText, true, tv::HAlign::Left);
    // percent and slider are references to the caller's fields, so these assignments bind the
    // controller directly. The returned row is only needed for the mode lists.
    percent = ui::Label(row, name + "_Percent", {92, -24}, {66, 24}, "0%", ui::kTextCaption, ui::kGold, true,
                        tv::HAlign::Right);
    SmallButton(row, down, {-104, 16}, {40, 36}, "-", std::move(onDown));
    // The slider works in whole percent units from 0 to 100, and its handler receives the value as
    // a float.
    slider = ui::BuildSlider(row, sliderName, {0, 16}, {150, 24}, 0, 100, std::move(onChange));
    SmallButton(row, up, {104, 16}, {40, 36}, "+", std::move(onUp));
    return row;
}

// Fills the middle of the panel for both modes. The lists name the mode in which their nodes are
// off: disableObjectInManualMode holds what automatic betting needs, disableObjectsInAutoMode what
// manual betting needs. A node put in the wrong list would show in the wrong mode.
void BuildAutoSettings(Node* panel, CrashController* cc) {
    Node* profit = StopRow(
        panel, "ProfitRow", {136, -52}, "Txt_StopProfit", "STOP ON PROFIT", "DownProfitCondition", "UpProfitCondition",
        "profitSlider", cc->profitSlider, cc->ProfitProgressText, [cc] { cc->DownProfitCondition(); },
        [cc] { cc->UpProfitCondition(); }, [cc](float v) { cc->OnChangeProfitCondition(v); });
    Node* loss = StopRow(
        panel, "LossRow", {136, 46}, "Txt_StopLoss", "STOP ON LOSS", "DownLossCondition", "UpLossCondition",
        "lossSlider", cc->lossSlider, cc->LossProgressText, [cc] { cc->DownLossCondition(); },
        [cc] { cc->UpLossCondition(); }, [cc](float v) { cc->OnChangeLossCondition(v); });
    cc->disableObjectInManualMode.push_back(profit);
    cc->disableObjectInManualMode.push_back(loss);

    // Manual mode: how a round goes, in three steps.
    Node* hint = ui::Panel(panel, "ManualHint", {136, -3}, {262, 186}, kInset);
    const char* steps[][2] = {{"Txt_Step1", "Pick chips for your bet"},
                              {"Txt_Step2", "PLACE BET before the countdown ends"},
                              {"Txt_Step3", "CASH OUT before the rocket flies away"}};
    for (int i = 0; i < 3; ++i) {
        // The steps stand at y = -56, 0 and 56.
        const float y = -56.f + i * 56;
        ui::Panel(hint, "Step_" + std::to_string(i), {-106, y}, {34, 34}, ui::kGoldDisc)->blocksRaycasts = false;
        ui::Label(hint, "StepNo_" + std::to_string(i), {-106, y}, {30, 30}, std::to_string(i + 1), ui::kTextCaption,
                  ui::kInk, true)
            ->Txt()
            .shadow = ui::kClear;
        Node* t = ui::Label(hint, steps[i][0], {20, y}, {200, 50}, steps[i][1], ui::kTextFine, ui::kCream, false,
                            tv::HAlign::Left);
        // The longer steps do not fit on one line of 200 px.
        t->Txt().wrap = true;
    }
    cc->disableObjectsInAutoMode.push_back(hint);
}

// Two sets of controls share one place: the bet button with its hint, and the start button with
// the summary of the stops. Both buttons have the same position and size, so the mode lists must
// keep one set off or the later one would cover the other.
void BuildActions(Node* panel, CrashController* cc) {
    // Kept in the controller next to the button's node, so that it can swap the picture; the
    // normal one is also what the button starts with.
    cc->guessNormal = Crash_Asset("btn_bet.svg");
    cc->guessPressed = Crash_Asset("btn_bet_pressed.svg");
    Node* guess = ui::SpriteButton(panel, "GuessButtonClick", {390, -28}, {216, 112}, cc->guessNormal,
                                   ui::Caption("PLACE BET").Size(ui::kTextHeading).Name("Txt_PlaceBet"),
                                   [cc] { cc->GuessButtonClick(true); });
    cc->guessButtonImage = guess;
    cc->sparkleAnimGuess = Pic(guess, "sparkleAnimGuess", {88, -36}, {54, 54}, "sparkle.svg");
    cc->sparkleAnimGuess->AddBehaviour<Crash_ScaleInOutAnim>();
    cc->sparkleAnimGuess->SetActive(false);
    Node* when =
        ui::Label(panel, "Txt_BetHint", {390, 60}, {216, 40}, "Your bet goes in at 1 s", ui::kTextFine, ui::kLilacText);
    when->Txt().wrap = true;
    cc->disableObjectsInAutoMode.push_back(guess);
    cc->disableObjectsInAutoMode.push_back(when);

    Node* start =
        ui::SpriteButton(panel, "ClickToStartStopButtonClick", {390, -28}, {216, 112}, Crash_Asset("btn_auto.svg"),
                         ui::Caption("Click To Start").Size(ui::kTextButton).Name("Txt_ClickToStart"),
                         [cc] { cc->ClickToStartStopButtonClick(); });
    // Finds the caption by the name given to it just above, so the two names have to stay the
    // same.
    cc->clickToStartText = ui::CaptionOf(start, "Txt_ClickToStart");
    Node* summary = ui::Panel(panel, "AutoStops", {390, 60}, {216, 34}, ui::kIdPlate);
    ui::Label(summary, "ProfitMark", {-84, 0}, {30, 26}, "+", ui::kTextCaption, kWinGreen, true);
    cc->onProfitConditionText =
        ui::Label(summary, "onProfitConditionText", {-38, 0}, {60, 26}, "0%", ui::kTextSmall, ui::kCream, true);
    ui::Label(summary, "LossMark", {20, 0}, {30, 26}, "-", ui::kTextCaption, tv::Color::Rgb(0xff6a5a), true);
    cc->onLossConditionText =
        ui::Label(summary, "onLossConditionText", {66, 0}, {60, 26}, "0%", ui::kTextSmall, ui::kCream, true);
    cc->disableObjectInManualMode.push_back(start);
    cc->disableObjectInManualMode.push_back(summary);
}

// A lock lays a veil over what it covers, with its badge in the middle.
Node* Lock(Node* panel, const std::string& name, Vec2 pos, Vec2 size, Vec2 badgeAt, const std::string& captionName,
           const std::string& caption) {
    // Covers the given area, so a lock has to be built after the controls it is meant to cover.
    Node* lock = ui::Panel(panel, name, pos, size, {ui::kPlateShade.WithAlpha(0.8f), 18});
    // The veil itself takes the clicks, which keeps them from the controls below. Without this it
    // would only darken them.
    lock->Img().raycastTarget = true;
    // An empty caption chooses the small badge: 48 by 38 px with the icon in the middle. With a
    // caption the badge is 300 by 56 px, the icon moves to x = -118 and the text takes the 220 px
    // from -88 to 132.
    const bool small = caption.empty();
    const float w = small ? 48.f : 300.f;
    Node* badge = ui::Panel(lock, "Badge", badgeAt, {w, small ? 38.f : 56.f}, ui::kShadePlate);
    // The badge lets clicks through to the veil, which stops them.
    badge->blocksRaycasts = false;
    Pic(badge, "Lock", {small ? 0.f : -w * 0.5f + 32, -2}, small ? Vec2{28, 28} : Vec2{40, 40}, "icon_lock.svg");
    if (!caption.empty())
        ui::Label(badge, captionName, {22, 0}, {w - 80, 34}, caption, ui::kTextLabel, ui::kGold, true);
    lock->SetActive(false);
    return lock;
}

// The lock for automatic betting spans x = -509 to 275 of the panel and so ends before the action
// button, which begins at 282; the player can still stop the betting. The full lock covers the
// whole panel, that button included.
void BuildLocks(Node* panel, Crash_UI_Manager* ui) {
    ui->BlockUIAutoMode =
        Lock(panel, "BlockUIAutoMode", {-117, 0}, {784, kPanelSize.y}, {0, 0}, "Txt_LockAuto", "AUTO BETTING ON");
    // On the action button under its caption: the bet it confirmed or sent is
    // what is locked. The hint or the stops under the button stay readable,
    // and the cash-out button, when it shows, covers the badge whole.
    ui->BlockUIFull = Lock(panel, "BlockUIFull", {0, 0}, kPanelSize, {390, 4}, "", "");
}

// At 226 by 180 px it reaches a little past the 216 px wide action button and the line under it,
// so nothing of them shows around it. It has to come after BuildLocks: lying above the full lock,
// it can be clicked while the rest of the panel is locked.
void BuildCashOut(Node* panel, CrashController* cc) {
    Node* cash = ui::SpriteButton(panel, "CashOutButtonClick", {390, 0}, {226, 180}, Crash_Asset("btn_cashout.svg"),
                                  ui::Caption("CASH OUT").Size(ui::kTextHeading).Name("Txt_CashOut").At({0, -36}),
                                  [cc] { cc->CashOutButtonClick(); });
    ui::Picture(cash, "Coin", {-70, 22}, {32, 32}, "common/coin.svg")->blocksRaycasts = false;
    cc->receivableAmountText =
        ui::Label(cash, "receivableAmountText", {16, 22}, {150, 44}, "0.00", 34, ui::kWhite, true);
    cc->receivableAmountText->Txt().shadow = ui::kTextShadow;
    // Hidden until the controller has a bet to cash out.
    cash->SetActive(false);
    cc->cashOutButton = cash;
}

void BuildToast(Node* panel, CrashController* cc) {
    // Stands above the panel: the panel's top edge is at y = -103 and the toast ends at -118, so
    // it lies over the flight screen. It therefore takes no clicks.
    Node* toast = ui::Panel(panel, "toastRect", {0, -140}, {420, 44}, ui::kShadePlate);
    toast->blocksRaycasts = false;
    cc->toastText = ui::Label(toast, "toastText", {0, 0}, {400, 34}, "", ui::kTextBody, ui::kCream, true);
    // Both fields hold the same node, so a change made through one is seen through the other.
    cc->toastRect = cc->toastCanvasGroup = toast;
    toast->SetActive(false);
}

}  // namespace

// Each builder adds its nodes on top of the earlier ones, so the order of the calls is part of the
// design: controls first, then the locks over them, then the cash-out button over the locks and
// the toast over everything. The mode lists have to be filled before the loop that switches the
// automatic controls off.
void BuildBetPanel(Node& root, CrashController* cc, Crash_UI_Manager* ui) {
    Node* panel = ui::Panel(&root, "BetPanel", kPanelPos, kPanelSize, kBarPlate);
    BuildModeTabs(panel, cc);
    BuildBetBox(panel, cc);
    BuildChips(panel, cc);
    BuildFlee(panel, cc);
    BuildAutoSettings(panel, cc);
    BuildActions(panel, cc);
    // The panel starts in manual mode.
    for (Node* n : cc->disableObjectInManualMode) n->SetActive(false);
    BuildLocks(panel, ui);
    BuildCashOut(panel, cc);
    BuildToast(panel, cc);
}

// Digits, the point and "back" go to the controller one at a time, and it keeps the typed value;
// the pop-up holds none itself.
void BuildKeypad(Node& root, CrashController* cc) {
    ui::Popup p = CrashPopup(&root, "FleeKeypad", {300, 430}, "CASH OUT AT", "Txt_KeypadTitle");
    p.panel->position = {-51, 60};
    // A thinner veil than full cover, so the game stays visible behind the keypad.
    p.root->Img().color.a = 0.35f;
    const char* keys[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", "back"};
    for (int i = 0; i < 12; ++i) {
        const std::string key = keys[i];
        // Three columns 86 px apart and rows 66 px apart: key "7", with i = 6, lands in column 0
        // of row 2 at (-86, 14).
        const Vec2 pos{-86.f + (i % 3) * 86.f, -118.f + (i / 3) * 66.f};
        // The caption and the input may differ: the key shown as "DEL" sends "back".
        ui::PlateButton(p.panel, "FleeKeyboardInput_" + key, pos, {76, 56}, ui::kPillButton,
                        ui::Caption(key == "back" ? "DEL" : key).Size(key == "back" ? ui::kTextCaption : 30),
                        [cc, key] { cc->FleeKeyboardInput(key); });
    }
    // A copy of the pointer for the handler below, since p is gone when this function returns.
    Node* popup = p.root;
    ui::PlateButton(p.panel, "FleeKeyboardInput_done", {0, 170}, {248, 58}, ui::kGoldBand,
                    ui::Caption("DONE").Size(ui::kTextHeading).Name("Txt_Done"), [cc, popup] {
                        // The controller takes the value over first, and only then does the pop-up
                        // close.
                        cc->FleeKeyboardInput("done");
                        ui::Close(popup);
                    });
}

}  // namespace crash_layout
