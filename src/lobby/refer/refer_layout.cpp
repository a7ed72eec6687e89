// Refer and earn: five tabs along the top (Rule, Referrals, Rank, My Bonus,
// Records) over their panels: the rules with the player's figures, the claim
// button and the rules picture; three lists with their column heads; the
// bonus per day with its period drop-down. The ranking screen: the list of
// the richest players with crowns for the first three, and the player's own
// line at the bottom.
#include <string>
#include <vector>

#include "lobby/lobby_screen.h"
#include "lobby/refer/ranking.h"
#include "lobby/refer/ref_and_earn.h"
#include "session/overlays.h"
#include "session/state.h"
#include "ui/kit.h"

using tv::Node;

namespace {

constexpr tv::Vec2 kListSize{900, 330};
// Heads and lists are made 20 wider than this, which leaves 10 on either side of a row.
constexpr float kRowWidth = 880;

// One entry places both the head and the cells below it, so changing x or width moves the whole
// column together.
struct Column {
    const char* head;     // the head's label node
    const char* caption;  // its English text
    float x;
    float width;
};

// A tab's list: the column heads in a gold band and the scroll list under it.
ui::ScrollList* ListPanel(Node* panel, const std::string& name, const std::string& content,
                          const std::vector<Column>& columns, float top = -130) {
    Node* head = ui::Panel(panel, name + "_Head", {0, top}, {kRowWidth + 20, 42}, {ui::kGoldFill, 12});
    for (const Column& c : columns)
        ui::Label(head, c.head, {c.x, 0}, {c.width, 30}, c.caption, ui::kTextCaption, ui::kInk, true)->Txt().shadow =
            ui::kGlint;
    // The list takes the space from the heads down to y = 200. With top = -130 it starts at -104,
    // is 304 high and has its centre at -104 + 152 = 48.
    const float listTop = top + 26;
    const float height = 200 - listTop;
    auto* list = ui::BuildScrollList(panel, name, {0, listTop + height / 2}, {kRowWidth + 20, height}, content);
    // RowPanel makes rows 50 high, 2 less than this; change the two together.
    list->rowHeight = 52;
    return list;
}

Node* RowPanel(Node* content, const char* name) { return ui::Panel(content, name, {0, 0}, {kRowWidth, 50}, ui::kCard); }

// Starts empty; the row's SET_DATA writes the text. Only the position and width are taken from the
// column, not its head or caption.
Node* Cell(Node* row, const char* name, const Column& c, tv::Color color = ui::kCream, bool bold = false) {
    return ui::Label(row, name, {c.x, 0}, {c.width, 30}, "", ui::kTextBody, color, bold);
}

// The row factories pick columns by index, so the order here must match theirs. The columns also
// have to fit the row's half width of 440: here ID spans -420 to -240, Name -230 to 10, Today's
// Bonus 20 to 240 and Total Bonus 240 to 440.
const std::vector<Column> kReferralCols = {{"TxtH_ID", "ID", -330, 180},
                                           {"TxtH_Name", "Name", -110, 240},
                                           {"TxtH_TodayBonus", "Today's Bonus", 130, 220},
                                           {"Txt_TotalBonus", "Total Bonus", 340, 200}};
const std::vector<Column> kRankCols = {{"TxtH_Rank", "Rank", -350, 120},
                                       {"TxtH_Name_Rank", "Name", -130, 280},
                                       {"TxtH_Prize", "Prize", 130, 220},
                                       {"TxtH_VIP_LEVEL", "VIP Level", 340, 180}};
const std::vector<Column> kBonusCols = {
    {"TxtH_Time", "Time", -260, 300}, {"TxtH_BonusTime", "Bonus", 40, 200}, {"TxtH_Prize_Day", "Prize", 280, 240}};
const std::vector<Column> kRecordCols = {{"TxtH_WeekTime", "Week Time", -310, 220},
                                         {"TxtH_CollectionTime", "Collection time", -60, 260},
                                         {"TxtH_Prize_Record", "Prize", 150, 140},
                                         {"TxtH_Type", "Type", 320, 200}};

// The period chooser: the current choice on a pill; a tap shows the two
// options under it.
Node* BonusMonthDropDown(Node* parent, RefAndEarn* r) {
    Node* dd = ui::Panel(parent, "DropDown_BonusMonth", {300, -182}, {240, 44}, ui::kPillButton);
    // A reference to the node's own pointer, so the assignment below gives the drop-down to dd,
    // which then owns it.
    auto& d = dd->dropdown;
    d = std::make_unique<tv::Dropdown>();
    d->options = {"Last 7 days", "Last month"};
    // OPEN_RefAndEarn_SC finds this label by its name to rewrite it in the player's language, so
    // the name must stay the same in both places.
    Node* caption = ui::Label(dd, "Txt_Period", {-14, 0}, {190, 30}, d->options[0], ui::kTextCaption, ui::kCream, true);
    Node* arrow = ui::Picture(dd, "Arrow", {96, 0}, {18, 24}, "engage/arrow_right.svg");
    arrow->rotation = -90;
    // Lets a tap on the arrow reach the pill under it.
    arrow->blocksRaycasts = false;
    // The pill reaches 22 below its centre and this box spans 24 to 124, so it opens just under
    // the pill with a gap of 2.
    Node* list = ui::Panel(dd, "Options", {0, 74}, {240, 100}, {ui::kVelvet, 14, 2, ui::kGoldDeep});
    list->Img().raycastTarget = true;
    for (int i = 0; i < 2; ++i) {
        // The two buttons stand at -24 and 24 and are 44 high, so they span -46 to -2 and 2 to 46
        // inside the box's 50 either way. Their caption names are the keys that OPEN_RefAndEarn_SC
        // passes to labels::Say for the same options.
        ui::TextButton(list, "Option_" + std::to_string(i), {0, -24.f + 48.f * i}, {220, 44},
                       ui::Caption(d->options[static_cast<size_t>(i)])
                           .Name(i == 0 ? "Txt_Last_7_Days" : "Txt_Last_Month")
                           .Size(ui::kTextCaption),
                       [dd, list, caption, i] {
                           lobby::Click();
                           // The box closes before the comparison, so tapping the current choice
                           // just closes it and sends no request.
                           list->SetActive(false);
                           if (dd->dropdown->value == i) return;
                           // The value must be stored before onValueChanged runs, because
                           // OnDropdownChanged ignores the index and reads the value from the
                           // node.
                           dd->dropdown->value = i;
                           // Read from the options at the time of the tap, since they are replaced
                           // with translated texts when the screen opens.
                           caption->Txt().text = dd->dropdown->options[static_cast<size_t>(i)];
                           if (dd->dropdown->onValueChanged) dd->dropdown->onValueChanged(i);
                       });
    }
    list->SetActive(false);
    // The same tap opens and closes the box, so the choice can be left as it was.
    ui::OnClick(dd, [list] {
        lobby::Click();
        list->SetActive(!list->active());
    });
    // Captures the node and not the reference d, which is a local name that ends with this
    // function.
    d->onValueChanged = [r, dd](int) { r->OnDropdownChanged(dd); };
    return dd;
}

// A figure of the rules tab: its caption and its value on a plate.
Node* Figure(Node* parent, const char* name, float x, const char* captionName, const char* caption) {
    Node* card = ui::Panel(parent, std::string(name) + "_Card", {x, -120}, {270, 120}, ui::kCard);
    ui::Label(card, captionName, {0, -30}, {250, 30}, caption, ui::kTextBody, ui::kLilacText, true);
    Node* plate = ui::Panel(card, "Plate", {0, 18}, {220, 50}, ui::kAmountPlate);
    return ui::Label(plate, name, {0, 0}, {200, 40}, "0", ui::kTextLabel, ui::kGold, true);
}

void BuildRules(Node* panel, RefAndEarn* r) {
    // The cards are 270 wide and 300 apart, which leaves 30 between them.
    r->TxtReferal_Bonus = Figure(panel, "TxtReferal_Bonus", -300, "Txt_Friends_L", "Friends invited");
    r->TxtYesterday_Bonus = Figure(panel, "TxtYesterday_Bonus", 0, "Txt_Yesterday_L", "Yesterday's bonus");
    r->TxtCurrent_Bonus = Figure(panel, "TxtCurrent_Bonus", 300, "Txt_ToCollect_L", "Bonus to collect");
    // The gift picture stays until an answer brings a non-empty "rules_image" for the loader.
    Node* pic = ui::Picture(panel, "Rules_IMG", {-180, 80}, {400, 200}, "engage/gift.svg", true);
    r->Rules_IMG = pic->AddBehaviour<IMGLoader>();
    ui::Message(panel, "Txt_Rules", {240, 40}, {400, 130},
                "Share your code. Each friend who joins with it earns you 5% of every deposit they make, "
                "day by day. Collect your bonus here whenever it has grown.",
                ui::kTextSmall);
    ui::SpriteButton(panel, "CLAIM_BONUS", {140, 152}, {220, 64}, ui::kGoldButton,
                     ui::Caption("Collect").Name("Txt_Collect_BTN"), [r] { r->CLAIM_BONUS(); });
    ui::PlateButton(panel, "OPEN_Share", {360, 152}, {180, 56}, ui::kPillButton,
                    ui::Caption("Share").Name("Txt_Share_BTN").Size(ui::kTextLabel), [] {
                        // Runs the click handler of another scene object's button. It is looked up
                        // at the tap, not while building, so that object may be made after this
                        // screen; if it, its button or its handler is absent, nothing happens.
                        if (tv::Node* share = lobby::SceneObject("OPEN_Share_SC");
                            share && share->button && share->button->onClick)
                            share->button->onClick();
                    });
}

void BuildRefAndEarn(Node& root) {
    ui::Popup pop = ui::BuildPopup(&root, "RefAndEarn",
                                   ui::PopupSpec({1100, 640}).At({0, 8}).Drawn({ui::kVelvet, 30, 5, ui::kGold}));
    // The behaviour sits on the popup's root, so its node, which it opens, closes and tests in
    // IsOpen, is the whole popup and not just the panel.
    auto* r = pop.root->AddBehaviour<RefAndEarn>();
    Node* panel = pop.panel;
    ui::CloseButton(panel, "CLOSE_RefAndEarn_SC", {510, -280}, [r] { r->CLOSE_RefAndEarn_SC(); });
    ui::TitleBand(panel, "TitleBand", {0, -296}, {420, 58}, "Refer & Win", ui::kTextHeading, "TxtHeader");

    // The position of a tab is the number handed to Button_Action, whose switch decides the
    // request. Moving an entry means changing that switch, the captions below and the order of the
    // panels.
    r->Tabs = ui::BuildTabBar(panel, "Button_List", {0, -218}, {960, 56},
                              {{"Button_Action_0", "Rule"},
                               {"Button_Action_1", "Referrals"},
                               {"Button_Action_2", "Rank"},
                               {"Button_Action_3", "My Bonus"},
                               {"Button_Action_4", "Records"}},
                              [r](int i) { r->Button_Action(i); });
    // The label table's names for the tab captions.
    const char* captions[] = {"Txt_Rules_L", "Txt_REF_L", "Txt_RANK_L", "Txt_MYBONUS_L", "Txt_RECORD_L"};
    for (int i = 0; i < RefAndEarn::kTabs; ++i) {
        r->Button_List[static_cast<size_t>(i)] = r->Tabs->Tab(i);
        // Renames the caption nodes; the texts stay as given above. There must be one name for
        // each of the kTabs tabs.
        if (Node* label = ui::CaptionOf(r->Tabs->Tab(i))) label->name = captions[i];
    }
    // A glow under the chosen tab.
    r->Button_Selection = ui::Panel(r->Tabs->node, "Button_Selection", {0, 0}, {196, 68}, ui::kSelection);
    // The glow covers a whole tab, so it must not catch the taps meant for the button.
    r->Button_Selection->blocksRaycasts = false;
    // Made after the buttons, it would be drawn over them; as first sibling it lies behind.
    r->Button_Selection->SetAsFirstSibling();
    r->Tabs->marker = r->Button_Selection;

    auto tabPanel = [panel](const char* name) { return tv::MakeNode(panel, name, {0, 60}, {1000, 440}); };
    r->Rules_SC = tabPanel("Rules_SC");
    r->Refaral_SC = tabPanel("Refaral_SC");
    r->Rank_SC = tabPanel("Rank_SC");
    r->MyBonus_SC = tabPanel("MyBonus_SC");
    r->BonusRecord_SC = tabPanel("BonusRecord_SC");
    // In tab order, so that index 2, for example, shows the rank panel and Button_Action(2)
    // requests its rows.
    r->Tabs->panels = {r->Rules_SC, r->Refaral_SC, r->Rank_SC, r->MyBonus_SC, r->BonusRecord_SC};
    BuildRules(r->Rules_SC, r);

    r->DataParent2 = ListPanel(r->Refaral_SC, "Referral_List", "DataParent2", kReferralCols);
    // Runs once for each entry of the answer. The cells are made first because SET_DATA writes
    // through these pointers.
    r->DataParent2->rowFactory = [](Node* content, const Json& e) {
        Node* row = RowPanel(content, "PFB_RAFFREALS");
        auto* b = row->AddBehaviour<PFB_Referrals>();
        b->TxtID = Cell(row, "TxtID", kReferralCols[0], ui::kLilacText);
        b->TxtName = Cell(row, "TxtName", kReferralCols[1], ui::kWhite, true);
        b->Txt_TodaysBonus = Cell(row, "Txt_TodaysBonus", kReferralCols[2], ui::kGold, true);
        b->TxtBonus = Cell(row, "TxtBonus", kReferralCols[3], ui::kGold, true);
        b->SET_DATA(e);
        return row;
    };

    r->DataParent = ListPanel(r->Rank_SC, "Rank_List", "DataParent", kRankCols);
    // Captures the list itself to number the rows: the count of rows already there plus one. The
    // first row sees 0 and becomes rank 1, which holds because Refill cleared the list before.
    r->DataParent->rowFactory = [list = r->DataParent](Node* content, const Json& e) {
        Node* row = RowPanel(content, "PFB_RANK_");
        auto* b = row->AddBehaviour<PFB_REF_RANK>();
        b->TxtRank = Cell(row, "TxtRank", kRankCols[0], ui::kGold, true);
        b->TxtName = Cell(row, "TxtName", kRankCols[1], ui::kWhite, true);
        b->TxtChips = Cell(row, "TxtChips", kRankCols[2], ui::kGold, true);
        // Level 0 is shown until SET_DATA finds a level in the entry, and stays if there is none.
        b->IMG_VIP = ui::Picture(row, "IMG_VIP", {kRankCols[3].x, 0}, {100, 40}, "vip/level_0.svg", true);
        b->SET_DATA(e, static_cast<int>(list->Rows().size()) + 1);
        return row;
    };

    r->DataParent3 = ListPanel(r->MyBonus_SC, "Bonus_List", "DataParent3", kBonusCols);
    // Must be built after the list: its open box reaches from y = -158 to -58 and the list begins
    // at -104, so as the later sibling it is drawn on top.
    r->DropDown_BonusMonth = BonusMonthDropDown(r->MyBonus_SC, r);
    r->DataParent3->rowFactory = [](Node* content, const Json& e) {
        Node* row = RowPanel(content, "PFB_MyBonusTime_");
        auto* b = row->AddBehaviour<PFB_MyBonusTime>();
        b->TxtTime = Cell(row, "TxtTime", kBonusCols[0], ui::kCream);
        b->TxtMSG = Cell(row, "TxtMSG", kBonusCols[1], ui::kLilacText, true);
        b->TxtBonus = Cell(row, "TxtBonus", kBonusCols[2], ui::kGold, true);
        b->SET_DATA(e);
        return row;
    };

    r->DataParent4 = ListPanel(r->BonusRecord_SC, "Record_List", "DataParent4", kRecordCols);
    // Follows kRecordCols by index: week, collection time, amount, type.
    r->DataParent4->rowFactory = [](Node* content, const Json& e) {
        Node* row = RowPanel(content, "PFB_BonusRecord");
        auto* b = row->AddBehaviour<PFB_Bonus_Record>();
        b->TxtWeekTime = Cell(row, "TxtWeekTime", kRecordCols[0], ui::kCream);
        b->TxtCollectionTime = Cell(row, "TxtCollectionTime", kRecordCols[1], ui::kLilacText);
        b->TxtBonus = Cell(row, "TxtBonus", kRecordCols[2], ui::kGold, true);
        b->TxtType = Cell(row, "TxtType", kRecordCols[3], ui::kCream);
        b->SET_DATA(e);
        return row;
    };
    // Leaves the rules panel as the one shown. It has to come after the marker and the panels are
    // set, as Select works on both.
    r->Tabs->Select(0, false);
}

// ---- ranking ---------------------------------------------------------------------

void BuildRanking(Node& root) {
    ui::Popup pop =
        ui::BuildPopup(&root, "Ranking", ui::PopupSpec({900, 650}).At({0, 8}).Drawn({ui::kVelvet, 30, 5, ui::kGold}));
    auto* k = pop.root->AddBehaviour<Ranking>();
    Node* panel = pop.panel;
    ui::CloseButton(panel, "CLOSE_RANKING", {410, -285}, [k] { k->CLOSE_RANKING(); });
    Node* band = ui::TitleBand(panel, "TitleBand", {0, -300}, {360, 58}, "Rank", ui::kTextHeading, "TxtHeader");
    ui::Picture(band, "Trophy", {-150, -4}, {52, 52}, "engage/trophy.svg");
    // The row factory reads these through k whenever a row is made, and SET_RANK_LIST hands them
    // to each row, so they must be filled before the first answer.
    k->Rank_BG = {"engage/rank_row_1.svg", "engage/rank_row_2.svg", "engage/rank_row_3.svg", "engage/rank_row_4.svg"};
    k->Rank_Crown = {"engage/crown_1.svg", "engage/crown_2.svg", "engage/crown_3.svg"};

    k->DataParent = ui::BuildScrollList(panel, "Rank_List", {0, -20}, {780, 470}, "DataParent");
    k->DataParent->rowHeight = 76;
    // The entry is ignored here. A row is made with placeholders, and SET_RANK_LIST then finds its
    // PFB_RANK behaviour and fills it, since the rank is known there by position.
    k->DataParent->rowFactory = [k](Node* content, const Json&) {
        Node* row = ui::Picture(content, "PFB_RANK_", {0, 0}, {760, 76}, k->Rank_BG[3]);
        auto* b = row->AddBehaviour<PFB_RANK>();
        // The row's own picture is the background, so SET_RANK_DATA changes the look of the whole
        // row by swapping its sprite.
        b->RankLable_BG = row;
        // Crown and number share the place at x = -320, which is why SET_RANK_DATA blanks the
        // number when it shows the crown and hides the crown otherwise.
        b->IMG_CROWN = ui::Picture(row, "IMG_CROWN", {-320, -2}, {66, 56}, k->Rank_Crown[0]);
        b->TxtRankNo = ui::Label(row, "TxtRankNo", {-320, 0}, {80, 40}, "", ui::kTextHeading, ui::kGold, true);
        Node* avatar = tv::MakeNode(row, "Avatar", {-230, 0}, {70, 70});
        // Disc, picture and ring are made in drawing order: the 42 wide picture lies on the 50
        // wide disc, and the 72 wide ring goes round both.
        ui::Panel(avatar, "PicBack", {0, 0}, {50, 50}, ui::kVelvetDisc);
        b->UserPic =
            ui::Picture(avatar, "UserPic", {0, 0}, {42, 42}, "common/avatar_default.svg")->AddBehaviour<IMGLoader>();
        b->Vip_Ring = ui::Picture(avatar, "Vip_Ring", {0, 0}, {72, 72}, "vip/ring_0.svg");
        b->TxtName =
            ui::Label(row, "TxtName", {-60, 0}, {240, 34}, "", ui::kTextLabel, ui::kWhite, true, tv::HAlign::Left);
        b->TxtChips = ui::Label(row, "TxtChips", {170, 0}, {200, 34}, "", ui::kTextLabel, ui::kGold, true);
        b->IMG_VIP = ui::Picture(row, "IMG_VIP", {310, 0}, {110, 44}, "vip/level_0.svg", true);
        return row;
    };

    // The list ends at y = -20 + 235 = 215 and this line starts at 262 - 42 = 220, so it stays in
    // place below the scrolling rows.
    Node* own = ui::Panel(panel, "OwnLine", {0, 262}, {800, 84}, {ui::kGoldFill, 24, 3, ui::kBronze});
    ui::Label(own, "TxtYou", {-330, -20}, {100, 24}, "YOU", ui::kTextSmall, ui::kInk, true)->Txt().shadow = ui::kGlint;
    // This label belongs to the screen and is written by OwnLine; the rows have their own label of
    // the same name.
    k->TxtRankNo = ui::Label(own, "TxtRankNo", {-330, 10}, {110, 40}, "", ui::kTextHeading, ui::kInk, true);
    k->TxtRankNo->Txt().shadow = ui::kGlint;
    k->TxtUserName =
        ui::Label(own, "TxtUserName", {-80, 0}, {300, 36}, "", ui::kTextLabel, ui::kInk, true, tv::HAlign::Left);
    k->TxtUserName->Txt().shadow = ui::kGlint;
    Node* plate = ui::Panel(own, "ChipsPlate", {190, 0}, {220, 54}, ui::kAmountPlate);
    ui::Picture(plate, "Coin", {-82, 0}, {38, 38}, "common/coin.svg");
    k->TxtUserChips = ui::Label(plate, "TxtUserChips", {16, 0}, {160, 40}, "", ui::kTextLabel, ui::kGold, true);
    k->IMG_VIP = ui::Picture(own, "IMG_VIP", {335, 0}, {110, 44}, "vip/level_0.svg", true);
}

}  // namespace

