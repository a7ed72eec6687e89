/*
 * Drives the five tabs of Refer and earn: each tab choice shows its panel and sends the request
 * for its data, and the SET_ methods take the answers when they come. The rules answer goes
 * straight into labels, while the four list answers all pass through Refill, which empties every
 * list before it fills one. The rows are made by the factories set in the layout, and these call
 * the row classes' SET_DATA. Everything that sends a request needs SocketEventManager::Inst and
 * sends nothing without it.
 */
#include "lobby/refer/ref_and_earn.h"

#include "lobby/lobby_screen.h"
#include "platform/json/value.h"
#include "session/overlays.h"
#include "session/socket_event_manager.h"
#include "session/state.h"
#include "ui/labels.h"
#include "ui/popup.h"
#include "ui/scroll_list.h"
#include "ui/tab_bar.h"

RefAndEarn* RefAndEarn::Inst = nullptr;

namespace {

// A missing value becomes an empty text, so the label is cleared instead of keeping what it showed
// before.
std::string S(const Json& j, const char* key, const char* where) { return jv::Str(j, key, where).value_or(""); }

SocketEventManager* Requests() { return SocketEventManager::Inst; }

}  // namespace

// ---- rows ------------------------------------------------------------------------

void PFB_Referrals::SET_DATA(const Json& r) {
    const char* where = "referral";
    lobby::SetText(TxtID, S(r, "user_id", where));
    lobby::SetText(TxtName, S(r, "user_name", where));
    lobby::SetText(Txt_TodaysBonus, S(r, "today_bonus", where));
    lobby::SetText(TxtBonus, S(r, "total_bonus", where));
}

// The entry carries no rank of its own here; the row factory passes the position in the list,
// counted from 1.
void PFB_REF_RANK::SET_DATA(const Json& e, int rankNo) {
    const char* where = "rank entry";
    lobby::SetText(TxtRank, std::to_string(rankNo));
    lobby::SetText(TxtName, S(e, "user_name", where));
    // Unlike the name, an amount that can't be read leaves the label untouched.
    if (auto chips = jv::Money(e, "chips", where)) lobby::SetText(TxtChips, jv::FormatN2(*chips));
    if (auto level = jv::Int(e, "level", where); level && GS::Inst)
        lobby::SetSprite(IMG_VIP, lobby::LevelPicture(GS::Inst->VIP_LEVEL_LIST, *level));
}

void PFB_MyBonusTime::SET_DATA(const Json& d) {
    const char* where = "bonus day";
    lobby::SetText(TxtTime, S(d, "date", where));
    // The same fixed word stands in every row; the day's data supplies just the date and the
    // amount.
    lobby::SetText(TxtMSG, "BONUS");
    lobby::SetText(TxtBonus, S(d, "total_amount", where));
}

void PFB_Bonus_Record::SET_DATA(const Json& r) {
    const char* where = "bonus record";
    lobby::SetText(TxtWeekTime, S(r, "week_format", where));
    lobby::SetText(TxtCollectionTime, S(r, "collect_date", where));
    lobby::SetText(TxtBonus, S(r, "amount", where));
    lobby::SetText(TxtType, S(r, "type_txt", where));
}

// ---- the screen ------------------------------------------------------------------

RefAndEarn::~RefAndEarn() {
    if (Inst == this) Inst = nullptr;
}

void RefAndEarn::Awake() { Inst = this; }

const char* RefAndEarn::PeriodOf(int option) { return option == 0 ? "last_7_days" : "last_month"; }

void RefAndEarn::OPEN_RefAndEarn_SC() {
    lobby::Click();
    // Each opening starts on the rules tab and asks for its figures again, whichever tab was shown
    // last.
    Button_Action(0);
    labels::SetScreenLabels("RefAndEarn", node, labels::PlayersLanguage());
    // The period chooser's options follow the language; the choice stays.
    if (DropDown_BonusMonth && DropDown_BonusMonth->dropdown) {
        auto& d = *DropDown_BonusMonth->dropdown;
        d.options = {labels::Say("RefAndEarn", "Txt_Last_7_Days", "Last 7 days"),
                     labels::Say("RefAndEarn", "Txt_Last_Month", "Last month")};
        // Replacing the options does not redraw the caption, so the text of the kept choice is
        // written again. With two options, values 0 and 1 pass the range test and anything else
        // leaves the caption alone.
        if (d.value >= 0 && static_cast<size_t>(d.value) < d.options.size())
            lobby::SetText(DropDown_BonusMonth->Find("Txt_Period"), d.options[static_cast<size_t>(d.value)]);
    }
    ui::Open(node);
}

