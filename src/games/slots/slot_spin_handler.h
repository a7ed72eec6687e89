#pragma once
// The fifteen result cells. Cells are numbered in reading order: cell =
// row * 5 + reel (0..4 the top row, 5..9 the middle, 10..14 the bottom), as
// the server lists "win_line_data". Each cell is every picture that shows
// its symbol (its place in both spinner sets).
#include <array>
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/scene/node.h"

class Slot_Spin_Handler : public tv::Behaviour {
public:
    static constexpr int kCells = 15;
    static Slot_Spin_Handler* Inst;

    std::array<std::vector<tv::Node*>, kCells> Item_Images;  // Item_Images_0 ... Item_Images_14
    std::vector<std::vector<tv::Node*>> All_Item_Images_List;
    // The symbol pictures; a picture's name is the symbol's ("slots/bell.svg" is "bell").
    std::vector<std::string> All_Item_Sprite;
    int Last_Spiner = 1;  // the spinner set showing: 1 or 2

    ~Slot_Spin_Handler() override;
    void Awake() override;
    void Start() override;

    void Create_Item_Image_List();
    // Every cell named in "win_line_data" shows its symbol; a name with no
    // picture leaves its cell as it was.
    void SET_SPIN_DATA(const Json& data);
    // The picture named `symbol`, or "".
    std::string SpriteOf(const std::string& symbol) const;
};
