/*
 * Runs a Socket.IO client from creation to reconnection. Create makes the client, Init hooks its
 * events and starts the heartbeat and the watchers, and Connect opens the link, each step
 * scheduled a second after the one before. The event handlers mostly just set flags and
 * _socketState, which the polling code picks up later: Update announces an open, HeartbeatSequence
 * looks for the pong and ReconnectWatcher starts a new attempt after a close or error. Requests
 * and answers are logged through the redaction helpers, and answers then go to OnSocketResponse.
 */
#include "session/socket_handler.h"

#include "platform/device/device.h"
#include "platform/input/input_system.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/scene/scene_manager.h"
#include "platform/services.h"
#include "session/modules.h"
#include "session/overlays.h"
#include "session/state.h"

SocketHandler* SocketHandler::Inst = nullptr;
tv::Event<const jv::Doc&> SocketHandler::OnSocketResponse;
tv::Event<> SocketHandler::OnSocketOpenCustomCall;
std::function<std::unique_ptr<tv::net::SocketIoClient>()> SocketHandler::factory;

const char* SocketStateName(SocketState s) {
    switch (s) {
        case SocketState::None: return "None";
        case SocketState::Close: return "Close";
        case SocketState::Connecting: return "Connecting";
        case SocketState::Open: return "Open";
        case SocketState::Running: return "Running";
        case SocketState::Error: return "Error";
    }
    return "None";
}

// Asked of every key of every logged answer: by length first.
bool IsSecretKey(std::string_view k) {
    // A new key must go under the case of its exact length, or it never matches. The comparison is
    // case-sensitive, which is why "idToken" and "id_token" are both listed.
    switch (k.size()) {
        case 3: return k == "otp";
        case 4: return k == "code";
        case 7: return k == "idToken";
        case 8: return k == "token_id" || k == "id_token" || k == "password";
        case 9: return k == "device_id";  // the server takes it as proof of the device
        case 11: return k == "sessionInfo";
        case 12: return k == "refreshToken" || k == "session_info" || k == "resend_token" || k == "access_token";
        case 13: return k == "refresh_token";
        case 15: return k == "verification_id";
        default: return false;
    }
}

namespace {
// Asked of every key of every logged answer, by length first. Payout details
// are shown by their last four characters: enough to tell accounts apart in
// a log, not enough to pay into them.
jv::Mask LogMask(std::string_view k) {
    // A key that matches no row here still goes through IsSecretKey: "ifsc_code" and "device_id"
    // both have nine characters, but the first keeps its last four and the second falls out of the
    // switch and becomes stars.
    switch (k.size()) {
        case 6:
            if (k == "upi_id") return jv::Mask::LastFour;
            break;
        case 9:
            if (k == "ifsc_code") return jv::Mask::LastFour;
            break;
        case 10:
            if (k == "account_no") return jv::Mask::LastFour;
            break;
        default: break;
    }
    return IsSecretKey(k) ? jv::Mask::Stars : jv::Mask::Keep;
}
}  // namespace

void AppendRedacted(std::string& out, const jv::Ref& value) { value.AppendDump(out, LogMask); }

std::string RedactedDump(const Json& obj) {
    std::string out;
    AppendRedacted(out, jv::Doc::FromJson(obj));
    return out;
}

Json Redacted(const Json& obj) {
    // Masking happens while the text is written, so the tree is dumped and parsed back. If that
    // text does not parse, the result is an empty Json, not the unmasked input.
    Json out = tv::ParseJson(RedactedDump(obj));
    return out.is_discarded() ? Json() : out;
}

SocketHandler::~SocketHandler() {
    if (pauseHook_ >= 0) {
        // The hook captured this object, so it must not outlive it. The slot is emptied instead of
        // erased because other owners may hold indexes into the same list, and erasing would shift
        // them.
        auto& hooks = tv::InputSys().onPause;
        if (pauseHook_ < static_cast<int>(hooks.size())) hooks[pauseHook_] = nullptr;
    }
    if (Inst == this) Inst = nullptr;
}

void SocketHandler::Awake() {
    Inst = this;
    tv::InputSys().onPause.push_back([this](bool paused) { OnApplicationPause(paused); });
    // Must follow the push_back directly: the new hook is the last one, so with three hooks in the
    // list its index is 2.
    pauseHook_ = static_cast<int>(tv::InputSys().onPause.size()) - 1;
}

