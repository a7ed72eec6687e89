#pragma once
// One row of the online users list.
#include "platform/json/json.h"
#include "platform/scene/node.h"

class IMGLoader;

class DT_PFB_OnlineUser : public tv::Behaviour {
public:
    tv::Node* Txt_Index = nullptr;
    tv::Node* Txt_Name = nullptr;
    tv::Node* TXt_Chips = nullptr;
    IMGLoader* UserPIC = nullptr;
    tv::Node* Vip_Ring = nullptr;

    void SET_DATA(int index, const Json& user);
};
