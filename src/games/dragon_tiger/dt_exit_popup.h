#pragma once
// The leave-table dialog.
#include "platform/scene/node.h"

class DT_Exit_Popup : public tv::Behaviour {
public:
    static DT_Exit_Popup* Inst;

    ~DT_Exit_Popup() override;
    void Awake() override;

    void Open_Popup();
    void Close_Popup();
    void BTN_YES();
};
