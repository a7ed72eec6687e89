/*
 * Carries a spin from the press to the end of its result. Update turns pointer presses into a
 * single spin or an automatic run, and both go out through SendSpin; the server's answers come
 * back through STOP_SPIN, which plays the result, or SPIN_REFUSED. Two flags guard the cycle:
 * Spin_Started blocks a second tapped spin until the first has played or been refused, and
 * CLICK_ACTION shuts the pointer handling when a result arrives. Whether an automatic run is on is
 * not stored but read from the stop button's visibility.
 */
#include "games/slots/slot_manager.h"

#include "games/common/server.h"
#include "games/common/sound_manager.h"
#include "games/slots/slot_big_win.h"
#include "games/slots/slot_data.h"
#include "games/slots/slot_sound_manager.h"
#include "games/slots/slot_spin_handler.h"
#include "games/slots/slot_ui_manager.h"
#include "platform/input/input_system.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/scene/animator.h"
#include "platform/scene/scene_manager.h"
#include "session/socket_event_manager.h"

Slot_Manager* Slot_Manager::Inst = nullptr;

namespace {
constexpr const char* kIntro = "Splace";
constexpr double kIntroSeconds = 1.5;

std::string TextOf(const tv::Node* n) { return n && n->text ? n->text->text : std::string(); }

void ShowControl(tv::Node* n, bool on) {
    if (n) n->SetActive(on);
}
}  // namespace

Slot_Manager::~Slot_Manager() {
    // Cleared only if it still points here, so destroying an old object cannot wipe out a newer
    // one that Awake has already registered.
    if (Inst == this) Inst = nullptr;
}

void Slot_Manager::Awake() { Inst = this; }

void Slot_Manager::Start() {
    TotalWon_Chips = 0;
    if (SocketEventManager::Inst) gamekit::Send(SocketEventManager::Inst->SLOT_GAME_INFO(), "Slot_Manager");
    if (splace) {
        Splace();
    } else {
        if (OBJ_Splace) OBJ_Splace->SetActive(true);
        Invoke(kIntro, kIntroSeconds, [this] { Splace(); });
    }
    // Presses made before the scene began are not this machine's.
    const tv::PointerState& p = tv::InputSys().Pointer();
    seenDowns_ = p.downs;
    seenUps_ = p.ups;
}

void Slot_Manager::Splace() {
    if (OBJ_Splace) OBJ_Splace->SetActive(false);
}

bool Slot_Manager::AutoSpinning() const { return Auto_Spin_Button && Auto_Spin_Button->active(); }

// ---- joining ----------------------------------------------------------------------------------

void Slot_Manager::JOIN_OLD_GAME(const Json& data) {
    static constexpr const char* kWhere = "SLOT_GAME_INFO";
    Slot_UI_Manager* ui = Slot_UI_Manager::Inst;
    // Each field is taken on its own: one that yields nothing leaves its label, or GameID, as it
    // was.
    if (auto id = slot_data::Shown(data, "_id", kWhere)) GameID = *id;
    if (ui && ui->TxtGameID) ui->TxtGameID->Txt().text = GameID;
    if (ui) {
        if (auto jackpot = slot_data::Shown(data, "collected_jackpot_amount", kWhere); jackpot && ui->Txt_Jackpot)
            ui->Txt_Jackpot->Txt().text = *jackpot;
        if (auto lucky = slot_data::Shown(data, "luck_user_name", kWhere); lucky && ui->Txt_LuckyPlayerName)
            ui->Txt_LuckyPlayerName->Txt().text = *lucky;
        if (auto list = jv::Arr(data, "bet_list", kWhere)) ui->SET_BET_LIST_DATA(*list);
        ui->SET_USER_DATA(data);
    }
}

// ---- the spin control -------------------------------------------------------------------------

bool Slot_Manager::OnSpinControl(tv::Vec2 pointer) const {
    if (!Spin_Button) return false;
    // What a press there reaches: the spin control, unless something is
    // drawn over it (a pop-up, the toast).
    tv::Node* hit = tv::InputSys().ButtonAt(pointer, {tv::Scenes().ActiveRoot(), tv::Scenes().Persistent()});
    // The hit may be a child of the button, such as its label, so the walk goes up through the
    // parents.
    for (tv::Node* n = hit; n; n = n->parent)
        if (n == Spin_Button) return true;
    return false;
}

