// Mail: the three folder tabs down the left with their green marker, the
// inbox on the right (a row per mail: envelope, title, time, bonus badge,
// delete), and the mail pop-up with its claim button. Notices: the hot and
// notice switch, the group's buttons down the left, the ten picture boxes
// (a picture from the server, the panel's title and text) on the right.
#include <string>
#include <vector>

#include "lobby/lobby_screen.h"
#include "lobby/mail/mail.h"
#include "lobby/mail/mail_module.h"
#include "lobby/mail/notice.h"
#include "platform/json/value.h"
#include "session/overlays.h"
#include "ui/kit.h"

using tv::Node;

namespace {

// Children are placed from the row's centre, so x runs from -360 to 360: the envelope's left edge
// lies at -316 - 29 = -345 and the bonus box ends at 200 + 75 = 275, just short of the delete
// button centred at 322. A new width means moving those offsets too.
constexpr float kRowWidth = 720;

// The inbox list's row factory: it gets one mail's JSON and returns the finished row, already
// added to content. The labels are made empty here and the mail's values go in through SET_DATA.
Node* MailRow(Node* content, const Json& mail) {
    // Named after its mail, so a script can open one.
    Node* row = ui::Panel(content, "PFB_MAIL_" + jv::StrOr(mail, "_id"), {0, 0}, {kRowWidth, 84}, ui::kCard);
    // Both tap handlers below hold this pointer, and their buttons belong to the same row as the
    // behaviour.
    auto* m = row->AddBehaviour<PFB_MAIL>();
    // The envelope lets taps through, so a tap on it still reaches the row and opens the mail.
    ui::Picture(row, "Icon", {-316, 0}, {58, 58}, "lobby/mail.svg")->blocksRaycasts = false;
    m->TxtMessage =
        ui::Label(row, "TxtMessage", {-90, -14}, {380, 32}, "", ui::kTextLabel, ui::kGoldPale, true, tv::HAlign::Left);
    m->TxtDateTime = ui::Label(row, "TxtDateTime", {-90, 18}, {380, 26}, "", ui::kTextSmall, ui::kLilacText, false,
                               tv::HAlign::Left);
    // The gift and the amount are children of the box, so hiding the box takes both away at once.
    m->BonusBox = ui::Panel(row, "BonusBox", {200, 0}, {150, 46}, ui::kAmountPlate);
    ui::Picture(m->BonusBox, "Gift", {-50, 0}, {36, 36}, "engage/gift.svg");
    m->Txt_Bonus = ui::Label(m->BonusBox, "Txt_Bonus", {14, 0}, {100, 34}, "", ui::kTextBody, ui::kGold, true);
    m->DeleteButton = ui::CloseButton(
        row, "DELETE_MAIL", {322, 0}, [m] { m->DELETE_MAIL(); }, 48);
    ui::OnClick(row, [m] { m->OPEN_MAIL(); });
    // Filled last, because the node pointers in PFB_MAIL are null until the lines above have set
    // them.
    m->SET_DATA(mail);
    return row;
}

// The pop-up has no behaviour of its own: its nodes are stored in the inbox's Mail, which also
// handles its buttons. It hangs from the root beside the inbox, not inside the inbox panel.
void BuildMailPopup(Node& root, Mail* mail) {
    ui::Popup pop =
        ui::BuildPopup(&root, "OBJ_Mail_Popup",
                       ui::PopupSpec({720, 500}).WithClose("CLOSE_MAIL_POPUP", [mail] { mail->CLOSE_MAIL_POPUP(); }));
    mail->OBJ_Mail_Popup = pop.root;
    mail->Txt_Popup_Header = ui::Title(pop.panel, {0, -190}, {560, 48}, "", ui::kTextTitle, "Txt_Popup_Header");
    mail->Txt_Popup_FullMSG = ui::Message(pop.panel, "Txt_Popup_FullMSG", {0, -30}, {600, 230}, "", ui::kTextBody);
    // Text starts at the top of the 230-high area, so a one-line mail begins where a long one
    // does, under the header.
    mail->Txt_Popup_FullMSG->Txt().valign = tv::VAlign::Top;
    Node* bonus = ui::Panel(pop.panel, "BonusPlate", {-120, 170}, {220, 60}, ui::kAmountPlate);
    ui::Picture(bonus, "Gift", {-76, 0}, {44, 44}, "engage/gift.svg");
    mail->Txt_Popup_Bonus =
        ui::Label(bonus, "Txt_Popup_Bonus", {16, 0}, {150, 44}, "", ui::kTextLabel, ui::kGold, true);
    mail->BTN_Mail_POPUP_CLAIM =
        ui::SpriteButton(pop.panel, "BTN_Mail_POPUP_CLAIM", {140, 170}, {220, 66}, ui::kGoldButton,
                         ui::Caption("Claim").Name("Txt_Claim_BTN"), [mail] { mail->CLAIM_POPUP_MAIL(); });
    // OK takes the middle of the bottom row, x from -110 to 110, and so overlaps both the bonus
    // plate (-230 to -10) and the claim button (30 to 250). The two layouts are alternatives: show
    // either OK alone or the plate with the claim button.
    mail->BTN_Mail_POPUP_OK =
        ui::SpriteButton(pop.panel, "BTN_Mail_POPUP_OK", {0, 170}, {220, 66}, ui::kGreenButton,
                         ui::Caption("OK").Name("Txt_OK_BTN"), [mail] { mail->CLOSE_MAIL_POPUP(); });
}

// Builds the inbox first and its pop-up last. The Mail behaviour is added to the pop-up root
// before any content, since the button handlers made along the way capture it.
void BuildMail(Node& root) {
    ui::Popup pop =
        ui::BuildPopup(&root, "Mail", ui::PopupSpec({1080, 620}).At({0, 8}).Drawn({ui::kVelvet, 30, 5, ui::kGold}));
    auto* mail = pop.root->AddBehaviour<Mail>();
    Node* panel = pop.panel;
    ui::CloseButton(panel, "CLOSE_MAIL", {490, -270}, [mail] { mail->CLOSE_MAIL(); });
    ui::TitleBand(panel, "TitleBand", {0, -286}, {360, 58}, "Mail", ui::kTextHeading, "TxtHeader");

    Node* folders = tv::MakeNode(panel, "Folders", {-390, 0}, {250, 420});
    // Made before the tabs so that it is drawn beneath them. At 240 by 84 against a tab's 224 by
    // 72, it shows as a rim 8 wide at the sides and 6 at top and bottom. It starts at y -150,
    // behind the first tab.
    mail->GreenSelection = ui::Panel(folders, "GreenSelection", {0, -150}, {240, 84}, ui::kSelection);
    mail->GreenSelection->blocksRaycasts = false;
    // One line of the tab table: button and label are node names, caption is the text put on the
    // tab, and open is the Mail method a tap runs.
    struct Folder {
        const char* button;
        const char* label;
        const char* caption;
        void (Mail::*open)();
    };
    // The order here fixes both the place of each tab from the top and which of the IMG_ pointers
    // below receives it.
    const Folder kFolders[] = {
        {"OPEN_SYSTEM_MAIL", "Txt_Left_SystemMail", "System mail", &Mail::OPEN_SYSTEM_MAIL},
        {"OPEN_PERSIONAL_MAIL", "Txt_Persional_Mail", "Personal mail", &Mail::OPEN_PERSIONAL_MAIL},
        {"OPEN_CHANNEL_MAIL", "Txt_Chennal_Mail", "Channel mail", &Mail::OPEN_CHANNEL_MAIL}};
    Node* tabs[3] = {};
    for (int i = 0; i < 3; ++i) {
        const Folder& f = kFolders[i];
        // Tabs stand 100 apart: i = 0, 1, 2 gives y = -150, -50, 50.
        Node* b = ui::Panel(folders, f.button, {0, -150.f + 100.f * i}, {224, 72}, ui::kGlassButton);
        ui::Picture(b, "Icon", {-80, 0}, {44, 44}, i == 2 ? "engage/notice.svg" : "lobby/mail.svg")->blocksRaycasts =
            false;
        ui::Label(b, f.label, {22, 0}, {150, 34}, f.caption, ui::kTextBody, ui::kCream, true)->blocksRaycasts = false;
        // The method pointer is copied out because f refers to the local table, which is gone by
        // the time a tap runs the handler.
        auto open = f.open;
        ui::OnClick(b, [mail, open] { (mail->*open)(); });
        tabs[i] = b;
    }
    // Indices follow kFolders, so reordering the table means reordering these three as well.
    mail->IMG_SYSTEM = tabs[0];
    mail->IMG_PERSONAL = tabs[1];
    mail->IMG_CHANNEL = tabs[2];

    Node* inbox = ui::Panel(panel, "Inbox", {130, 20}, {760, 510}, {ui::kSmokeDeep, 22, 2, ui::kGoldDeep});
    // The list leaves 10 on every side of the 760 by 510 inbox, and its 740 width leaves 10 on
    // either side of a 720 row.
    mail->DataParent = ui::BuildScrollList(inbox, "Mail_List", {0, 0}, {kRowWidth + 20, 490}, "DataParent");
    // Must equal the height MailRow gives its panel; otherwise rows would overlap or stand apart.
    mail->DataParent->rowHeight = 84;
    mail->DataParent->padding = 4;
    mail->DataParent->rowFactory = MailRow;

    // Built after the inbox, as a later child of the same root, so the open mail is drawn over the
    // list.
    BuildMailPopup(root, mail);
}

// ---- notices ---------------------------------------------------------------------

struct Box {
    // Used twice: as the caption of the group's button and as the heading inside the box.
    const char* title;
    // Left empty for boxes 1 and 5, where BuildNotice puts a VIP table and does not read this
    // field.
    const char* text;
};

// The panels' texts, in box order (six hot, four notice).
const Box kBoxes[] = {
    {"Official channel",
     "News, tournaments and bonus codes reach our official channel first. Join it from the "
     "support button in the lobby header and never miss an offer."},
    {"VIP event bonus", ""},
    {"National agency",
     "Become a Tavorin agent: invite players in your city and earn from every deposit they make. "
     "Agents get their own manager and weekly payouts."},
    {"First deposit Bonus",
     "Your first deposit of the day earns extra chips: up to 25% more on the bigger packs in "
     "the shop, credited at once as bonus chips."},
    {"UTR (12 Digits)",
     "Paid manually? Enter the 12-digit UTR number of your bank transfer with the payment "
     "screenshot, so the payment is matched to you within minutes."},
    {"VIP level activites", ""},
    {"Agency Guide",
     "1. Share your referral code.  2. Help your players with their first deposit.  3. Collect your "
     "agency bonus every week in Refer & Win."},
    {"IOS Download",
     "Tavorin runs on Android and iPhone. Open the download link from Refer & Win on your phone, "
     "install the app and log in with your mobile number."},
    {"Q&A need to know",
     "How long does a withdrawal take? Usually under an hour.  Is my money safe? Keep chips in "
     "the safe and they cannot be staked.  Forgot to bind your number? Do it in your profile."},
    {"Hindi Q&A",
     "निकासी में कितना समय लगता है? आमतौर पर एक घंटे से कम।  क्या मेरा पैसा सुरक्षित है? हाँ, सेफ़ में "
     "रखी चिप्स दाँव पर नहीं लगतीं।"},
};

// The VIP tables inside boxes 1 and 5: one line a level, scrolled.
ui::ScrollList* VipTable(Node* box, const std::string& name, bool levels) {
    // The table takes the same place and size as the text of the other boxes. Its 21 rows need at
    // least 21 * 34 = 714 in height against the 130 shown, hence the scrolling.
    auto* list = ui::BuildScrollList(box, name, {0, 150}, {640, 130}, "Content");
    list->rowHeight = 34;
    list->spacing = 2;
    // Expects each line as a pair, the level's name at 0 and its text at 1. It captures nothing:
    // the choice between the two tables is already made in the text.
    list->rowFactory = [](Node* content, const Json& line) {
        Node* row = ui::Panel(content, "Line", {0, 0}, {620, 32}, {ui::kSmoke, 8});
        ui::Label(row, "Level", {-230, 0}, {140, 28}, jv::Text(line[0]), ui::kTextSmall, ui::kGold, true);
        ui::Label(row, "What", {80, 0}, {440, 28}, jv::Text(line[1]), ui::kTextSmall, ui::kCream);
        return row;
    };
    Json lines = Json::array();
    for (int l = 1; l <= 21; ++l) {
        // The level table repeats one sentence on each line, while the event table grows by 5 a
        // level: VIP1 reads 5% and VIP21 reads 105%.
        const std::string what = levels ? "Reach it with a total deposit to collect its level bonus once"
                                        : "Event bonus " + std::to_string(l * 5) + "% on deposits this week";
        lines.push_back(Json::array({"VIP" + std::to_string(l), what}));
    }
    // Comes after rowFactory is set, as the rows depend on it. The lines are fixed, so Notice
    // afterwards just scrolls the list and switches its scrolling.
    list->Refill(lines);
    return list;
}

// Builds both groups and all ten boxes up front; switching later merely shows and hides them. It
// leaves the screen in the state ShowHots gives: hot head, hot buttons, box 0.
void BuildNotice(Node& root) {
    ui::Popup pop =
        ui::BuildPopup(&root, "Notice", ui::PopupSpec({1120, 640}).At({0, 8}).Drawn({ui::kVelvet, 30, 5, ui::kGold}));
    auto* n = pop.root->AddBehaviour<Notice>();
    Node* panel = pop.panel;
    ui::CloseButton(panel, "CLOSE_NOTICE_SC", {510, -280}, [n] { n->CLOSE_NOTICE_SC(); });
    ui::TitleBand(panel, "TitleBand", {0, -296}, {360, 58}, "NOTICE", ui::kTextHeading, "TxtHeader");

    // The group switch.
    n->Head_BG_List = {"engage/notice_head_hot.svg", "engage/notice_head_notice.svg"};
    // One picture carries the whole switch, so changing group swaps this picture. The two text
    // buttons are its children, each over one half: x -146 to -2 for hot, 2 to 146 for notice.
    n->Head_IMG_BG = ui::Picture(panel, "Head_IMG_BG", {-395, -218}, {300, 56}, n->Head_BG_List[0]);
    ui::TextButton(n->Head_IMG_BG, "OPEN_Hots", {-74, 0}, {144, 48},
                   ui::Caption("Hot").Name("Txt_Hot_Tab").Size(ui::kTextLabel).Tint(ui::kWhite),
                   [n] { n->OPEN_Hots(); });
    ui::TextButton(n->Head_IMG_BG, "OPEN_Nitice", {74, 0}, {144, 48},
                   ui::Caption("Notice").Name("Txt_Notice_Tab").Size(ui::kTextLabel).Tint(ui::kWhite),
                   [n] { n->OPEN_Nitice(); });

    // Builds one group's button column. first is the group's offset into kBoxes and, being 0 for
    // hot alone, also picks the node names. marker is a reference so that the Notice member itself
    // is set, and buttons is generic because the two arrays differ in size.
    auto group = [&](const char* name, int count, int first, Node*& marker, auto& buttons, auto action) {
        Node* g = tv::MakeNode(panel, name, {-395, 40}, {260, 440});
        marker = ui::Panel(g, std::string(name) + "_Selection", {0, -180}, {256, 64}, ui::kSelection);
        marker->name = first == 0 ? "Button_Selection" : "Button_Selection2";
        marker->blocksRaycasts = false;
        for (int i = 0; i < count; ++i) {
            // Buttons stand 72 apart from y -180, where the marker starts too; the sixth hot
            // button lands at -180 + 360 = 180.
            Node* b = ui::Panel(
                g, std::string(first == 0 ? "Hots_Button_Action_" : "Notice_Button_Action_") + std::to_string(i),
                {0, -180.f + 72.f * i}, {244, 58}, ui::kGlassButton);
            ui::Label(b, "Label", {0, 0}, {228, 30}, kBoxes[first + i].title, ui::kTextBody, ui::kCream, true)
                ->blocksRaycasts = false;
            // The handler passes the index within the group, not the box number: "Q&A need to
            // know" is box 8 but calls Notice_Button_Action(2). All three values are captured by
            // copy, as they must outlive this call.
            ui::OnClick(b, [n, action, i] { (n->*action)(i); });
            buttons[static_cast<size_t>(i)] = b;
        }
        return g;
    };
    n->Hots_Box =
        group("Hots_Box", Notice::kHot, 0, n->Button_Selection, n->Hots_Button_List, &Notice::Hots_Button_Action);
    n->Notice_Box = group("Notice_Box", Notice::kNotice, Notice::kHot, n->Button_Selection2, n->Notice_Button_List,
                          &Notice::Notice_Button_Action);
    // Both groups occupy the same place, so one of them has to be hidden at any time.
    n->Notice_Box->Hide();

    // The ten boxes; one is shown at a time.
    Node* boxes = tv::MakeNode(panel, "OBJ_IMG_NOTICE_HOT", {150, 40}, {700, 500});
    // A box's number is its position among this node's children, which is how OPEN_SC_BOX and
    // ShownBox find it. Adding any other child here, or reordering them, would shift the numbers.
    n->OBJ_IMG_NOTICE_HOT = boxes;
    for (int i = 0; i < Notice::kHot + Notice::kNotice; ++i) {
        const Box& b = kBoxes[i];
        Node* box = tv::MakeNode(boxes, "Box_" + std::to_string(i), {0, 0}, {700, 500});
        // The placeholder is seen until the server's picture has come.
        Node* pic = ui::Picture(box, "Box_IMG", {0, -80}, {640, 320}, "engage/notice_placeholder.svg");
        auto* loader = pic->AddBehaviour<IMGLoader>();
        // Box numbers run across both groups while each loader array starts at 0: box 7 goes to
        // Box_IMG_NOTICE[7 - 6], index 1.
        if (i < Notice::kHot)
            n->Box_IMG_HOT[static_cast<size_t>(i)] = loader;
        else
            n->Box_IMG_NOTICE[static_cast<size_t>(i - Notice::kHot)] = loader;
        ui::Label(box, "TxtTitle", {-150, -150}, {300, 90}, b.title, ui::kTextHeading, ui::kWhite, true,
                  tv::HAlign::Left)
            ->Txt()
            .wrap = true;
        if (i == 1)
            n->VIP_EVENT_RectScroll = VipTable(box, "VIP_EVENT_RectScroll", false);
        else if (i == 5)
            n->VIP_LEVEL_RectScroll = VipTable(box, "VIP_LEVEL_RectScroll", true);
        else
            ui::Message(box, "TxtBody", {0, 150}, {640, 130}, b.text, ui::kTextBody);
        // Box 0 stays open to match the marker, which starts on the first hot button.
        if (i != 0) box->Hide();
    }
}

}  // namespace

namespace lobby {

// Ties the screen's builder to the server events it answers. The bonus event has a handler of its
// own because its message must be seen even when no Mail exists.
modules::Screen MailModule() {
    return {"Mail",
            BuildMail,
            {{"MAIL_LISTS", modules::Call(&Mail::SET_MAIL_LIST)},
             {"MAIL_INFO", modules::Call(&Mail::SET_POPUP_DATA)},
             // The toast whether or not the inbox is there.
             {"MAIL_BONUS_CLAIM", [](const Json& data) {
                  // One branch or the other shows the toast, so the player sees it once;
                  // BONUS_CLAIMED also updates the inbox.
                  if (Mail::Inst)
                      Mail::Inst->BONUS_CLAIMED(data);
                  else
                      lobby::Toast("BONUS CLAIM", jv::StrOr(data, "msg"));
                  return true;
              }}}};
}

// One event serves both groups; the "header" field in the answer tells them apart.
modules::Screen NoticeModule() {
    return {"Notice", BuildNotice, {{"NOTICE_LISTS", modules::Call(&Notice::SET_HOT_AND_NOTICE_DATA)}}};
}

}  // namespace lobby
