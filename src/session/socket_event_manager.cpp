/*
 * Turns call arguments and the client state in GS and Config into request envelopes. A builder
 * fills a data object member by member and passes it to Envelope, while small helpers cover the
 * repeated shapes: one text, one page, the user's id, or no data. The builders are const and keep
 * nothing between calls, so a request reflects the client state at the moment of the call. Missing
 * client state is logged and replaced by empty values, whereas DRAGON_TIGER_PLACE_BET gives up on
 * an amount it cannot parse.
 */
#include "session/socket_event_manager.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "platform/json/value.h"
#include "platform/log.h"
#include "session/state.h"

// Set by the constructor and cleared by the destructor, so it is null until an instance exists.
SocketEventManager* SocketEventManager::Inst = nullptr;

SocketEventManager::SocketEventManager() { Inst = this; }

// A newer instance may already have taken over Inst; the older one must then leave the pointer
// alone when it goes.
SocketEventManager::~SocketEventManager() {
    if (Inst == this) Inst = nullptr;
}

namespace {

// data is taken by value and moved into the envelope, so a caller that moves its object in avoids
// copying the tree. Envelope("SUPPORTS", NoData()) gives {"en": "SUPPORTS", "data": null}.
Json Envelope(const char* en, Json data) {
    Json j = Json::object();
    j["en"] = en;
    j["data"] = std::move(data);
    return j;
}

// Field-less lobby and session requests: the server expects null here.
Json NoData() { return Json(nullptr); }
// Field-less game-scene requests: the server expects the empty text.
Json NoGameData() { return Json(""); }

// The server tells "no entries" by null, never by {}.
Json ObjectOrNull(Json obj) { return obj.empty() ? Json(nullptr) : std::move(obj); }

// A widened float prints its binary noise (0.1f -> 0.10000000149011612);
// going through the float's shortest text gives the double that prints as
// the player saw it.
Json FloatNumber(float v) {
    // The float is not widened directly: strtod reads the short text as a double of its own, and
    // that double is what the JSON holds.
    std::string text = jv::ShortestFloat(v);
    return Json(std::strtod(text.c_str(), nullptr));
}

// Writes the device members shared by the guest, mobile number and AppLunchDetails requests. Those
// builders call it first, so their own fields follow the block. A missing GS or Config does not
// stop the request: each member falls back by itself, so without GS the texts are empty while
// app_version still comes from Config.
void AddDeviceBlock(Json& d) {
    const GS* gs = GS::Inst;
    const Config* cfg = Config::Inst;
    if (!gs || !cfg) tv::log::Line("request device block: client state not created yet");
    d["device_type"] = gs ? gs->DEVICE_Type : std::string();
    d["device_id"] = gs ? gs->DEVICE_Id : std::string();
    d["android_version"] = gs ? gs->OS_Info : std::string();
    // Sent as a JSON number, not as text; without Config it is 0.
    d["app_version"] = FloatNumber(cfg ? cfg->Version : 0.0f);
}

// The pointer leads into the live GS object, so use it within the current builder and do not store
// it. Null means that GS does not exist yet, which the callers turn into empty text.
const UserData* User() {
    if (!GS::Inst) {
        tv::log::Line("request user fields: client state not created yet");
        return nullptr;
    }
    return &GS::Inst->_userData;
}

// The id is read from GS at the time of the call. Without GS the request is still built, with an
// empty _id.
Json IdOnly(const char* en) {
    const UserData* u = User();
    Json d = Json::object();
    d["_id"] = u ? u->Id : std::string();
    return Envelope(en, std::move(d));
}

// Body with a single text member, where key is the name on the wire. The value stays text even if
// it looks like a number: OneText("MAIL_INFO", "mail_id", "7") gives data {"mail_id": "7"}.
Json OneText(const char* en, const char* key, const std::string& value) {
    Json d = Json::object();
    d[key] = value;
    return Envelope(en, std::move(d));
}

// The page goes out as an integer exactly as the caller counts it: page 3 gives data {"page": 3}.
Json OnePage(const char* en, int32_t page) {
    Json d = Json::object();
    d["page"] = page;
    return Envelope(en, std::move(d));
}

}  // namespace

