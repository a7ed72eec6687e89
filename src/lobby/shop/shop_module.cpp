/*
 * Builds the shop's screen record: its name, the function that lays it out, and the table that
 * hands each listed event to the Shop method taking its data.
 */
#include "lobby/shop/shop_module.h"

#include "lobby/shop/shop.h"

namespace lobby {

modules::Screen ShopModule() {
    modules::Screen s{"Shop", BuildShopScreen, {}};
    s.routes = {
        {"DEPOSIT_LISTS", modules::Call(&Shop::SET_DEPOSIT_DATA)},
        {"SUCCESS_DEPOSIT", modules::Call(&Shop::Add_Chips_Success)},
        {"SUPPORTS", modules::Call(&Shop::SET_SUPPORT_DATA)},
        {"MANUAL_PAYMENT_INFO", modules::Call(&Shop::SET_MANUAL_PAYMENT_DATA)},
        {"MANUAL_PAYMENT", modules::Call(&Shop::MANUAL_PAYMENT)},
    };
    return s;
}

}  // namespace lobby
