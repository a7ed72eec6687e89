#pragma once
// The safe: a second balance on the server. Chips moved into it cannot be
// played until they are taken out again; the server keeps both balances and
// checks every amount.
#include "platform/json/json.h"
#include "platform/scene/node.h"
#include "session/modules.h"

class Safe : public tv::Behaviour {
public:
    static Safe* Inst;

    tv::Node* GreenSelection = nullptr;
    tv::Node *IMG_SAVE = nullptr, *IMG_TAKE = nullptr;
    tv::Node* IMG_Arrow = nullptr;
    std::string Sprite_LeftArrow, Sprite_RightArrow;  // into the safe (named "left"), out of it
    tv::Node *Txt_Safe_Amount = nullptr, *Txt_Current_Amount = nullptr;
    tv::Node* Input_Amount = nullptr;

    ~Safe() override;
    void Awake() override;

    void OPEN_SAFE();
    void CLOSE_SAFE();
    void BTN_SAVE();
    void BTN_TAKEOUT();
    void BTN_RESET();
    void BTN_YES();
    void SET_SAFE_DATA(const Json& data);
    // The direction the arrow shows: true for into the safe.
    bool Saving() const;

private:
    void Choose(bool save);
};

void BuildSafeScreen(tv::Node& root);

namespace lobby {
modules::Screen SafeModule();
}
