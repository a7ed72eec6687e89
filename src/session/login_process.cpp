/*
 * Logs the player back in when the socket opens and turns the server's login answer into session
 * state. Each open resends the login kind saved in the preferences, or loads the login scene when
 * there is none to resend. AppLunchDetails then fills the shared user record, saves the login kind
 * and mobile number for the next open, tells subscribers what changed and loads the lobby. The
 * operator link settings also live here, because the download link is copied into the session at
 * login.
 */
#include "session/modules.h"
#include "session/login_process.h"

#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "session/operator_links.h"
#include "session/overlays.h"
#include "session/socket_event_manager.h"
#include "session/socket_handler.h"
#include "session/state.h"

LoginProcess* LoginProcess::Inst = nullptr;
tv::Event<const LoginOutcome&> LoginProcess::OnLoginApplied;

OperatorLinks& OperatorLinks::Current() {
    static OperatorLinks links;
    return links;
}

std::string OperatorLinks::Host() const {
    std::string host = webHost;
    if (host.empty() && Config::Inst) host = Config::Inst->BaseURL;
    // Page() appends names directly, so "host" has to become "host/" to give "host/download". With
    // neither address set the result stays empty.
    if (!host.empty() && host.back() != '/') host += '/';
    return host;
}

LoginProcess::~LoginProcess() {
    // A newer instance may already have taken Inst, and destroying the old one must not clear it.
    if (Inst == this) Inst = nullptr;
}

void LoginProcess::Awake() {
    Inst = this;
    open_ = SocketHandler::OnSocketOpenCustomCall.Subscribe([this] { OnGetCallFromSocketOpen(); });
}

void LoginProcess::OnGetCallFromSocketOpen() {
    tv::log::Line("AGAIN_CALL >>>>>>>>>>>>>>>>>>>>>>>");
    tv::Prefs& prefs = tv::PrefStore();
    if (prefs.HasKey(prefkey::LastLoginUser)) {
        const std::string last = prefs.GetString(prefkey::LastLoginUser);
        if (last != "null" && SocketEventManager::Inst && SocketHandler::Inst) {
            if (last == "guest") {
                if (PreeLoader::Inst) PreeLoader::Inst->Show();
                SocketHandler::Inst->SendData(SocketEventManager::Inst->PLAY_AS_GUEST());
                return;
            }
            if (last == "mobile_number") {
                if (PreeLoader::Inst) PreeLoader::Inst->Show();
                SocketHandler::Inst->SendData(
                    SocketEventManager::Inst->PLAY_AS_MOBILE_NUMBER(prefs.GetString(prefkey::Mobile), "", ""));
                return;
            }
        }
    }
    // Reached with no saved login, the text "null", a kind other than the two above, or when
    // either socket object is absent.
    tv::Scenes().Load(modules::kLogin);
}

void LoginProcess::AppLunchDetails(const Json& data) {
    static constexpr const char* kWhere = "AppLunchDetails";
    if (!data.is_object()) {
        tv::log::Line("AppLunchDetails without user data: login ignored");
        return;
    }
    if (!GS::Inst) return;
    GS& gs = *GS::Inst;
    UserData& u = gs._userData;
    // A field that is missing or unreadable keeps what the record had.
    if (auto v = jv::Str(data, "_id", kWhere)) u.Id = *v;
    if (auto v = jv::Str(data, "user_name", kWhere)) u.Name = *v;
    if (auto v = jv::Str(data, "profile_url", kWhere)) u.PicUrl = *v;
    if (auto v = jv::Money(data, "chips", kWhere)) u.Chips = *v;
    if (auto v = jv::Str(data, "id", kWhere)) u.UID = *v;
    if (auto v = jv::Str(data, "user_type", kWhere)) u.LoginType = *v;
    if (auto v = jv::Int(data, "vip_level", kWhere)) u.User_VIP_Level = *v;
    if (auto v = jv::Str(data, "mobile_number", kWhere)) u.Mobile = *v;
    // Without a clear "rejoin" the lobby must not jump into a game.
    gs.Rejoin = jv::Bool(data, "rejoin", kWhere).value_or(false);
    // Unlike the record fields, this falls back to empty, so an earlier login's game type cannot
    // survive into the comparison below.
    gs.GameType = jv::Str(data, "game_type", kWhere).value_or("");

    gs.Game_Download_URL = OperatorLinks::Current().Download();

    tv::Prefs& prefs = tv::PrefStore();
    prefs.SetString(prefkey::LastLoginUser, u.LoginType);
    prefs.SetString(prefkey::Mobile, u.Mobile);

    // An answer that comes while a game is open is a login again after the
    // connection came back: unless the server puts the player back at that
    // table, the lobby takes them out of it.
    LoginOutcome outcome;
    // Read before the lobby load below, while the active scene is still the one the player was in.
    const modules::Scene* here = modules::SceneNamed(tv::Scenes().ActiveName());
    // At a table of type "dragon_tiger", a rejoin naming "dragon_tiger" leaves leftGame empty;
    // another type, or no rejoin, puts the table's title there.
    if (here && here->IsGame() && !(gs.Rejoin && gs.GameType == here->gameType))
        outcome.leftGame = here->title.empty() ? here->name : here->title;
    OnLoginApplied.Invoke(outcome);

    tv::Scenes().Load(modules::kLobby);
}
