// The share screen: the code on a gold plate with the copy button, the bar of
// friends who joined (one, two, three), the start date, the four ways to
// share, and the social sign-in; the copy alert; the device sign-in's code
// panel.
#include <string>

#include "lobby/lobby_screen.h"
#include "lobby/share/share.h"
#include "lobby/share/share_controller.h"
#include "ui/kit.h"

using tv::Node;

namespace {

// The four share buttons get the same inner layout here: on a plate 190 wide, the 48-wide icon
// centred at -62 ends at -38, exactly where the 120-wide caption box centred at 22 begins. The
// caption node has a name of its own, apart from the text it shows.
Node* ShareButton(Node* parent, const char* name, float x, const char* icon, const char* captionName,
                  const char* caption, const ui::PanelLook& look, std::function<void()> fn) {
    Node* b = ui::PlateButton(parent, name, {x, 0}, {190, 70}, look,
                              ui::Caption(caption).Name(captionName).Size(ui::kTextBody).At({22, 0}).Box({120, 34}),
                              std::move(fn));
    ui::AddIcon(b, icon, {-62, 0}, {48, 48});
    return b;
}

// The panel hangs on the scene root rather than inside the share pop-up, so it is a pop-up with
// its own open state. It has no behaviour of its own: the labels that change are stored in Share,
// and both buttons call back into it through the raw pointer, so Share must exist before this
// runs.
void BuildCodePanel(Node& root, Share* s) {
    ui::Popup pop = ui::BuildPopup(&root, "FB_Device_Code", ui::PopupSpec({680, 440}));
    ui::Picture(pop.panel, "Logo", {0, -160}, {70, 70}, "engage/facebook.svg");
    ui::Title(pop.panel, {0, -100}, {560, 44}, "LOG IN WITH FACEBOOK", ui::kTextTitle, "TxtCodeHeader");
    ui::Message(pop.panel, "Txt_Code_Msg", {0, -44}, {580, 56},
                "On your phone or computer, open the page below and enter this code:", ui::kTextBody);
    // The address and the code below start empty, because neither is known when the screen is
    // built.
    s->TxtVerifyUri = ui::Label(pop.panel, "TxtVerifyUri", {0, 0}, {600, 30}, "", ui::kTextSmall, ui::kLilacText);
    Node* plate = ui::Panel(pop.panel, "CodePlate", {0, 62}, {340, 76}, ui::kAmountPlate);
    s->TxtUserCode = ui::Label(plate, "TxtUserCode", {0, 0}, {320, 60}, "", ui::kTextDisplay * 0.8f, ui::kGold, true);
    ui::SpriteButton(pop.panel, "OPEN_FB_PAGE", {-130, 160}, {230, 66}, ui::kGoldButton,
                     ui::Caption("Open page").Name("Txt_OpenPage_BTN"), [s] { s->OPEN_FB_PAGE(); });
    ui::SpriteButton(pop.panel, "CANCEL_FB_LOGIN", {130, 160}, {230, 66}, ui::kRedButton,
                     ui::Caption("Cancel").Name("Txt_Cancel_BTN"), [s] { s->CANCEL_FB_LOGIN(); });
}

void BuildShare(Node& root) {
    ui::Popup pop =
        ui::BuildPopup(&root, "Share", ui::PopupSpec({940, 600}).At({0, 8}).Drawn({ui::kVelvet, 30, 5, ui::kGold}));
    // Share is added before the widgets because the button handlers capture its pointer and the
    // labels are stored in its fields as they are made.
    auto* s = pop.root->AddBehaviour<Share>();
    // The controller sits on a child node of the pop-up, so it lives and goes with the share
    // screen.
    pop.root->Add("ShareController")->AddBehaviour<ShareController>();
    Node* panel = pop.panel;
    ui::CloseButton(panel, "CLOSE_Share_SC", {430, -260}, [s] { s->CLOSE_Share_SC(); });
    ui::TitleBand(panel, "TitleBand", {0, -276}, {420, 58}, "Refer & Win", ui::kTextHeading, "TxtHeader");
    ui::Label(panel, "Txt_Msg", {0, -206}, {800, 34}, "Win bonus for each friend joining the game", ui::kTextLabel,
              ui::kCream, true);

    // The code.
    ui::Label(panel, "Txt_Rfcode", {0, -156}, {400, 30}, "Your Code", ui::kTextBody, ui::kLilacText, true);
    Node* code = ui::Panel(panel, "CodePlate", {-70, -96}, {380, 78}, {ui::kGoldFill, 22, 3, ui::kBronze});
    // The label is built empty and kept in Share, which gets the code later through SET_DATA or
    // its own methods.
    s->Txt_RefCOde = ui::Label(code, "Txt_RefCOde", {0, 0}, {340, 60}, "", ui::kTextDisplay * 0.8f, ui::kInk, true);
    s->Txt_RefCOde->Txt().shadow = ui::kGlint;
    Node* copy =
        ui::PlateButton(panel, "BTN_CopyLink_Share", {220, -96}, {190, 70}, ui::kPillButton,
                        ui::Caption("Copy Link").Name("Txt_Share_BTN").Size(ui::kTextBody).At({20, 0}).Box({120, 34}),
                        [s] { s->BTN_CopyLink_Share(); });
    ui::AddIcon(copy, "engage/copy.svg", {-62, 0}, {44, 44});

    // Friends who joined: the bar fills at one, two and three friends.
    Node* friends = ui::Panel(panel, "Friends", {0, 22}, {800, 110}, ui::kCard);
    s->Txt_FrindInvited = ui::Label(friends, "Txt_FrindInvited", {-250, -30}, {280, 30}, "Friend invited:0",
                                    ui::kTextBody, ui::kWhite, true, tv::HAlign::Left);
    s->TxtStartDate = ui::Label(friends, "TxtStartDate", {220, -30}, {320, 30}, "", ui::kTextSmall, ui::kLilacText,
                                false, tv::HAlign::Right);
    Node* track = ui::Panel(friends, "Track", {0, 22}, {700, 30}, {ui::kVelvetWell, ui::kPill, 2, ui::kGoldDeep});
    // The filler is 688 by 20 in a track of 700 by 30, which leaves a rim of 6 at the ends and 5
    // above and below.
    s->IMG_GreenFiller = ui::FillBar(track, "IMG_GreenFiller", {0, 0}, {688, 20}, ui::kGreenGlow);
    // Each mark is a fraction of the filler's width, measured from its left end at -344. So 0.26
    // puts the first disc at -344 + 688 * 0.26 = -165.12, 0.59 the second at 61.92, and 1 the
    // third at 344, the right end. A change to the filler's width has to be made in the disc
    // formula as well.
    const float marks[] = {0.26f, 0.59f, 1.f};
    for (int i = 0; i < 3; ++i) {
        Node* m = ui::Panel(track, "Friend_" + std::to_string(i + 1), {-344.f + 688.f * marks[i], 0}, {40, 40},
                            ui::kGoldDisc);
        ui::Label(m, "Label", {0, 0}, {36, 30}, std::to_string(i + 1), ui::kTextBody, ui::kInk, true)->Txt().shadow =
            ui::kGlint;
    }

    // The ways to share.
    Node* row = tv::MakeNode(panel, "ShareButtons", {0, 136}, {820, 80});
    // Buttons 190 wide stand 200 apart, which leaves gaps of 10; the four reach from -395 to 395
    // within the row's 820.
    ShareButton(row, "BTN_Watsapp_Share", -300, "engage/whatsapp.svg", "Txt_WTS_BTN", "WhatsApp", ui::kPlayPlate,
                [s] { s->BTN_Watsapp_Share(); });
    ShareButton(row, "BTN_Facebook_Share", -100, "engage/facebook.svg", "Txt_FB_BTN", "Facebook", ui::kDownloadPlate,
                [s] { s->BTN_Facebook_Share(); });
    ShareButton(row, "BTN_All_Share", 100, "engage/share_all.svg", "Txt_All_BTN", "Share", ui::kPillButton,
                [s] { s->BTN_All_Share(); });
    ShareButton(row, "LoginFB", 300, "engage/facebook.svg", "Txt_LoginFB", "Log in", ui::kPillButton,
                [s] { s->LoginFB(); });
    ui::Label(panel, "Txt_Note", {0, 216}, {800, 28}, "Opening this screen puts your code on the clipboard.",
              ui::kTextSmall, ui::kFaint);

    // The copy alert.
    // Over the share screen, inside it (the shop has a copy alert of its own).
    Node* alert = ui::Panel(pop.root, "Cop_Alert", {0, 250}, {320, 64}, {ui::kEmerald, ui::kPill, 2.5f, ui::kGoldPale});
    // The alert carries its own behaviour, while Share keeps the node so that it can bring the
    // alert up.
    alert->AddBehaviour<Copy_MSG>();
    s->Cop_Alert = alert;
    // The alert lies over the lower part of the panel, so it must let taps through to what is
    // beneath it.
    alert->blocksRaycasts = false;
    ui::Label(alert, "Txt_Copied", {0, 0}, {300, 40}, "Copied to the clipboard", ui::kTextBody, ui::kWhite, true)
        ->Txt()
        .shadow = ui::kGreenShadow;
    // It starts hidden, since nothing has been copied while the screen is being built.
    alert->Hide();

    BuildCodePanel(root, s);
}

}  // namespace

namespace lobby {

// The module ties three things together: the screen's name, the function that builds it, and the
// messages it answers to. Data arriving under REFER_INFO is passed to Share::SET_DATA.
modules::Screen ShareModule() { return {"Share", BuildShare, {{"REFER_INFO", modules::Call(&Share::SET_DATA)}}}; }

}  // namespace lobby
