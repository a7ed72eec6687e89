/*
 * Gives the shop's rows and tabs their behaviour. A tap on a pack or a method tab is broadcast
 * through the events of Comen_Event_Setup, and each subscriber compares the sent key with its own
 * to switch its glow on or off. The pack that matches also writes its name and amounts into Shop,
 * whose deposit request uses the name. Support rows take no part in this and just open their
 * address.
 */
#include "lobby/shop/pfb_shop.h"

#include "lobby/dashboard/dashboard_manager.h"
#include "lobby/lobby_screen.h"
#include "lobby/shop/shop.h"
#include "lobby/sound/sound_manager.h"
#include "platform/device/device.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/services.h"

// ---- pack row -----------------------------------------------------------------------------

void PFB_SHOP::OnEnable() {
    // The handler captures this row, so the subscription is held in a member and dropped in
    // OnDisable.
    sub_ = Comen_Event_Setup::_Shop_PFB.Subscribe([this](int index) { IM_SELECTED(index); });
}

void PFB_SHOP::OnDisable() { sub_.Reset(); }

void PFB_SHOP::SET_DATA(const Json& data, int index) {
    myIndex = index;
    Bonus_F = 0;
    PackName = jv::StrOr(data, "pack_name");
    lobby::SetText(Txt_Chips, jv::StrOr(data, "amount"));
    const std::string extra = jv::StrOr(data, "extra_per", "0");
    // The percentage is compared as text, and a missing one counts as "0". With "10" the badge
    // reads "+10%" and Bonus_F becomes 10; text that is not a number gives 0.
    if (extra != "0") {
        if (PlusPoint_OBJ) PlusPoint_OBJ->Show();
        lobby::SetText(TxtBonus, "+" + extra + "%");
        Bonus_F = jv::ParseDouble(extra).value_or(0);
    } else {
        lobby::SetText(TxtBonus, "0");
    }
    const bool first = index == 0;
    if (Selected_Glow) Selected_Glow->SetActive(first);
    // The first pack is chosen without a tap, so the shop has a plan as soon as the list is
    // filled. This comes last because Total_Amount_Calc reads the amount and the bonus back from
    // the labels set above.
    if (first && Shop::Inst) {
        Shop::Inst->selected_Plan = PackName;
        Total_Amount_Calc();
    }
}

void PFB_SHOP::ON_Box_Click() {
    if (SoundManager::Inst) SoundManager::Inst->PlaySFX(0);
    Comen_Event_Setup::Selected_Shop_PFB(myIndex);
}

void PFB_SHOP::IM_SELECTED(int index) {
    const bool me = index == myIndex;
    if (Selected_Glow) Selected_Glow->SetActive(me);
    if (me && Shop::Inst) {
        Shop::Inst->selected_Plan = PackName;
        Total_Amount_Calc();
    }
}

void PFB_SHOP::Total_Amount_Calc() {
    Shop* shop = Shop::Inst;
    if (!shop) return;
    const std::string amount = lobby::TextOf(Txt_Chips);
    lobby::SetText(shop->TxtPrinchipal, amount);
    lobby::SetText(shop->TxtPayAmount, "Rs." + amount);
    shop->Final_PayAmount = amount;
    // The row's bonus label doubles as the flag for an extra: only the exact text "0" means none.
    // For amount "500" and extra "10" the bonus is 500 * 10 / 100 = 50 and the total 550.
    if (lobby::TextOf(TxtBonus) != "0") {
        // Money in doubles from the texts: a whole rupee amount and a percent
        // give the bonus to the paisa, and the sum is shown as it is rather
        // than rounded to a whole number.
        const double principal = jv::ParseDouble(amount).value_or(0);
        const double bonus = principal * Bonus_F / 100.0;
        lobby::SetText(shop->TxtBonus, DashboardManager::PlainNumber(bonus));
        const std::string total = DashboardManager::PlainNumber(principal + bonus);
        lobby::SetText(shop->TxtNewAmount, total);
        lobby::SetText(shop->Txt_Withdraw_Amount, total);
    } else {
        Bonus_F = 0;
        lobby::SetText(shop->TxtBonus, "0");
        lobby::SetText(shop->TxtNewAmount, amount);
        lobby::SetText(shop->Txt_Withdraw_Amount, amount);
    }
}

// ---- support row --------------------------------------------------------------------------

void PFB_SUPPORT::Fill(const std::string& title, const std::string& link, const std::string& address) {
    lobby::SetText(Txt_Title, title);
    lobby::SetText(Txt_Link, link);
    // The address is kept for the tap and is not displayed; the link label shows the separate text
    // passed as link.
    MyLink = address;
    if (My_BG) My_BG->Img().sprite = BG_TELEGRAM;
}

void PFB_SUPPORT::OpenLink() {
    if (SoundManager::Inst) SoundManager::Inst->PlaySFX(0);
    if (MyLink.empty()) {
        tv::log::Line("support row without a link");
        return;
    }
    tv::Dev().OpenUrl(MyLink);
}

// ---- payment-method tab -------------------------------------------------------------------

void Shop_Upi_Selection::Start() {
    // The tab's parts are found by position, so the layout must add the label first and the glow
    // second.
    if (node->children.size() > 0) Txt_Upi_Header = node->children[0].get();
    if (node->children.size() > 1) Selected_Glow = node->children[1].get();
    MyBetSelected = node->name;
    // The tab with this name starts out highlighted; OPEN_DEPOSIT puts the selection frame on the
    // same one.
    if (Selected_Glow) Selected_Glow->SetActive(MyBetSelected == "BTN_UPI-11");
    // After the scene's own binding (UPI_HEADER_CLICK).
    std::function<void()> bound = node->Btn().onClick;
    // The earlier handler is copied and called first, then the highlight is broadcast. A click
    // handler bound after Start would replace this wrapper and the glow would no longer follow the
    // taps.
    node->Btn().onClick = [this, bound] {
        if (bound) bound();
        ON_Box_Click();
    };
}

void Shop_Upi_Selection::OnEnable() {
    sub_ = Comen_Event_Setup::_Shop_UPI.Subscribe([this](const std::string& name) { IM_SELECTED(name); });
}

void Shop_Upi_Selection::OnDisable() { sub_.Reset(); }

void Shop_Upi_Selection::ON_Box_Click() { Comen_Event_Setup::Selected_Shop_UPI(node->name); }

void Shop_Upi_Selection::IM_SELECTED(const std::string& name) {
    if (Selected_Glow) Selected_Glow->SetActive(name == MyBetSelected);
}
