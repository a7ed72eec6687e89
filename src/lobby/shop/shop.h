#pragma once
// The shop: the Deposit tab (payment-method tabs, the server's packs, the
// amount calculation and the direct deposit), the Support tab (two contact
// rows and the id to copy) and the Manual payment tab (the payee details,
// the screenshot pick and its upload, then the payment report).
#include <memory>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/json/json.h"
#include "platform/scene/node.h"
#include "platform/timer/scheduler.h"

class IMGLoader;
namespace ui {
class ScrollList;
}

// The shop's hub: keeps exactly one method tab and one pack highlighted.
class Comen_Event_Setup {
public:
    static tv::Event<const std::string&> _Shop_UPI;  // the name of the method tab clicked
    static tv::Event<int> _Shop_PFB;                 // the index of the pack row clicked
    static void Selected_Shop_UPI(const std::string& nameselected);
    static void Selected_Shop_PFB(int index);
    static void Clear_Shop_PFB();
};

// The header line of the tabs that pay through the operator.
inline constexpr const char* kSupportHint =
    "If you have anything unsure, please contact the customer support.   यदि आपके पास कोई अन्य समस्या है, तो कृपया "
    "ग्राहक सहायता से संपर्क करें!";

class Shop : public tv::Behaviour {
public:
    static Shop* Inst;

    tv::Node* GreenSelection = nullptr;
    tv::Node *Deposit_BTN = nullptr, *Support_BTN = nullptr, *ManualPayment_BTN = nullptr;
    tv::Node *Deposit_Box = nullptr, *Support_Box = nullptr, *ManualPayment_Box = nullptr;
    tv::Node *MP_QR_Box = nullptr, *MP_BANK_Box = nullptr, *MP_UPI_ID_Box = nullptr, *MP_CRYPTO_QR = nullptr,
             *MP_CRYPTO_ID = nullptr;
    tv::Node* Header_Text_MSG = nullptr;
    tv::Node* TxtShop_Balanch = nullptr;
    tv::Node *TxtPrinchipal = nullptr, *TxtBonus = nullptr, *TxtNewAmount = nullptr;
    tv::Node* Txt_Support_UserID = nullptr;
    ui::ScrollList* DataParent = nullptr;          // pack rows
    ui::ScrollList* DataParent_SUPPORT = nullptr;  // support rows
    tv::Node* Select_Upi_header = nullptr;
    tv::Node* Select_PAYMENT_header = nullptr;
    std::vector<tv::Node*> LBL_UPI_LIST;  // the method tabs' labels, in tab order
    std::string selected_ID;
    std::string selected_Plan;
    tv::Node* InputRefralCode = nullptr;
    tv::Node *TXT_MP_AC_NO = nullptr, *TXT_MP_IFSC = nullptr, *TXT_MP_USER_NAME = nullptr, *TXT_MP_BANK_NAME = nullptr,
             *TXT_UPI_ID = nullptr, *TXT_CRYPTO_ID = nullptr;
    IMGLoader *IMG_QR = nullptr, *IMG_CRYPTO_QR = nullptr;
    std::string FilePath;
    std::string Uploaded_URL;
    std::vector<uint8_t> imageToSend;
    tv::Node* Txt_Withdraw_Amount = nullptr;
    tv::Node* TxtPayAmount = nullptr;
    std::string Final_PayAmount;
    tv::Node* Selected_SS_Path = nullptr;
    tv::Node* Cop_Alert = nullptr;  // the copy alert
    // The support rows' addresses (a support channel and a group).
    std::string supportLink, supportGroupLink;

    ~Shop() override;
    void Awake() override;

    void OPEN_SHOP();
    void CLOSE_SHOP();
    void OPEN_DEPOSIT();
    void OPEN_SUPPORT();
    void OPEN_MANUAL_PAYMENT();
    void UPI_HEADER_CLICK(tv::Node* Upi_OBJ);
    void UPI_HEADER_CLICK_PAYMENT(tv::Node* Upi_OBJ);
    void BTN_ADD_CHIPS();
    void BTN_Copy_Support_ID();
    void CL_ALT();
    void OpenGallery();
    void Upload_SS();

    // Answers.
    void SET_DEPOSIT_DATA(const Json& data);
    void Add_Chips_Success(const Json& data);
    void SET_SUPPORT_DATA(const Json& data);
    void SET_MANUAL_PAYMENT_DATA(const Json& data);
    void MANUAL_PAYMENT(const Json& data);  // the answer: back to the Deposit tab

    // The picked picture is kept at most this many pixels on a side.
    static constexpr int kPickSize = 512;
    bool Uploading() const { return uploading_; }

private:
    void PickImage(int maxSize);
    void Picked(const std::string& path, int maxSize);
    tv::Task UploadSequence();
    void UploadDone(bool ok, const std::string& body);
    void ShowTab(tv::Node* box);
    void ClearRows();
    bool uploading_ = false;
    // Callbacks from the gallery may come after the shop is gone.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
