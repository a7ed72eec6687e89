/*
 * Shows the daily bonus calendar and collects the day's bonus. Pressing the button only asks the
 * server for the state; SET_DAILY_BONUS_DATA then either opens the calendar and styles its tiles
 * or shows a notice. A claim is likewise just a request, and the amount appears when the answer
 * reaches OPEN_CLAIMED_MSG.
 */
#include "lobby/vip/daily_bonus.h"

#include "lobby/lobby_screen.h"
#include "platform/json/value.h"
#include "session/socket_event_manager.h"
#include "ui/labels.h"
#include "ui/popup.h"

DailyBonus* DailyBonus::Inst = nullptr;

namespace {

constexpr tv::Color kFull{1, 1, 1, 1};
constexpr tv::Color kHalf{0.5f, 0.5f, 0.5f, 1};
constexpr const char* kNotAvailable = "Not available now!";

}  // namespace

// ---- a day tile ------------------------------------------------------------------

void PFB_DailyBonus::Awake() {
    if (!BgImage) BgImage = node;
    // Falls back on child order, so the tick must stay the tile's third child in the layout unless
    // IMG_Checked is set beforehand.
    if (!IMG_Checked && node->children.size() > 2) IMG_Checked = node->children[2].get();
    if (IMG_Checked) IMG_Checked->SetActive(false);
}

// With day 3 and its bonus available, tile 2 is ticked and dimmed, tile 3 is green and bright, and
// tile 4 is gold and bright. Were the bonus gone, tile 3 would be ticked and dimmed too.
void PFB_DailyBonus::SET_DAY(int day, bool available) {
    bool checked = false, green = true, full = true, enabled = true;
    if (MyDay == day) {
        checked = !available;
        full = available;
        enabled = available;
    } else if (MyDay > day) {
        green = false;  // a day still to come
    } else {
        checked = true;  // a day gone by
        full = false;
        enabled = false;
    }
    if (IMG_Checked) IMG_Checked->SetActive(checked);
    if (BgImage) {
        lobby::SetSprite(BgImage, green ? greenSprite : goldSprite);
        BgImage->Img().color = full ? kFull : kHalf;
    }
    if (node->button) node->button->interactable = enabled;
}

// The exact colour comparison works because SET_DAY assigns kHalf itself.
bool PFB_DailyBonus::Dimmed() const { return BgImage && BgImage->image && BgImage->image->color == kHalf; }

// A tile without a button counts as interactable.
bool PFB_DailyBonus::Interactable() const { return !node->button || node->button->interactable; }

// ---- the calendar ----------------------------------------------------------------

DailyBonus::~DailyBonus() {
    if (Inst == this) Inst = nullptr;
}

void DailyBonus::Awake() { Inst = this; }

void DailyBonus::OPEN_DAILY_BONUS() {
    lobby::Click();
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->DAILY_BONUS_INFO());
}

void DailyBonus::SET_DAILY_BONUS_DATA(const Json& data) {
    const char* where = "DAILY_BONUS_INFO";
    // A missing flag counts as not available, which closes the calendar and leaves the tiles
    // untouched.
    available = jv::Bool(data, "day_bonus_availble", where).value_or(false);
    if (!available) {
        ui::Close(node);
        lobby::Toast("DAILY BONUS", kNotAvailable);
        return;
    }
    ui::Open(node);
    const int lng = labels::PlayersLanguage();
    labels::SetScreenLabels("DailyBonus", node, lng);
    const std::string dayText = labels::Say("DailyBonus", "Txt_Day", "Day {n}");
    const int day = jv::Int(data, "day_curr", where).value_or(1);
    // The amount of each day, when the server names them.
    auto days = jv::Arr(data, "days", where);
    // Amounts are matched by the entry's day number and not by its position. If the server sends
    // no days, the tiles keep the amounts they have.
    for (PFB_DailyBonus* tile : PFB_Bonus_list) {
        if (!tile) continue;
        tile->greenSprite = DailyBonus_PFB_BG_Green;
        tile->goldSprite = DailyBonus_PFB_BG_Gold;
        tile->SET_DAY(day, available);
        lobby::SetText(tile->node->Find("TxtDay"), labels::Fill(dayText, "n", std::to_string(tile->MyDay)));
        if (!days) continue;
        for (const Json& d : *days)
            if (jv::Int(d, "day", where) == tile->MyDay)
                lobby::SetText(tile->TxtBonus, jv::Str(d, "bonus", where).value_or(""));
    }
}

void DailyBonus::Btn_Claimed_Bonus() {
    lobby::Click();
    // Goes by the flag from the last SET_DAILY_BONUS_DATA, so no request is sent before that has
    // reported a bonus.
    if (!available) {
        lobby::Toast("DAILY BONUS", kNotAvailable);
        return;
    }
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->DAILY_BONUS_COLLECT());
}

// The pop-up is a scene object of its own, so it can open while the calendar closes, and also when
// the calendar was not open at all.
void DailyBonus::OPEN_CLAIMED_MSG(const Json& data) {
    lobby::SetText(TxtClaimed_Amount, jv::Str(data, "bonus", "bonus collected").value_or(""));
    tv::Node* pop = lobby::SceneObject("BONUS_CLAIM_POP");
    labels::SetScreenLabels("DailyBonus", pop, labels::PlayersLanguage());
    ui::Open(pop);
    ui::Close(node);
}

void DailyBonus::CLOSE_CLAIMED_MSG() {
    lobby::Click();
    ui::Close(lobby::SceneObject("BONUS_CLAIM_POP"));
}

void DailyBonus::CLOSE_DAILY_BONUS() {
    lobby::Click();
    ui::Close(node);
}
