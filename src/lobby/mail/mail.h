#pragma once
// Mail: an inbox of three folders (system, personal, channel). A mail may
// carry a bonus that the player claims from the mail's pop-up; a mail can be
// deleted from its row.
#include <string>

#include "platform/json/json.h"
#include "platform/scene/node.h"

namespace ui {
class ScrollList;
}

// A row of the inbox.
class PFB_MAIL : public tv::Behaviour {
public:
    static constexpr tv::Color kRead{1, 1, 1, 1};

    tv::Node *TxtMessage = nullptr, *TxtDateTime = nullptr, *Txt_Bonus = nullptr, *BonusBox = nullptr;
    tv::Node* DeleteButton = nullptr;
    std::string Mail_ID;

    void SET_DATA(const Json& mail);
    void OPEN_MAIL();
    void DELETE_MAIL();
    void MarkRead();
    bool Read() const;
};

class Mail : public tv::Behaviour {
public:
    static Mail* Inst;

    tv::Node* GreenSelection = nullptr;  // the folder marker
    ui::ScrollList* DataParent = nullptr;
    tv::Node *IMG_SYSTEM = nullptr, *IMG_PERSONAL = nullptr, *IMG_CHANNEL = nullptr;
    tv::Node* OBJ_Mail_Popup = nullptr;
    tv::Node *Txt_Popup_Header = nullptr, *Txt_Popup_FullMSG = nullptr, *Txt_Popup_Bonus = nullptr;
    tv::Node* BTN_Mail_POPUP_CLAIM = nullptr;
    tv::Node* BTN_Mail_POPUP_OK = nullptr;  // closes a mail that has nothing to claim
    std::string Popup_Claim_ID;

    ~Mail() override;
    void Awake() override;

    void OPEN_MAIL();
    void CLOSE_MAIL();
    void OPEN_SYSTEM_MAIL();
    void OPEN_PERSIONAL_MAIL();
    void OPEN_CHANNEL_MAIL();
    void OPEN_MAIL_POPUP(const std::string& id);
    void CLOSE_MAIL_POPUP();
    void CLAIM_POPUP_MAIL();

    void SET_MAIL_LIST(const Json& data);
    void SET_POPUP_DATA(const Json& data);
    // A claimed bonus: the server's word in the toast, and its mail may now
    // be deleted.
    void BONUS_CLAIMED(const Json& data);

private:
    void Folder(const char* type, tv::Node* tab);
    void ShowClaim(bool claimable);
};
