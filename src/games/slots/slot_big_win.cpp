/*
 * Turns a spin's result into the win banner and the free-spin pop-up. Open_BigWin_SC reads the win
 * flags, fills one item per winning line, adds the lines' amounts to the running total in
 * Slot_Manager, and then picks title, coins and sound. It leaves CLICK_ACTION alone while a banner
 * is up; Close_BigWin_SC, invoked after kOpenSeconds, sets it again and clears the banner for the
 * next spin. The free-spin pop-up is a separate object reached through its own Inst, so closing
 * the banner does not close it.
 */
#include "games/slots/slot_big_win.h"

#include <algorithm>

#include "games/common/sound_manager.h"
#include "games/slots/slot_manager.h"
#include "games/slots/slot_sound_manager.h"
#include "games/slots/slot_ui_manager.h"
#include "games/slots/slot_assets.h"
#include "games/slots/slot_data.h"
#include "platform/json/value.h"
#include "ui/popup.h"

Slot_BigWin* Slot_BigWin::Inst = nullptr;
Slot_FreeSpin* Slot_FreeSpin::Inst = nullptr;

namespace {
// Passed to the value readers as the place to name in their log lines.
constexpr const char* kWhere = "SLOT_STOP_SPIN";
constexpr float kFreeSpinClose = 0.2f;

void StopCoins(tv::Node* effect) {
    if (!effect) return;
    if (effect->particles) effect->particles->Stop();
    effect->SetActive(false);
}
}  // namespace

Slot_BigWin::~Slot_BigWin() {
    if (Inst == this) Inst = nullptr;
}

void Slot_BigWin::Awake() { Inst = this; }

void Slot_BigWin::Coins(tv::Node* effect) {
    if (!effect) return;
    // StopCoins left the node inactive, so it is activated again before the particles play.
    effect->SetActive(true);
    if (effect->particles) effect->particles->Play();
}

