/*
 * Puts a result's symbols into the cells: each name in the server's list is looked up among the
 * picture names, and the match goes to the images of the cell with the same index. SET_SPIN_DATA
 * works on All_Item_Images_List, a copy of Item_Images made in Start, or on the first result if
 * that finds the list empty.
 */
#include "games/slots/slot_spin_handler.h"

#include "games/slots/slot_assets.h"
#include "platform/json/value.h"
#include "platform/log.h"

Slot_Spin_Handler* Slot_Spin_Handler::Inst = nullptr;

Slot_Spin_Handler::~Slot_Spin_Handler() {
    if (Inst == this) Inst = nullptr;
}

void Slot_Spin_Handler::Awake() { Inst = this; }

void Slot_Spin_Handler::Start() {
    Last_Spiner = 1;
    Create_Item_Image_List();
}

void Slot_Spin_Handler::Create_Item_Image_List() {
    All_Item_Images_List.assign(Item_Images.begin(), Item_Images.end());
}

std::string Slot_Spin_Handler::SpriteOf(const std::string& symbol) const {
    for (const std::string& s : All_Item_Sprite)
        if (slot_assets::NameOf(s) == symbol) return s;
    return {};
}

void Slot_Spin_Handler::SET_SPIN_DATA(const Json& data) {
    static constexpr const char* kWhere = "SLOT_STOP_SPIN win_line_data";
    auto cells = jv::Arr(data, "win_line_data", kWhere);
    if (!cells) return;
    if (All_Item_Images_List.empty()) Create_Item_Image_List();
    // A short list leaves the remaining cells alone: 10 names fill cells 0 to 9, the top and
    // middle rows.
    const size_t n = std::min(cells->size(), All_Item_Images_List.size());
    if (cells->size() > All_Item_Images_List.size())
        tv::log::Line(std::string(kWhere) + ": " + std::to_string(cells->size()) + " symbols for " +
                      std::to_string(All_Item_Images_List.size()) + " cells, the rest left out");
    for (size_t i = 0; i < n; ++i) {
        const std::string name = jv::Text((*cells)[i]);
        const std::string sprite = SpriteOf(name);
        if (sprite.empty()) {
            tv::log::Line(std::string(kWhere) + ": no picture for \"" + name + "\" (cell " + std::to_string(i) +
                          " kept)");
            continue;
        }
        for (tv::Node* image : All_Item_Images_List[i])
            if (image) image->Img().sprite = sprite;
    }
}