void Slot_Manager::Update(float dt) {
    const tv::PointerState& p = tv::InputSys().Pointer();
    // Comparing counters shows a press and its release even when both fall between two frames.
    // They are stored before the gate below, so presses made while it is shut do not look new once
    // it opens.
    const bool wentDown = p.downs != seenDowns_;
    const bool wentUp = p.ups != seenUps_;
    seenDowns_ = p.downs;
    seenUps_ = p.ups;
    if (!CLICK_ACTION || AutoSpinning()) return;
    const double now = tv::Sched().sceneNow();
    if (wentDown && held) {
        startTime = timer = now;
        held = false;
    }
    // With holdTime at 1, letting go after 0.4 s leaves timer below startTime + 1 and spins once;
    // after a longer press the test fails and the release does nothing.
    if (wentUp && held2) {
        held2 = false;
        if (OnSpinControl(p.pos) && timer < startTime + holdTime) BTN_SPIN();
    }
    if (p.held && !held) {
        timer += dt;
        if (timer > startTime + holdTime && OnSpinControl(p.pos)) {
            // Stops the timing, so one press starts no more than one run.
            held = true;
            StartAutoSpin();
        }
    }
    if (wentUp) held = held2 = true;
}

void Slot_Manager::SendSpin(bool autoPlay) {
    Slot_UI_Manager* ui = Slot_UI_Manager::Inst;
    if (!SocketEventManager::Inst) return;
    // The bet and the line count are sent as the labels' text, so the server gets what the player
    // sees; a missing label sends an empty string.
    gamekit::Send(SocketEventManager::Inst->SLOT_START_SPIN(autoPlay, TextOf(ui ? ui->Txt_Bet : nullptr),
                                                            TextOf(ui ? ui->Txt_Line : nullptr)),
                  "Slot_Manager");
}

void Slot_Manager::BTN_SPIN() {
    if (Spin_Started) return;
    gamekit::PlaySFX(slot_sfx::Click);
    Spin_Started = true;
    SendSpin(false);
}

void Slot_Manager::StartAutoSpin() {
    ShowControl(Spin_Button, false);
    ShowControl(Auto_Spin_Button, true);
    SendSpin(true);
}

void Slot_Manager::BTN_AutoSpin_Stop() {
    gamekit::PlaySFX(slot_sfx::Click);
    ShowControl(Spin_Button, true);
    ShowControl(Auto_Spin_Button, false);
    if (SocketEventManager::Inst) gamekit::Send(SocketEventManager::Inst->SLOT_STOP_SPIN(), "Slot_Manager");
}

void Slot_Manager::SPIN_REFUSED(const Json& envelope) {
    tv::log::Line("Slot_Manager: spin refused: " + jv::StrOr(envelope, "msg"));
    Spin_Started = false;
    // AutoSpinning looks at the stop button, so swapping the buttons back is what ends the run on
    // this side.
    if (AutoSpinning()) {
        ShowControl(Spin_Button, true);
        ShowControl(Auto_Spin_Button, false);
    }
}

// ---- results ----------------------------------------------------------------------------------

void Slot_Manager::STOP_SPIN(const Json& data) {
    if (jv::Member(data, "done")) return;
    CLICK_ACTION = false;
    gamekit::PlaySFX(slot_sfx::Reels);
    tv::Sched().Start(this, SpinSlot_Anim(data), "SpinSlot_Anim");
}

// The message is taken by value because the task outlives the call that starts it; a reference
// could dangle after the first wait.
tv::Task Slot_Manager::SpinSlot_Anim(Json data) {
    if (Slot_UI_Manager::Inst) Slot_UI_Manager::Inst->Hide_All_Lines();
    const bool first = !Slot_Spin_Handler::Inst || Slot_Spin_Handler::Inst->Last_Spiner == 1;
    const std::vector<tv::Node*> reels = first ? All_Slot_Animator : All_Slot_Animator_2;
    for (tv::Node* reel : reels) {
        if (reel) reel->Anim().Play(*reel, "SlotAnim");
        // The gap follows the last reel too: with five reels the symbols are set 0.9 s after the
        // first one starts. A null reel still takes its gap.
        co_await tv::Wait{kReelGap};
    }
    if (Slot_UI_Manager::Inst) Slot_UI_Manager::Inst->Change_Blur_Image();
    // Set after the blur, so a picture that is both in a strip and in a result cell ends up with
    // its symbol.
    if (Slot_Spin_Handler::Inst) Slot_Spin_Handler::Inst->SET_SPIN_DATA(data);
    co_await tv::Wait{kSymbolsToLines};
    if (Slot_UI_Manager::Inst) Slot_UI_Manager::Inst->Show_Win_Line(data);
    co_await tv::Wait{kLinesToBanner};
    // Without a banner object nothing later in the sequence would reopen the input gate, so it is
    // opened here.
    if (Slot_BigWin::Inst)
        Slot_BigWin::Inst->Open_BigWin_SC(data);
    else
        CLICK_ACTION = true;
    Spin_Started = false;
}