void Slot_BigWin::Open_BigWin_SC(const Json& data) {
    // Without "best_reward" all three flags read false, and winning lines then count as an
    // ordinary win.
    Json best = jv::Obj(data, "best_reward", kWhere).value_or(Json::object());
    const bool big = jv::Bool(best, "big_winner", kWhere).value_or(false);
    const bool freeSpins = jv::Bool(best, "free_spin_winner", kWhere).value_or(false);
    const bool jackpot = jv::Bool(best, "jackpot_winner", kWhere).value_or(false);
    if (BigWin_OBJ) BigWin_OBJ->SetActive(big || freeSpins || jackpot);

    Slot_Manager* sm = Slot_Manager::Inst;
    const Json* infos = jv::Member(data, "win_lines_infos");
    if (!infos || !infos->is_array() || infos->empty()) {
        // No banner opens here, so no Close_BigWin_SC will follow to give the input back.
        if (sm) sm->CLICK_ACTION = true;
        return;
    }

    Slot_UI_Manager* ui = Slot_UI_Manager::Inst;
    // The entries shown sit in the middle of the banner.
    const size_t shown = std::min(infos->size(), BigList_Items.size());
    // Measured once, while the items still stand as laid out; negative means not measured yet. The
    // loop below moves only the items shown, so after a one-line win the first two no longer stand
    // one gap apart.
    if (itemGap_ < 0)
        itemGap_ = BigList_Items.size() > 1 && BigList_Items[0] && BigList_Items[1]
                       ? BigList_Items[1]->node->position.x - BigList_Items[0]->node->position.x
                       : 0.f;
    // With a gap of 100, three entries land at -100, 0 and 100, two at -50 and 50, and a single
    // one at 0.
    for (size_t i = 0; i < shown; ++i)
        if (BigList_Items[i])
            BigList_Items[i]->node->position.x =
                (static_cast<float>(i) - static_cast<float>(shown - 1) * 0.5f) * itemGap_;
    for (size_t i = 0; i < shown; ++i) {
        Slot_Big_Items* item = BigList_Items[i];
        if (!item) continue;
        const Json& entry = (*infos)[i];
        item->node->Show();
        if (item->TxtPrice) item->TxtPrice->Txt().text = slot_data::Shown(entry, "reward", kWhere).value_or("");
        // Added to what earlier spins won, never reset here; an entry without "win_amount" adds 0.
        if (sm) sm->TotalWon_Chips += jv::Money(entry, "win_amount", kWhere).value_or(0);
        if (ui && sm) ui->SET_TOTAL_WON(sm->TotalWon_Chips);
        const std::string symbol = slot_data::Shown(entry, "item", kWhere).value_or("");
        // The symbol "bell" matches the picture "slots/bell.svg" by its bare file name.
        if (item->IMG_Result && ui)
            for (const std::string& s : ui->All_Item_Sprite)
                if (slot_assets::NameOf(s) == symbol) item->IMG_Result->Img().sprite = s;
    }
    // Entries past the banner's are not shown, but they count in the total.
    if (sm && ui)
        for (size_t i = BigList_Items.size(); i < infos->size(); ++i) {
            sm->TotalWon_Chips += jv::Money((*infos)[i], "win_amount", kWhere).value_or(0);
            ui->SET_TOTAL_WON(sm->TotalWon_Chips);
        }

    Slot_FreeSpin* fs = Slot_FreeSpin::Inst;
    auto title = [this](const std::string& sprite) {
        if (IMG_Big_Win_Jackpot) IMG_Big_Win_Jackpot->Img().sprite = sprite;
    };
    // A spin flagged both big win and jackpot gets the big win's title and coins. The free-spin
    // pop-up is hidden only if the spin won no free spins.
    if (big || jackpot) {
        ui::Open(node);
        title(big ? SP_Big_Win : SP_Jackpot);
        Coins(big ? BIG_Coin_Partical_OBJ : Jackpot_Coin_Partical_OBJ);
        gamekit::PlaySFX(slot_sfx::BigWin);
        if (!freeSpins && fs) fs->HIDE_FREE_SPIN();
    } else if (freeSpins) {
        const Json freeData = jv::Obj(data, "free_spin_data", kWhere).value_or(Json::object());
        // A missing count shows as 0.
        const int count = jv::Int(freeData, "free_spin_count", kWhere).value_or(0);
        ui::Open(node);
        title(SP_FreeSpin);
        Coins(FreeSpin_Coin_Partical_OBJ);
        if (fs) fs->OPEN_FREE_SPIN(count);
        gamekit::PlaySFX(slot_sfx::BigWin);
    } else {
        if (fs) fs->CLOSE_FREE_SPIN();
        ui::Open(node);
        Coins(Simple_Coin_Partical_OBJ);
        gamekit::PlaySFX(slot_sfx::Win);
        if (fs) fs->HIDE_FREE_SPIN();
    }
    Invoke("Close_BigWin_SC", kOpenSeconds, [this] { Close_BigWin_SC(); });
}

void Slot_BigWin::Close_BigWin_SC() {
    // Which effect was started is not recorded, so all four are stopped.
    for (tv::Node* effect :
         {BIG_Coin_Partical_OBJ, Jackpot_Coin_Partical_OBJ, FreeSpin_Coin_Partical_OBJ, Simple_Coin_Partical_OBJ})
        StopCoins(effect);
    if (Slot_Manager::Inst) Slot_Manager::Inst->CLICK_ACTION = true;
    ui::Close(node);
    // Hides every item, not just those shown, so a next win with fewer lines leaves no old entries
    // standing.
    for (Slot_Big_Items* item : BigList_Items)
        if (item) item->node->Hide();
}

// ---- free spins ----------------------------------------------------------------------------------

Slot_FreeSpin::~Slot_FreeSpin() {
    if (Inst == this) Inst = nullptr;
}

void Slot_FreeSpin::Awake() { Inst = this; }

void Slot_FreeSpin::OPEN_FREE_SPIN(int count) {
    // The count is written before the pop-up opens, so it never opens on the old number.
    if (Txt_FreeSpin_Count) Txt_FreeSpin_Count->Txt().text = std::to_string(count);
    ui::Open(node);
}

void Slot_FreeSpin::CLOSE_FREE_SPIN() { ui::Close(node, kFreeSpinClose); }

void Slot_FreeSpin::HIDE_FREE_SPIN() {
    ui::Close(node, 0);
    node->Hide();
}