// ---- Session ---------------------------------------------------------------

Json SocketEventManager::PLAY_AS_GUEST() const {
    Json d = Json::object();
    // The device block is the whole body of a guest login.
    AddDeviceBlock(d);
    return Envelope("PLAY_AS_GUEST", std::move(d));
}

// Follows the device block with the number, referral code and token as given. All three parameters
// are texts, so the compiler does not notice swapped arguments.
Json SocketEventManager::PLAY_AS_MOBILE_NUMBER(const std::string& TxtMobileNo, const std::string& refcode,
                                               const std::string& TokenID) const {
    Json d = Json::object();
    AddDeviceBlock(d);
    d["mobile_number"] = TxtMobileNo;
    // The spelling of this key is part of the protocol. SUCCESS_DEPOSIT uses the same one but
    // MANUAL_PAYMENT a different one, so do not unify them here.
    d["refferal_code"] = refcode;
    d["token_id"] = TokenID;
    return Envelope("PLAY_AS_MOBILE_NUMBER", std::move(d));
}

// Has the type and mobile_number members of SEND_OTP plus the token, and no device block.
Json SocketEventManager::VERIFY_OTP(const std::string& type, const std::string& TxtMobileNo,
                                    const std::string& TokenID) const {
    Json d = Json::object();
    d["type"] = type;
    d["mobile_number"] = TxtMobileNo;
    d["token_id"] = TokenID;
    return Envelope("VERIFY_OTP", std::move(d));
}

Json SocketEventManager::SEND_OTP(const std::string& GetOtp_Type, const std::string& TxtMobileNo) const {
    Json d = Json::object();
    d["type"] = GetOtp_Type;
    d["mobile_number"] = TxtMobileNo;
    return Envelope("SEND_OTP", std::move(d));
}

// Adds the stored mobile number to the device block. Without GS both AddDeviceBlock and User write
// a log line, so one request then leaves two.
Json SocketEventManager::AppLunchDetails() const {
    Json d = Json::object();
    AddDeviceBlock(d);
    const UserData* u = User();
    d["mobile_number"] = u ? u->Mobile : std::string();
    return Envelope("AppLunchDetails", std::move(d));
}

// ---- Lobby -----------------------------------------------------------------

Json SocketEventManager::PROFILE_INFO() const { return IdOnly("PROFILE_INFO"); }
Json SocketEventManager::AVATARS() const { return IdOnly("AVATARS"); }

Json SocketEventManager::UPDATE_PROFILE(const std::string& type, const std::string& actiondata) const {
    Json d = Json::object();
    d["type"] = type;
    // type also picks the key for the value: "user_name" puts actiondata under user_name, and any
    // other type puts it under profile_url. A further kind of change with its own key needs its
    // own case here.
    d[type == "user_name" ? "user_name" : "profile_url"] = actiondata;
    return Envelope("UPDATE_PROFILE", std::move(d));
}

Json SocketEventManager::DEPOSIT_LISTS(const std::string& Title) const {
    return OneText("DEPOSIT_LISTS", "title", Title);
}

Json SocketEventManager::SUCCESS_DEPOSIT(const std::string& id, const std::string& plan,
                                         const std::string& refcode) const {
    Json d = Json::object();
    d["deposit_id"] = id;
    d["plan_id"] = plan;
    d["refferal_code"] = refcode;
    return Envelope("SUCCESS_DEPOSIT", std::move(d));
}

// A new field-less request has to choose its helper by section: NoData for session and lobby
// requests, NoGameData for requests of the game scenes.
Json SocketEventManager::SUPPORTS() const { return Envelope("SUPPORTS", NoData()); }
Json SocketEventManager::MANUAL_PAYMENT_INFO() const { return Envelope("MANUAL_PAYMENT_INFO", NoData()); }

