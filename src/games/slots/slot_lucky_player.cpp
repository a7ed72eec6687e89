/*
 * Runs the lucky players screen: it switches between new and past winners and fills the rows.
 * Opening the screen or choosing a tab leads to one routine that updates the tab strip and
 * requests the matching list. The received JSON is handed in separately and refills the list
 * through the row factory supplied by the layout, with a shared counter numbering the rows.
 * Widgets that were not set are skipped.
 */
#include "games/slots/slot_lucky_player.h"

#include "games/common/server.h"
#include "games/common/sound_manager.h"
#include "games/slots/slot_data.h"
#include "games/slots/slot_sound_manager.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "session/socket_event_manager.h"
#include "ui/labels.h"
#include "ui/popup.h"
#include "ui/scroll_list.h"
#include "ui/tab_bar.h"

Slot_LuckyPlayer* Slot_LuckyPlayer::Inst = nullptr;

namespace {
constexpr const char* kWhere = "lucky players";

void SetText(tv::Node* n, const std::string& text) {
    if (n) n->Txt().text = text;
}
void Tint(tv::Node* label, tv::Color c) {
    if (label) label->Txt().color = c;
}
}  // namespace

// `no` counts from zero: 0 shows "1" with the first crown, while 3 shows "4" and no crown. A field
// without a value leaves its label empty.
void Slot_PFB_BigWin_List::SET_DATA(const Json& user, int no, const std::vector<std::string>& crowns) {
    if (IMG_Crown) {
        if (no >= 0 && no < 3 && static_cast<size_t>(no) < crowns.size()) {
            IMG_Crown->Img().sprite = crowns[static_cast<size_t>(no)];
            IMG_Crown->Show();
        } else {
            IMG_Crown->Hide();
        }
    }
    SetText(Txt_No, std::to_string(no + 1));
    SetText(Txt_Name, slot_data::Shown(user, "user_name", kWhere).value_or(""));
    SetText(Txt_Date_time, slot_data::Shown(user, "createdAt", kWhere).value_or(""));
    SetText(Txt_Chips, slot_data::Shown(user, "amount", kWhere).value_or(""));
    // Any other result_card gets the jackpot badge.
    if (OBJ_BigWin) OBJ_BigWin->Img().sprite = jv::StrOr(user, "result_card") == "big_winner" ? SP_BigWin : SP_Jackpot;
}

Slot_LuckyPlayer::~Slot_LuckyPlayer() {
    // Clears the pointer only if it is still this object, so a newer instance stays registered.
    if (Inst == this) Inst = nullptr;
}

void Slot_LuckyPlayer::Awake() { Inst = this; }

void Slot_LuckyPlayer::OPEN_History() {
    gamekit::PlaySFX(slot_sfx::Click);
    labels::SetScreenLabels("Slot_LuckyPlayer", node, labels::PlayersLanguage());
    BTN_New_Player();
    ui::Open(node);
}

void Slot_LuckyPlayer::CLOSE_History() {
    gamekit::PlaySFX(slot_sfx::Click);
    ui::Close(node);
}

void Slot_LuckyPlayer::Tab(bool fresh) {
    if (Img_New_History) Img_New_History->Img().sprite = fresh ? SP_New : SP_History;
    // Selecting here must not fire the bar's callback, which leads back into Tab.
    if (Tabs) Tabs->Select(fresh ? 0 : 1, false);
    Tint(lbl_New, fresh ? kChosen : kOther);
    Tint(lbl_History, fresh ? kOther : kChosen);
    if (!SocketEventManager::Inst) return;
    gamekit::Send(
        fresh ? SocketEventManager::Inst->SLOT_NEW_LUCKY_USERS() : SocketEventManager::Inst->SLOT_LUCKY_USERS_HISTORY(),
        "Slot_LuckyPlayer");
}

void Slot_LuckyPlayer::BTN_New_Player() { Tab(true); }
void Slot_LuckyPlayer::BTN_History_Player() { Tab(false); }

void Slot_LuckyPlayer::SET_LIST_DATA(const Json& data) {
    if (!List) return;
    auto users = jv::Arr(data, "user_list", kWhere);
    if (!users) return;  // the list stays as it was
    placed_ = 0;
    // Refill calls this for each user, so placed_ has to restart at 0 beforehand.
    List->rowFactory = [this](tv::Node* content, const Json& user) -> tv::Node* {
        if (!PFB_BigWin_List) return nullptr;
        tv::Node* row = PFB_BigWin_List(content);
        if (auto* r = row ? row->GetBehaviour<Slot_PFB_BigWin_List>() : nullptr)
            r->SET_DATA(user, placed_, Crown_SP_List);
        ++placed_;
        return row;
    };
    List->Refill(*users);
}

const std::vector<tv::Node*>& Slot_LuckyPlayer::CellList() const {
    // Static, so the returned reference stays valid without a list.
    static const std::vector<tv::Node*> none;
    return List ? List->Rows() : none;
}
