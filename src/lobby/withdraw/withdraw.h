#pragma once
// The withdrawal screen (balances, the saved payout account of the chosen
// kind, the amount) and the form that saves a bank account or a UPI id. The
// client keeps no account data: it shows what the server answers and passes
// the player's entries on as typed.
#include <string>

#include "platform/json/json.h"
#include "platform/scene/node.h"
#include "session/modules.h"

class Withdraw : public tv::Behaviour {
public:
    static Withdraw* Inst;

    tv::Node* GreenSelection = nullptr;
    tv::Node *IMG_Bank = nullptr, *IMG_Upi = nullptr;
    tv::Node *Plus_Bank_BTN = nullptr, *Plus_Upi_BTN = nullptr;
    tv::Node *EDIT_Bank_BTN = nullptr, *EDIT_Upi_BTN = nullptr;
    tv::Node *TxtTotalBalance = nullptr, *TxtWithdrawBalance = nullptr;
    tv::Node *TxtAccounterName_Text = nullptr, *Txt_AccountDetails_Text = nullptr;
    tv::Node* Input_Amount = nullptr;
    tv::Node* Button_Withdraw = nullptr;
    std::string screenName = "bank";

    ~Withdraw() override;
    void Awake() override;

    void OPEN_Withdraw();
    void CLOSE_Withdraw();
    void OPEN_BANK();
    void OPEN_UPI();
    void BTN_ADD_BANK();
    void BTN_ADD_UPI();
    void BTN_Withdraw();
    void UPDATE_DETAILS();
    void SET_WITHDRAW_INFO(const Json& data);
    // The "WITHDRAW_PLACE" answer: the screen closes, the server's word shows.
    void WITHDRAW_PLACE(const Json& data);

private:
    void ChooseKind(const std::string& kind, tv::Node* tab);
    void NoAccount(const std::string& kind);
};

class AddBank : public tv::Behaviour {
public:
    static AddBank* Inst;

    tv::Node *BankBox_OBJ = nullptr, *UPIBox_OBJ = nullptr;
    tv::Node *Input_Account_NO = nullptr, *Input_BankUser_Name = nullptr, *Input_IFSC = nullptr,
             *Input_BankName = nullptr, *Input_Email = nullptr;
    tv::Node *Input_UpiUserName = nullptr, *Input_UPI = nullptr, *Input_Mobile = nullptr;

    ~AddBank() override;
    void Awake() override;

    void OPEN_ADD_ACCOUNY(const std::string& Bank_upi);
    void CLOSE_ADD_ACCOUNT();
    void BTN_SAVE_BANK();
    void BTN_SAVE_UPI();
    // The "BANK_ADD" and "UPI_ADD" answers.
    void Saved(const std::string& header, const Json& data);
};

void BuildWithdrawScreen(tv::Node& root);
void BuildAddBankScreen(tv::Node& root);

namespace lobby {
modules::Screen WithdrawModule();
modules::Screen AddBankModule();
}  // namespace lobby