// The parameter order is not the wire order: amount is passed second but written last. With five
// texts in a row a mix-up compiles without complaint.
Json SocketEventManager::MANUAL_PAYMENT(const std::string& url, const std::string& amount,
                                        const std::string& selected_ID, const std::string& selected_Plan,
                                        const std::string& refcode) const {
    Json d = Json::object();
    d["ss_url"] = url;
    d["deposit_id"] = selected_ID;
    d["plan_id"] = selected_Plan;
    d["referal_code"] = refcode;  // single r: this is the key the server reads here
    d["amount"] = amount;
    return Envelope("MANUAL_PAYMENT", std::move(d));
}

Json SocketEventManager::RECORDS(const std::string& filter, int32_t page) const {
    Json d = Json::object();
    d["filter"] = filter;
    d["page"] = page;
    return Envelope("RECORDS", std::move(d));
}

Json SocketEventManager::REFER_INFO() const { return Envelope("REFER_INFO", NoData()); }
Json SocketEventManager::SAFE_INFO() const { return Envelope("SAFE_INFO", NoData()); }

// The amount stays text, so "500" goes out as a JSON string. Roulette and Crash amounts, by
// contrast, are integers.
Json SocketEventManager::SAFE_TAKE_IN(const std::string& TakeInAmount) const {
    return OneText("SAFE_TAKE_IN", "take_in_amount", TakeInAmount);
}
Json SocketEventManager::SAFE_TAKE_OUT(const std::string& TakeOutAmount) const {
    return OneText("SAFE_TAKE_OUT", "take_out_amount", TakeOutAmount);
}

Json SocketEventManager::VIP_INFO() const { return Envelope("VIP_INFO", NoData()); }
Json SocketEventManager::REFER_BONUS_CLAIM() const { return Envelope("REFER_BONUS_CLAIM", NoData()); }
Json SocketEventManager::DAILY_BONUS_INFO() const { return Envelope("DAILY_BONUS_INFO", NoData()); }
Json SocketEventManager::DAILY_BONUS_COLLECT() const { return Envelope("DAILY_BONUS_COLLECT", NoData()); }
Json SocketEventManager::WEEKLY_BONUS_COLLECT() const { return Envelope("WEEKLY_BONUS_COLLECT", NoData()); }
Json SocketEventManager::MONTHLY_BONUS_COLLECT() const { return Envelope("MONTHLY_BONUS_COLLECT", NoData()); }
Json SocketEventManager::LEVEL_BONUS_COLLECT() const { return Envelope("LEVEL_BONUS_COLLECT", NoData()); }
Json SocketEventManager::RANK_LISTS() const { return Envelope("RANK_LISTS", NoData()); }

// The parameter is called title, but its value goes out under "type".
Json SocketEventManager::MAIL_LISTS(const std::string& title) const { return OneText("MAIL_LISTS", "type", title); }
// This request, MAIL_BONUS_CLAIM and MAIL_REMOVE have the same body, so only the event name tells
// the server what to do with the mail.
Json SocketEventManager::MAIL_INFO(const std::string& _id) const { return OneText("MAIL_INFO", "mail_id", _id); }
Json SocketEventManager::MAIL_BONUS_CLAIM(const std::string& _id) const {
    return OneText("MAIL_BONUS_CLAIM", "mail_id", _id);
}
Json SocketEventManager::MAIL_REMOVE(const std::string& _id) const { return OneText("MAIL_REMOVE", "mail_id", _id); }

Json SocketEventManager::WITHDRAW_INFO(const std::string& type) const { return OneText("WITHDRAW_INFO", "type", type); }

// type goes out as via_withdraw here, although WITHDRAW_INFO sends its own type under "type".
Json SocketEventManager::WITHDRAW_PLACE(const std::string& type, const std::string& amount) const {
    Json d = Json::object();
    d["via_withdraw"] = type;
    d["amount"] = amount;
    return Envelope("WITHDRAW_PLACE", std::move(d));
}

// The five texts are passed in the order in which they are written, which is the thing to compare
// at a call site.
Json SocketEventManager::BANK_ADD(const std::string& accno, const std::string& uname, const std::string& ifsc,
                                  const std::string& BankName, const std::string& email) const {
    Json d = Json::object();
    d["account_no"] = accno;
    d["bank_user_name"] = uname;
    d["ifsc_code"] = ifsc;
    d["bank_name"] = BankName;
    d["email"] = email;
    return Envelope("BANK_ADD", std::move(d));
}

