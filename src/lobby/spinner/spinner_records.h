#pragma once
// The spinner's records screen: the big wins of all players and the
// player's own spins (one list, two tabs), and the live feed of fresh wins
// the server pushes to every player: rows that arrive while the screen is
// closed are kept and show when it opens.
#include <array>
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/scene/node.h"

namespace ui {
class ScrollList;
class TabBar;
}  // namespace ui

// A row of the records list.
class PFB_SPIN_BIG_WIN : public tv::Behaviour {
public:
    tv::Node* Txt_Time = nullptr;
    tv::Node* TxtName = nullptr;
    tv::Node* TxtType = nullptr;
    tv::Node* TxtPrice = nullptr;
    void SET_DATA(const Json& record);
};

// A row of the live feed.
class PFB_LIVE_SPIN_RECORD : public tv::Behaviour {
public:
    tv::Node* Txt_Message = nullptr;
    tv::Node* TxtAmount = nullptr;
    void SET_DATA(const Json& win);
};

class Spinner_Records : public tv::Behaviour {
public:
    static Spinner_Records* Inst;
    // The live feed keeps the newest rows only.
    static constexpr size_t kLiveRowsKept = 30;

    std::array<std::string, 2> BG_List;  // tab strip pictures: 0 big wins, 1 my records
    tv::Node* IMG_BG = nullptr;
    ui::ScrollList* DataParent = nullptr;   // records (rows PFB_SPIN_BIG_WIN)
    ui::ScrollList* DataParent2 = nullptr;  // live feed (rows PFB_LIVE_SPIN_RECORD)
    ui::TabBar* Tabs = nullptr;
    tv::Node *EmptyRecords = nullptr, *EmptyLive = nullptr;  // shown while a list is empty

    ~Spinner_Records() override;
    void Awake() override;

    void OPEN_BIG_RECORD();
    void CLOSE_RECORD();
    void BTN_BIG_RECORD();
    void BTN_RECORD();

    void SET_RECORD_DATA(const Json& data);
    void SET_CURRENT_WIN_RECORD_DATA(const Json& data);
    void Clear_OLD_LIVE_RECORD();
    // Rows of the two lists (tests, automation).
    size_t RecordRows() const;
    size_t LiveRows() const;

private:
    void ShowTab(int tab);
};