void RefAndEarn::CLOSE_RefAndEarn_SC() {
    lobby::Click();
    ui::Close(node);
}

void RefAndEarn::Button_Action(int ButtonNo) {
    lobby::Click();
    // Choosing a tab hides every panel, moves the marker and shows the
    // chosen panel; a number that is no tab only hides them.
    if (Tabs) Tabs->Select(ButtonNo, false);
    // The panel has already changed by now, so the tabs can still be switched without a socket
    // manager.
    if (!Requests()) return;
    switch (ButtonNo) {
        case 0: lobby::Send(Requests()->REFER_RULE_INFO()); break;
        case 1: lobby::Send(Requests()->REFER_REFERREL_LISTS(1)); break;
        case 2: lobby::Send(Requests()->RANK_LISTS()); break;
        case 3: {
            // The period is read from the drop-down on each visit to the tab, so an earlier choice
            // still holds; without a drop-down it is option 0, the last seven days.
            const int option =
                DropDown_BonusMonth && DropDown_BonusMonth->dropdown ? DropDown_BonusMonth->dropdown->value : 0;
            lobby::Send(Requests()->GET_BONUS_ERN_LIST(PeriodOf(option), 1));
            break;
        }
        case 4: lobby::Send(Requests()->GET_BONUS_RECORD(1)); break;
        default: break;
    }
}

// Sends the same request as tab 3. The choice is read from the node, so its value must be set
// before this is called.
void RefAndEarn::OnDropdownChanged(tv::Node* dropdown) {
    const int option = dropdown && dropdown->dropdown ? dropdown->dropdown->value : 0;
    if (Requests()) lobby::Send(Requests()->GET_BONUS_ERN_LIST(PeriodOf(option), 1));
}

// Just sends the claim. The figures on the rules tab change when SET_REFER_RULES_DATA receives an
// answer.
void RefAndEarn::CLAIM_BONUS() {
    lobby::Click();
    if (Requests()) lobby::Send(Requests()->REFER_BONUS_CLAIM());
}

void RefAndEarn::SET_REFER_RULES_DATA(const Json& data) {
    const char* where = "REFER_RULE_INFO";
    lobby::SetText(TxtReferal_Bonus, S(data, "user_counter", where));
    lobby::SetText(TxtYesterday_Bonus, S(data, "yesterday_bonus", where));
    lobby::SetText(TxtCurrent_Bonus, S(data, "bonus", where));
    // The rules picture comes under its own key: "bonus" is an amount.
    if (Rules_IMG) {
        const std::string picture = jv::StrOr(data, "rules_image");
        if (!picture.empty()) Rules_IMG->LoadIMG(picture, false, false);
    }
}

// Refill clears all four lists before filling one, so after an answer the sum is that one list's
// rows, for example 0 + 12 + 0 + 0 = 12.
size_t RefAndEarn::CellCount() const {
    size_t n = 0;
    for (ui::ScrollList* l : {DataParent, DataParent2, DataParent3, DataParent4})
        if (l) n += l->Rows().size();
    return n;
}

void RefAndEarn::Refill(ui::ScrollList* list, const Json& data, const char* key, const char* where) {
    // All lists are emptied even when the target list is null or the answer has no array under the
    // key.
    for (ui::ScrollList* l : {DataParent, DataParent2, DataParent3, DataParent4})
        if (l) l->Clear();
    if (!list) return;
    auto rows = jv::Arr(data, key, where);
    list->Refill(rows ? *rows : Json());
}

void RefAndEarn::SET_REFERALS_DATA(const Json& data) {
    Refill(DataParent2, data, "referrel_info_lists", "REFER_REFERREL_LISTS");
}

// Called by the handler in RankingModule, not by one of this screen's own bindings.
void RefAndEarn::SET_RANK_LIST(const Json& data) { Refill(DataParent, data, "rank_lists", "RANK_LISTS"); }

void RefAndEarn::SET_BONUS_EARN_LIST(const Json& data) {
    // The daily bonuses come under the same key as the referrals; the request name is what tells
    // the two answers apart.
    Refill(DataParent3, data, "referrel_info_lists", "GET_BONUS_ERN_LIST");
}

void RefAndEarn::SET_BONUS_RECORD_LIST(const Json& data) {
    Refill(DataParent4, data, "bonus_records", "GET_BONUS_RECORD");
}
