#pragma once
// The full history panel: win shares, counts, the last rounds as a list,
// the last 20 winners and the columns of past results.
#include <functional>
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/scene/node.h"

class DT_HIST_CARD;
namespace ui {
class ScrollList;
}

// One column of the results grid; its boxes are the column's pictures in order.
struct DT_Hist_Annal {
    std::vector<DT_HIST_CARD*> Boxes_List;
};

class DT_Full_HistoryManager : public tv::Behaviour {
public:
    static DT_Full_HistoryManager* Inst;

    tv::Node* Dragon_Percentage = nullptr;
    tv::Node* Tiger_Percentage = nullptr;
    tv::Node* Total_Dragon = nullptr;
    tv::Node* Total_Tie = nullptr;
    tv::Node* Total_Tiger = nullptr;
    tv::Node* Total_Count = nullptr;
    tv::Node* Percentage_Filler = nullptr;  // image filled by a fraction
    std::vector<DT_HIST_CARD*> Uper_20_Card_Hist_List;
    std::function<tv::Node*(tv::Node* parent)> PFB_FIGHT;  // row template
    tv::Node* DataParent = nullptr;
    ui::ScrollList* List = nullptr;
    std::vector<tv::Node*> CellList;
    std::vector<DT_Hist_Annal> Annal_Box_List;
    tv::Node* Panel = nullptr;  // the panel that opens and closes

    ~DT_Full_HistoryManager() override;
    void Awake() override;

    void Open_Full_History();
    void Close_Full_History();
    void SET_DATA(const Json& data);
};
