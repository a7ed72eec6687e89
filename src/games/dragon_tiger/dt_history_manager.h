#pragma once
// The strip of recent winners on the table.
#include <string>
#include <vector>

#include "platform/json/json.h"
#include "platform/scene/node.h"

// One result picture: a strip marker, one of the panel's 20 markers or a box
// of a history column.
class DT_HIST_CARD : public tv::Behaviour {
public:
    tv::Node* Card_Image = nullptr;
    std::string sprite;  // the picture shown; "" = none yet
    void SetSprite(const std::string& name);
};

class DT_HistoryManager : public tv::Behaviour {
public:
    static DT_HistoryManager* Inst;

    std::vector<DT_HIST_CARD*> DT_HIST_LIST;
    std::string D_Hist_Sprite, T_Hist_Sprite, TIE_Hist_Sprite;

    ~DT_HistoryManager() override;
    void Awake() override;
    void SET_HISTO(const Json& lastWinCards);

    // The picture for a result entry ("winner|dragon&tiger") or a bare
    // winner text.
    std::string SpriteFor(const std::string& entry) const;
};

// The winner part of a result entry: the text before the first "|".
std::string DT_Winner(const std::string& entry);