void SocketHandler::Create() {
    // Without a network nothing is made yet; Create schedules itself again every second until
    // there is one. A client that already exists is kept and only gets its address and setup
    // again.
    if (tv::Dev().NetworkReachable()) {
        _socketState = SocketState::None;
        if (!socket && factory) socket = factory();
        if (!socket) {
            tv::log::Line("no socket client available");
            return;
        }
        socket->url = Config::Inst ? Config::Inst->SocketServerURL : std::string();
        socket->SetUpWS();
        Invoke(
            "Init", 1.0, [this] { Init(); }, true);
    } else {
        Invoke(
            "Create", 1.0, [this] { Create(); }, true);
    }
}

void SocketHandler::Init() {
    if (!socket) return;
    // Handlers are added once per object, so a second Init does not make each event run twice.
    if (!initialised_) {
        initialised_ = true;
        socket->On("open", [this](const jv::Doc&) {
            tv::log::Line("<Color=red><b>_______SocketOpen________</b></Color>");
            _socketState = SocketState::Open;
            // Only a flag is set here; Update raises OnSocketOpenCustomCall on its next run.
            socketopen = true;
            linkUp_ = everOpened = true;
            attempting_ = false;
            connectAttempts = failedAttempts = 0;
            downSince_ = -1;
        });
        socket->On("error", [this](const jv::Doc&) {
            tv::log::Line("<Color=red><b>____________SocketError__________</b></Color>");
            _socketState = SocketState::Error;
            isSocketClosed = true;
            LinkEnded();
        });
        socket->On("close", [this](const jv::Doc&) {
            tv::log::Line("<Color=red><b>____________SocketClose__________</b></Color>");
            isSocketClosed = true;
            _socketState = SocketState::Close;
            LinkEnded();
        });
        socket->On("hb", [this](const jv::Doc&) {
            _socketState = SocketState::Running;
            isPongReceived = true;
        });
        socket->On("res", [this](const jv::Doc& payload) { OnRes(payload); });
    }
    tv::Sched().Start(this, HeartbeatSequence(), "heartbeat");
    Invoke(
        "Connect", 1.0, [this] { Connect(); }, true);
    InvokeRepeating(
        "ReconnectWatcher", 1.0, 2.0, [this] { ReconnectWatcher(); }, true);
    InvokeRepeating(
        "NetworkWatcher", 1.0, 2.0, [this] { NetworkWatcher(); }, true);
}

void SocketHandler::Connect() {
    // The Connecting state does not count as connected, so ReconnectSequence can set it just
    // before calling this.
    if (IsConnected() || !socket) return;
    tv::log::Line(std::string("<Color=yellow><b>_____Socket Connect_______</b></Color>") +
                  SocketStateName(_socketState));
    ++connectAttempts;
    attempting_ = true;
    socket->Connect();
}

void SocketHandler::LinkEnded() {
    // A failed attempt reports "error", then "close": it counts once.
    if (attempting_) {
        attempting_ = false;
        ++failedAttempts;
    }
    // Only the end of a link that was up stamps the time. Failed reconnects leave downSince_
    // alone, so DownSeconds keeps growing over the whole outage: down at 100 and still down at 112
    // gives 12, however many attempts failed between.
    if (linkUp_) {
        linkUp_ = false;
        downSince_ = tv::Sched().realNow();
    }
}

double SocketHandler::DownSeconds() const {
    if (linkUp_ || downSince_ < 0) return 0;
    return tv::Sched().realNow() - downSince_;
}

bool SocketHandler::IsConnected() const {
    return _socketState == SocketState::Open || _socketState == SocketState::Running;
}

void SocketHandler::CloseSocket() {
    // Goes by _socketState, so it does nothing while connecting or after a close. NetworkWatcher
    // and OnApplicationPause skip this check and close in any state.
    if (!IsConnected() || !socket) return;
    socket->sid.clear();
    socket->Close();
}

void SocketHandler::SendData(const Json& obj) {
    {
        // The inner block ends the log entry before the request is emitted. Only the log text is
        // redacted; the socket gets obj unchanged.
        tv::log::Entry line;
        line << "<color=yellow>SEND : </color> : " << RedactedDump(obj) << "Time => ";
        tv::log::AppendNowText(line.text());
    }
    if (socket) socket->Emit("req", obj);
}

void SocketHandler::INTERNET_OK() {
    if (PreeLoader::Inst) PreeLoader::Inst->Show();
    // The loader is taken down after five seconds whether or not an answer came.
    Invoke("LOST_AGAIN", 5.0, [this] { LOST_AGAIN(); });
}

void SocketHandler::LOST_AGAIN() {
    if (PreeLoader::Inst) PreeLoader::Inst->Stop_Loader();
}

