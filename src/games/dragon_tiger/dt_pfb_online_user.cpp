/*
 * Fills one row of the online users list from a user's JSON; a missing name shows as empty text
 * and a missing wallet as zero.
 */
#include "games/dragon_tiger/dt_pfb_online_user.h"

#include "games/dragon_tiger/dt_player.h"
#include "platform/json/value.h"

void DT_PFB_OnlineUser::SET_DATA(int index, const Json& user) {
    constexpr const char* kWhere = "DRAGON_TIGER_JOINED_USER_LISTS";
    if (Txt_Index) Txt_Index->Txt().text = std::to_string(index);
    if (Txt_Name) Txt_Name->Txt().text = jv::Str(user, "user_name", kWhere).value_or("");
    if (TXt_Chips) TXt_Chips->Txt().text = jv::FormatN2(jv::Money(user, "wallet", kWhere).value_or(0));
    dt_seat::LoadPicture(UserPIC, jv::StrOr(user, "profile_url"), "common/avatar_default.svg");
    // "null" arrives as text for users without a level.
    const std::string vip = jv::StrOr(user, "vip_level", "null");
    // A level that is missing, "null" or not a number becomes 0, so "3" asks for ring 3 and "null"
    // for ring 0.
    if (Vip_Ring) Vip_Ring->Img().sprite = dt_seat::VipRing(vip == "null" ? 0 : jv::ParseInt(vip).value_or(0));
}