Json SocketEventManager::UPI_ADD(const std::string& username, const std::string& upiID,
                                 const std::string& mobile) const {
    Json d = Json::object();
    d["name"] = username;
    d["upi_id"] = upiID;
    d["mobile"] = mobile;
    return Envelope("UPI_ADD", std::move(d));
}

Json SocketEventManager::SPINNER_INFO(const std::string& SpinnerType) const {
    return OneText("SPINNER_INFO", "type", SpinnerType);
}
Json SocketEventManager::SPINNER_START(const std::string& SpinnerType) const {
    return OneText("SPINNER_START", "type", SpinnerType);
}
Json SocketEventManager::SPINNER_RECORDS() const { return Envelope("SPINNER_RECORDS", NoData()); }
Json SocketEventManager::SPINNER_BIG_WINS() const { return Envelope("SPINNER_BIG_WINS", NoData()); }
Json SocketEventManager::SPINNER_RECORD_CLOSE() const { return Envelope("SPINNER_RECORD_CLOSE", NoData()); }
Json SocketEventManager::REFER_RULE_INFO() const { return Envelope("REFER_RULE_INFO", NoData()); }

Json SocketEventManager::REFER_REFERREL_LISTS(int32_t page) const { return OnePage("REFER_REFERREL_LISTS", page); }

// Same body as RECORDS, filter and integer page, under another event name.
Json SocketEventManager::GET_BONUS_ERN_LIST(const std::string& filter, int32_t page) const {
    Json d = Json::object();
    d["filter"] = filter;
    d["page"] = page;
    return Envelope("GET_BONUS_ERN_LIST", std::move(d));
}

Json SocketEventManager::GET_BONUS_RECORD(int32_t page) const { return OnePage("GET_BONUS_RECORD", page); }

Json SocketEventManager::NOTICE_LISTS(const std::string& title, const std::string& headerType) const {
    Json d = Json::object();
    d["title"] = title;
    d["header"] = headerType;
    return Envelope("NOTICE_LISTS", std::move(d));
}

// ---- Dragon Tiger ----------------------------------------------------------

Json SocketEventManager::DRAGON_TIGER_GAME_INFO() const { return Envelope("DRAGON_TIGER_GAME_INFO", NoGameData()); }

// Builds card_details from the sides that carry a bet. With dragon "100", tie "0" and tiger "50"
// it becomes {"dragon": 100, "tiger": 50}; with all three "0" it is null. The table of sides holds
// pointers to the arguments, which outlive the loop.
Json SocketEventManager::DRAGON_TIGER_PLACE_BET(const std::string& dragon, const std::string& tie,
                                                const std::string& tiger) const {
    // Wire order is dragon, tiger, tie although callers pass dragon, tie, tiger.
    const std::pair<const char*, const std::string*> sides[] = {{"dragon", &dragon}, {"tiger", &tiger}, {"tie", &tie}};
    Json cards = Json::object();
    for (const auto& [key, text] : sides) {
        // Compares the exact text "0". Any other text, including an empty one, goes on to
        // ParseInt.
        if (*text == "0") continue;
        std::optional<int32_t> amount = jv::ParseInt(*text);
        if (!amount) {
            tv::log::Line("DRAGON_TIGER_PLACE_BET not built: " + std::string(key) + " amount \"" + *text +
                          "\" is not a whole number");
            // Sides already collected in cards are dropped as well. The caller has to check for
            // null before handing the result on.
            return Json(nullptr);
        }
        cards[key] = *amount;
    }
    Json d = Json::object();
    d["card_details"] = ObjectOrNull(std::move(cards));
    return Envelope("DRAGON_TIGER_PLACE_BET", std::move(d));
}

Json SocketEventManager::DRAGON_TIGER_JOINED_USER_LISTS() const {
    return Envelope("DRAGON_TIGER_JOINED_USER_LISTS", NoGameData());
}
Json SocketEventManager::DRAGON_TIGER_RESULT_HISTORY() const {
    return Envelope("DRAGON_TIGER_RESULT_HISTORY", NoGameData());
}
// Only asks to leave. The receiver's default row for this event loads the lobby when the answer
// arrives.
Json SocketEventManager::DRAGON_TIGER_CLOSE_GAME() const { return Envelope("DRAGON_TIGER_CLOSE_GAME", NoGameData()); }

