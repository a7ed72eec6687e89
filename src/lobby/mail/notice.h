#pragma once
// Notices: a picture board of six "hot" panels and four "notice" panels
// whose pictures the server names; each group's pictures are loaded once a
// lobby visit.
#include <array>
#include <string>

#include "platform/json/json.h"
#include "platform/scene/node.h"

class IMGLoader;
namespace ui {
class ScrollList;
}

class Notice : public tv::Behaviour {
public:
    static Notice* Inst;
    static constexpr int kHot = 6;
    static constexpr int kNotice = 4;
    // The panels' names in "panel", in box order.
    static const std::array<const char*, kHot> kHotPanels;
    static const std::array<const char*, kNotice> kNoticePanels;

    std::array<std::string, 2> Head_BG_List;  // 0 hot, 1 notice
    tv::Node* Head_IMG_BG = nullptr;
    tv::Node *Hots_Box = nullptr, *Notice_Box = nullptr;
    std::array<tv::Node*, kHot> Hots_Button_List{};
    std::array<tv::Node*, kNotice> Notice_Button_List{};
    tv::Node *Button_Selection = nullptr, *Button_Selection2 = nullptr;
    tv::Node* OBJ_IMG_NOTICE_HOT = nullptr;  // the ten picture boxes, 0 to 5 hot, 6 to 9 notice
    std::array<IMGLoader*, kHot> Box_IMG_HOT{};
    std::array<IMGLoader*, kNotice> Box_IMG_NOTICE{};
    bool Hot_Load = false, Notice_load = false;
    ui::ScrollList *VIP_EVENT_RectScroll = nullptr, *VIP_LEVEL_RectScroll = nullptr;

    ~Notice() override;
    void Awake() override;

    void OPEN_NOTICE_SC();
    void CLOSE_NOTICE_SC();
    void OPEN_Hots();
    void OPEN_Nitice();
    void Hots_Button_Action(int ButtonNo);
    void Notice_Button_Action(int ButtonNo);
    void OPEN_SC_BOX(int box);
    // The box shown (its position among the ten), -1 for none.
    int ShownBox() const;

    void SET_HOT_AND_NOTICE_DATA(const Json& data);

private:
    void ShowHots();
    void ScrollsOff();
};