namespace {
// "en" under the value-reading rule is "hb"; the common answer is told
// without decoding anything.
bool IsHeartbeat(const jv::Ref& en) {
    std::string_view raw = en.Raw();
    if (raw == "\"hb\"") return true;
    // The plain form is exactly four characters with its quotes. Only other spellings of 5 to 63
    // characters are decoded, so a long value costs nothing more than the length check.
    return raw.size() > 4 && raw.size() < 64 && en.Text() == "hb";
}
}  // namespace

void SocketHandler::OnRes(const jv::Doc& payload) {
    // Any answer marks the link as running, even one dropped below as malformed.
    _socketState = SocketState::Running;
    // The envelope is read where it arrived; only an envelope sent as the
    // text of an object (quotes and all) is parsed again.
    const jv::Doc* envelope = &payload;
    // Declared outside the if because envelope may point into it until the subscribers have
    // returned.
    std::optional<jv::Doc> reparsed;
    if (payload.Root().is_string()) {
        reparsed = jv::Doc::Parse(jv::TrimQuotes(payload.Root().String()));
        envelope = reparsed ? &*reparsed : nullptr;
    }
    if (!envelope || !envelope->Root().is_object()) {
        tv::log::Line("answer dropped: not a JSON object");
        return;
    }
    // Heartbeat answers are kept out of the log but still reach the subscribers.
    if (!IsHeartbeat(envelope->Root().Member("en"))) {
        tv::log::Entry line;
        line << "<Color=green><b>_____RECEIVE___</b></Color>";
        AppendRedacted(line.text(), envelope->Root());
        line << "<Color=red><b>____TIME_____</b></Color>";
        tv::log::AppendNowText(line.text());
    }
    if (OnSocketResponse.HasSubscribers()) OnSocketResponse.Invoke(*envelope);
}

void SocketHandler::Update(float) {
    if (socketopen) {
        // Cleared before the call, so an open reported while subscribers run is kept for the next
        // Update. Several opens before one Update are announced once.
        socketopen = false;
        OnSocketOpenCustomCall.Invoke();
    }
}

tv::Task SocketHandler::HeartbeatSequence() {
    co_await tv::WaitReal(5);
    for (;;) {
        if (IsConnected()) {
            // Must be reset before the ping goes out, otherwise an earlier pong would count for
            // this one.
            isPongReceived = false;
            if (socket) socket->Emit("hb", Json());
            co_await tv::WaitReal(3);
            if (isPongReceived) {
                pingMissCounter = 0;
            } else {
                pingMissCounter += 1;
                // The third miss closes the link: the counter goes 1, 2, 3 with three seconds of
                // waiting each, so a silent server is noticed after about nine seconds of pings.
                // One pong sets the count back to zero.
                if (pingMissCounter > 2) {
                    pingMissCounter = 0;
                    CloseSocket();
                }
            }
        } else {
            co_await tv::WaitReal(1);
        }
    }
}

void SocketHandler::ReconnectWatcher() {
    if (!isSocketClosed) return;
    // Cleared before the sequence starts, so a close reported by the new attempt sets it again and
    // the next tick, at most two seconds later, tries once more.
    isSocketClosed = false;
    tv::Sched().Start(this, ReconnectSequence(), "reconnect");
}

tv::Task SocketHandler::ReconnectSequence() {
    // Makes one attempt and ends. It waits while m_Mode is set, checking every second, or while
    // the network is away, checking every two, and gives up if the state has meanwhile left Close
    // and Error.
    while (_socketState == SocketState::Close || _socketState == SocketState::Error) {
        if (Config::Inst && Config::Inst->_serverConfig.m_Mode) {
            co_await tv::WaitReal(1);
        } else if (tv::Dev().NetworkReachable()) {
            _socketState = SocketState::Connecting;
            Connect();
            co_return;
        } else {
            co_await tv::WaitReal(2);
        }
    }
}

void SocketHandler::NetworkWatcher() {
    if (tv::Dev().NetworkReachable() || !socket) return;
    // Repeated on every two-second tick for as long as the network is unreachable.
    socket->sid.clear();
    socket->Close();
}

void SocketHandler::OnApplicationPause(bool paused) {
    if (paused) return;
    std::string scene = tv::Scenes().ActiveName();
    // Only a return to the app outside these three scenes drops the connection and shows the
    // loader.
    if (scene == modules::kLobby || scene == modules::kSplash || scene == modules::kLogin) return;
    if (PreeLoader::Inst) PreeLoader::Inst->Show();
    if (socket) {
        socket->sid.clear();
        socket->Close();
    }
    const modules::Scene* game = modules::SceneNamed(scene);
    // clearHub is optional, and a scene may have no entry at all, so both are tested.
    if (game && game->clearHub) game->clearHub();
}