namespace lobby {

// "RANK_LISTS" is not among these bindings, although the rank tab asks for it: RankingModule holds
// its single handler and passes the answer on.
modules::Screen RefAndEarnModule() {
    return {"RefAndEarn",
            BuildRefAndEarn,
            {{"REFER_RULE_INFO", modules::Call(&RefAndEarn::SET_REFER_RULES_DATA)},
             {"REFER_REFERREL_LISTS", modules::Call(&RefAndEarn::SET_REFERALS_DATA)},
             {"GET_BONUS_ERN_LIST", modules::Call(&RefAndEarn::SET_BONUS_EARN_LIST)},
             {"GET_BONUS_RECORD", modules::Call(&RefAndEarn::SET_BONUS_RECORD_LIST)}}};
}

modules::Screen RankingModule() {
    // By the open test: Refer and earn takes the answer while it is open,
    // even when the ranking screen asked for it.
    modules::Handler rankLists = [](const Json& data) {
        if (RefAndEarn::Inst && RefAndEarn::Inst->IsOpen()) {
            RefAndEarn::Inst->SET_RANK_LIST(data);
            return true;
        }
        // Reached when Refer and earn is closed or does not exist. The result is false if there is
        // no ranking screen either, and true once a screen has taken the data.
        if (!Ranking::Inst) return false;
        Ranking::Inst->SET_RANK_LIST(data);
        return true;
    };
    return {"Ranking", BuildRanking, {{"RANK_LISTS", rankLists}}};
}

}  // namespace lobby
