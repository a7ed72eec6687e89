// The records pop-up: the tab strip, the column heads, the page of rows and
// the page stepper.
#include "lobby/records/shop_record.h"
#include "ui/kit.h"

using tv::Node;

namespace {

// Column centres shared by the rows and the headings, which keeps them aligned. The widths must
// fit between them: Time, 260 wide at -210, spans -340 to -80, and Amount, 200 wide at 60, starts
// at -40.
constexpr float kOrderX = -375, kTimeX = -210, kAmountX = 60, kStatusX = 285;

// The entry is ignored and the labels start blank: SET_RECORD_DATA fills them through PFB_Record,
// since the texts depend on the row's number and the filter.
Node* RecordRow(Node* content, const Json&) {
    Node* row = ui::Panel(content, "PFB_Record", {0, 0}, {840, 54}, ui::kCard);
    auto* r = row->AddBehaviour<PFB_Record>();
    r->TxtOrder = ui::Label(row, "TxtOrder", {kOrderX, 0}, {50, 40}, "", ui::kTextBody, ui::kLilacText, true);
    r->TxtTime = ui::Label(row, "TxtTime", {kTimeX, 0}, {260, 40}, "", ui::kTextBody, ui::kCream, false);
    r->TxtAmount = ui::Label(row, "TxtAmount", {kAmountX, 0}, {200, 40}, "", ui::kTextLabel, ui::kGold, true);
    r->TxtStatus = ui::Label(row, "TxtStatus", {kStatusX, 0}, {260, 40}, "", ui::kTextBody, ui::kCream, false);
    return row;
}

}  // namespace

void BuildRecordsScreen(Node& root) {
    ui::Popup pop = ui::BuildPopup(&root, "Shop_Record", ui::PopupSpec({960, 630}).WithClose("CLOSE_RECORD"));
    auto* s = pop.root->AddBehaviour<Shop_Record>();
    // Attached here because the behaviour it calls did not exist when the pop-up was built.
    ui::OnClick(pop.close, [s] { s->CLOSE_RECORD(); });
    // The order must match the indices Shop_Record passes to Tab. The file names matter too:
    // Filter finds the current tab by looking for "deposit", "withdraw" or "other" in them.
    s->BG_List = {"lobby/records_tab_deposit.svg", "lobby/records_tab_withdraw.svg", "lobby/records_tab_other.svg"};
    Node* panel = pop.panel;
    ui::TitleBand(panel, "TitleBand", {0, -285}, {320, 58}, "RECORDS", ui::kTextHeading, "TxtHeader");

    s->IMG_BG = ui::Picture(panel, "IMG_BG", {0, -205}, {720, 64}, s->BG_List[0]);
    struct Tab {
        const char* name;
        const char* label;
        const char* caption;
        void (Shop_Record::*op)();
    };
    const Tab tabs[] = {{"BTN_Payment", "Txt_Deposit", "Deposit", &Shop_Record::BTN_Payment},
                        {"BTN_Withdraw", "Txt_Withdraw", "Withdraw", &Shop_Record::BTN_Withdraw},
                        {"BTN_Other", "Txt_Other", "Other", &Shop_Record::BTN_Other}};
    for (int i = 0; i < 3; ++i) {
        // Copied into the handler by value, since the tabs table is gone by the time of a click.
        // The buttons stand at -236, 0 and 236; at 230 wide they leave gaps of 6.
        auto op = tabs[i].op;
        ui::TextButton(s->IMG_BG, tabs[i].name, {-236.f + 236.f * i, 0}, {230, 56},
                       ui::Caption(tabs[i].caption).Name(tabs[i].label).Size(ui::kTextLabel).Tint(ui::kWhite),
                       [s, op] { (s->*op)(); });
    }

    Node* heads = ui::Panel(panel, "Heads", {0, -136}, {860, 44}, ui::kIdPlate);
    ui::Label(heads, "TxtH_No", {kOrderX, 0}, {60, 32}, "#", ui::kTextCaption, ui::kGoldPale, true);
    ui::Label(heads, "TxtH_Time", {kTimeX, 0}, {260, 32}, "Time", ui::kTextCaption, ui::kGoldPale, true);
    ui::Label(heads, "TxtH_Amount", {kAmountX, 0}, {200, 32}, "Amount", ui::kTextCaption, ui::kGoldPale, true);
    ui::Label(heads, "TxtH_Status", {kStatusX, 0}, {260, 32}, "Status", ui::kTextCaption, ui::kGoldPale, true);

    ui::ScrollList* list = ui::BuildScrollList(panel, "RecordList", {0, 54}, {870, 330}, "DataParent");
    // Equals the height of the plate in RecordRow. With the spacing a row takes 60, so the 330
    // high list shows five and a half.
    list->rowHeight = 54;
    list->spacing = 6;
    list->rowFactory = RecordRow;
    s->DataParent = list;
    s->TxtEmpty = ui::Label(panel, "TxtEmpty", {0, 40}, {600, 40}, "No records yet", ui::kTextLabel, ui::kQuiet);
    // Hidden until an answer arrives, so the text does not appear before it is known that there
    // are no records.
    s->TxtEmpty->SetActive(false);

    Node* pager = tv::MakeNode(panel, "Pager", {0, 256}, {300, 60});
    ui::PlateButton(pager, "BTN_PreviouseAndNext_p", {-100, 0}, {70, 52}, ui::kPillButton,
                    ui::Caption("<").Size(ui::kTextHeading), [s] { s->BTN_PreviouseAndNext("p"); });
    Node* page = ui::Panel(pager, "PagePlate", {0, 0}, {100, 48}, ui::kAmountPlate);
    s->TxtPageNo = ui::Label(page, "TxtPageNo", {0, 0}, {90, 40}, "1", ui::kTextLabel, ui::kGold, true);
    ui::PlateButton(pager, "BTN_PreviouseAndNext_n", {100, 0}, {70, 52}, ui::kPillButton,
                    ui::Caption(">").Size(ui::kTextHeading), [s] { s->BTN_PreviouseAndNext("n"); });
}
