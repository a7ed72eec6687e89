/*
 * Runs the notice board, keeping the head picture, the selection marker and the one open box in
 * step. Opening the screen or switching group goes back to that group's first box and asks the
 * server for its pictures. The answer arrives in SET_HOT_AND_NOTICE_DATA, which starts the loads
 * and sets the group's flag so that later answers are ignored. Buttons count within their group,
 * but OPEN_SC_BOX counts across both, so notice button 2 opens box 8.
 */
#include "lobby/mail/notice.h"

#include "lobby/lobby_screen.h"
#include "platform/json/value.h"
#include "session/overlays.h"
#include "session/socket_event_manager.h"
#include "ui/labels.h"
#include "ui/popup.h"
#include "ui/scroll_list.h"

Notice* Notice::Inst = nullptr;

// These are lookup keys into the server's "panel" object, so the spelling must match the server's,
// and the order must match the boxes.
const std::array<const char*, Notice::kHot> Notice::kHotPanels = {"Official channel", "VIP event bonus",
                                                                  "National agency",  "First deposit Bonus",
                                                                  "UTR (12 Digits)",  "VIP level activites"};
const std::array<const char*, Notice::kNotice> Notice::kNoticePanels = {"Agency Guide", "IOS Download",
                                                                        "Q&A need to know", "Hindi Q&A"};

// Cleared only by its current owner: if a newer screen has already set Inst, destroying the old
// one leaves it alone.
Notice::~Notice() {
    if (Inst == this) Inst = nullptr;
}

void Notice::Awake() { Inst = this; }

// OPEN_SC_BOX switches scrolling on again, so callers follow this with that call.
void Notice::ScrollsOff() {
    for (ui::ScrollList* s : {VIP_EVENT_RectScroll, VIP_LEVEL_RectScroll})
        if (s) s->SetScrolling(false);
}

// Hides every box but the given one; a number with no box, such as -1, hides them all. Both VIP
// tables return to their top line, whichever box is shown.
void Notice::OPEN_SC_BOX(int box) {
    if (OBJ_IMG_NOTICE_HOT)
        for (size_t i = 0; i < OBJ_IMG_NOTICE_HOT->children.size(); ++i) {
            tv::Node* b = OBJ_IMG_NOTICE_HOT->children[i].get();
            if (static_cast<int>(i) == box)
                b->Show();
            else
                b->Hide();
        }
    for (ui::ScrollList* s : {VIP_EVENT_RectScroll, VIP_LEVEL_RectScroll})
        if (s) {
            s->ToTop();
            s->SetScrolling(true);
        }
}

int Notice::ShownBox() const {
    if (!OBJ_IMG_NOTICE_HOT) return -1;
    for (size_t i = 0; i < OBJ_IMG_NOTICE_HOT->children.size(); ++i)
        if (OBJ_IMG_NOTICE_HOT->children[i]->IsOpen()) return static_cast<int>(i);
    return -1;
}

// Sends nothing, so that its two callers each make their own request after it.
void Notice::ShowHots() {
    lobby::SetSprite(Head_IMG_BG, Head_BG_List[0]);
    OPEN_SC_BOX(0);
    if (Hots_Box) Hots_Box->Show();
    if (Notice_Box) Notice_Box->Hide();
    if (Button_Selection && Hots_Button_List[0]) Button_Selection->position = Hots_Button_List[0]->position;
}

void Notice::OPEN_NOTICE_SC() {
    lobby::Click();
    // Reset before opening, so a screen closed on a notice box comes up on hot box 0.
    ShowHots();
    ui::Open(node);
    labels::SetScreenLabels("Notice", node, labels::PlayersLanguage());
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->NOTICE_LISTS("", "hot"));
}

void Notice::OPEN_Hots() {
    lobby::Click();
    ShowHots();
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->NOTICE_LISTS("", "hot"));
}

void Notice::OPEN_Nitice() {
    lobby::Click();
    lobby::SetSprite(Head_IMG_BG, Head_BG_List[1]);
    OPEN_SC_BOX(kHot);
    if (Notice_Box) Notice_Box->Show();
    if (Hots_Box) Hots_Box->Hide();
    if (Button_Selection2 && Notice_Button_List[0]) Button_Selection2->position = Notice_Button_List[0]->position;
    if (SocketEventManager::Inst) lobby::Send(SocketEventManager::Inst->NOTICE_LISTS("", "notice"));
}

void Notice::CLOSE_NOTICE_SC() {
    lobby::Click();
    ui::Close(node);
}

void Notice::Hots_Button_Action(int ButtonNo) {
    lobby::Click();
    if (ButtonNo < 0 || ButtonNo >= kHot) return;
    ScrollsOff();
    if (Button_Selection && Hots_Button_List[static_cast<size_t>(ButtonNo)])
        Button_Selection->position = Hots_Button_List[static_cast<size_t>(ButtonNo)]->position;
    OPEN_SC_BOX(ButtonNo);
}

void Notice::Notice_Button_Action(int ButtonNo) {
    lobby::Click();
    if (ButtonNo < 0 || ButtonNo >= kNotice) return;
    ScrollsOff();
    if (Button_Selection2 && Notice_Button_List[static_cast<size_t>(ButtonNo)])
        Button_Selection2->position = Notice_Button_List[static_cast<size_t>(ButtonNo)]->position;
    OPEN_SC_BOX(kHot + ButtonNo);
}

void Notice::SET_HOT_AND_NOTICE_DATA(const Json& data) {
    const char* where = "NOTICE_LISTS";
    // Anything other than "hot", a missing header included, is taken as the notice group.
    const bool hot = jv::Str(data, "header", where).value_or("") == "hot";
    // Each group's pictures come once a lobby visit, though asked every time.
    if (hot ? Hot_Load : Notice_load) return;
    auto panel = jv::Obj(data, "panel", where);
    if (!panel) return;
    // A missing or empty path is skipped, which leaves the placeholder in that box.
    auto load = [&](IMGLoader* box, const char* name) {
        auto path = jv::Str(*panel, name, where);
        if (box && path && !path->empty()) box->LoadIMG(*path, false, true);
    };
    if (hot) {
        for (int i = 0; i < kHot; ++i) load(Box_IMG_HOT[static_cast<size_t>(i)], kHotPanels[static_cast<size_t>(i)]);
        // Set even when some panels had no path. An answer without "panel" returned earlier, so a
        // later one can still fill the group.
        Hot_Load = true;
    } else {
        for (int i = 0; i < kNotice; ++i)
            load(Box_IMG_NOTICE[static_cast<size_t>(i)], kNoticePanels[static_cast<size_t>(i)]);
        Notice_load = true;
    }
}