// ---- Roulette --------------------------------------------------------------

Json SocketEventManager::ROULETTE_GAME_INFO() const { return Envelope("ROULETTE_GAME_INFO", NoGameData()); }

// Carries one bet per request, with betID itself as the key: betID "17" and amount 50 give
// card_details {"17": 50}. A zero amount is sent too, unlike in DRAGON_TIGER_PLACE_BET.
Json SocketEventManager::ROULETTE_PLACE_BET(const std::string& betID, int32_t Selected_Bet_Amount) const {
    Json cards = Json::object();
    cards[betID] = Selected_Bet_Amount;
    Json d = Json::object();
    d["card_details"] = std::move(cards);
    return Envelope("ROULETTE_PLACE_BET", std::move(d));
}

Json SocketEventManager::ROULETTE_JOINED_USER_LISTS() const {
    return Envelope("ROULETTE_JOINED_USER_LISTS", NoGameData());
}
Json SocketEventManager::ROULETTE_CLOSE_GAME() const { return Envelope("ROULETTE_CLOSE_GAME", NoGameData()); }

// ---- Crash -----------------------------------------------------------------

Json SocketEventManager::CRASH_GAME_INFO() const { return Envelope("CRASH_GAME_INFO", NoGameData()); }

Json SocketEventManager::CRASH_CASH_IN(int32_t amount, float flee_condition, int32_t profit_on_stop,
                                       int32_t loss_on_stop, const std::string& mode) const {
    Json d = Json::object();
    d["amount"] = amount;
    // The only float of this request, so it goes through FloatNumber: 1.1f is sent as 1.1 rather
    // than 1.100000023841858. The integers need no such step.
    d["flee_condition"] = FloatNumber(flee_condition);
    d["profit_on_stop"] = profit_on_stop;
    d["loss_on_stop"] = loss_on_stop;
    d["mode"] = mode;
    return Envelope("CRASH_CASH_IN", std::move(d));
}

// time is a float like flee_condition and takes the same way through FloatNumber.
Json SocketEventManager::CRASH_CASH_OUT(float time) const {
    Json d = Json::object();
    d["time"] = FloatNumber(time);
    return Envelope("CRASH_CASH_OUT", std::move(d));
}

Json SocketEventManager::CRASH_RESULT_HISTORY() const { return Envelope("CRASH_RESULT_HISTORY", NoGameData()); }
Json SocketEventManager::CRASH_CLOSE_GAME() const { return Envelope("CRASH_CLOSE_GAME", NoGameData()); }

// ---- Slots -----------------------------------------------------------------

Json SocketEventManager::SLOT_GAME_INFO() const { return Envelope("SLOT_GAME_INFO", NoGameData()); }

// auto_play is passed first but written last, as a JSON boolean beside two texts: true, "10" and
// "20" give {"bet": "10", "lines": "20", "auto_play": true}.
Json SocketEventManager::SLOT_START_SPIN(bool auto_play, const std::string& bet, const std::string& lines) const {
    Json d = Json::object();
    d["bet"] = bet;
    d["lines"] = lines;
    d["auto_play"] = auto_play;
    return Envelope("SLOT_START_SPIN", std::move(d));
}

// The receiver's default table acts on the answer to this request, while the answer to
// SLOT_START_SPIN has an empty action there.
Json SocketEventManager::SLOT_STOP_SPIN() const { return Envelope("SLOT_STOP_SPIN", NoGameData()); }
Json SocketEventManager::SLOT_NEW_LUCKY_USERS() const { return Envelope("SLOT_NEW_LUCKY_USERS", NoGameData()); }
Json SocketEventManager::SLOT_LUCKY_USERS_HISTORY() const { return Envelope("SLOT_LUCKY_USERS_HISTORY", NoGameData()); }
Json SocketEventManager::SLOT_CLOSE_GAME() const { return Envelope("SLOT_CLOSE_GAME", NoGameData()); }
