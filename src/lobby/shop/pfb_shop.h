#pragma once
// Rows and tabs of the shop: a deposit pack, a support contact, and a
// payment-method tab.
#include <string>

#include "platform/event.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"

class PFB_SHOP : public tv::Behaviour {
public:
    tv::Node* Txt_Chips = nullptr;
    tv::Node* TxtBonus = nullptr;
    std::string PackName;
    tv::Node* PlusPoint_OBJ = nullptr;
    tv::Node* Selected_Glow = nullptr;
    int myIndex = 0;
    double Bonus_F = 0;  // the extra percentage

    void OnEnable() override;
    void OnDisable() override;
    void SET_DATA(const Json& data, int index);
    void ON_Box_Click();
    void IM_SELECTED(int index);
    void Total_Amount_Calc();

private:
    tv::Subscription sub_;
};

class PFB_SUPPORT : public tv::Behaviour {
public:
    std::string BG_TELEGRAM, BG_WATSAPP;  // background pictures
    tv::Node* My_BG = nullptr;
    tv::Node* Txt_Title = nullptr;
    tv::Node* Txt_Link = nullptr;
    std::string MyLink;

    void SET_DATA(const Json&) {}
    void Fill(const std::string& title, const std::string& link, const std::string& address);
    void OpenLink();
};

class Shop_Upi_Selection : public tv::Behaviour {
public:
    tv::Node* Selected_Glow = nullptr;   // its second child
    tv::Node* Txt_Upi_Header = nullptr;  // its first child
    std::string MyBetSelected;           // its own name: the key

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void ON_Box_Click();
    void IM_SELECTED(const std::string& name);

private:
    tv::Subscription sub_;
};
