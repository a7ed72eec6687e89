/*
 * Asks a server over HTTP for the socket and file addresses the client will use, and separately
 * probes whether the network answers at all. Config::Start resets the server config and schedules
 * the coroutine Run, which repeats its request until an answer passes the checks. Only then are
 * the addresses stored in the Config, handed to the device layer and followed by the socket's
 * creation. CheckInternetConnection keeps a single instance, whose Start sends one request and
 * records the outcome.
 */
#include "session/discovery.h"

#include <cctype>
#include <string_view>

#include "platform/device/device.h"
#include "platform/http/http.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/services.h"
#include "session/socket_handler.h"
#include "session/state.h"

CheckInternetConnection* CheckInternetConnection::Inst = nullptr;
std::string CheckInternetConnection::probeUrl = "https://www.example.com/";

namespace discovery {

namespace {
bool HasScheme(const std::string& url, std::string_view scheme) {
    if (url.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    return true;
}
}  // namespace

// The two tests never both hold, as the fifth character is 's' in one and ':' in the other; a url
// with another scheme or none fails both.
bool IsTls(const std::string& url) { return HasScheme(url, "https://"); }
bool IsPlainHttp(const std::string& url) { return HasScheme(url, "http://"); }

std::string SocketAddress(const Json& answer, const std::string& baseUrl, std::string* why) {
    auto fail = [&](const char* text) {
        if (why) *why = text;
        return std::string();
    };
    const Json* socketUrl = jv::Member(answer, "SOCKET_URL");
    if (!socketUrl || !socketUrl->is_object()) return fail("SOCKET_URL missing");
    const Json* host = jv::Member(*socketUrl, "host");
    const Json* port = jv::Member(*socketUrl, "port");
    if (!host || jv::Text(*host).empty()) return fail("SOCKET_URL host missing");
    if (!port || jv::Text(*port).empty()) return fail("SOCKET_URL port missing");
    // The scheme follows the address the client was given: TLS stays TLS.
    std::string scheme = IsTls(baseUrl) ? "wss://" : "ws://";
    return scheme + jv::Text(*host) + ":" + jv::Text(*port) + "/socket.io/?EIO=4&transport=websocket";
}

tv::Task Run(Config* config) {
    for (;;) {
        // Tested again before every attempt, so changing the connection type ends the retries,
        // though not a request already under way.
        if (config->connectionTyp != "ChooseServer") co_return;
        std::string device = GS::Inst && GS::Inst->DEVICE_Type == "ios" ? "ios" : "android";
        // The path is appended directly, so BaseURL has to end with a slash.
        std::string url =
            config->BaseURL + "chooseServer?device_type=" + device + "&version=" + jv::ShortestFloat(config->Version);
        tv::log::Line("bas url_____" + url);
        ++config->discoveryAttempts;

        // These locals live in the coroutine's frame, which lets the callback fill them by
        // reference while Run is suspended.
        bool done = false;
        tv::HttpResponse res;
        tv::HttpRequest req;
        req.url = url;
        req.timeoutSeconds = 10;
        tv::HttpClient().Send(config, std::move(req), [&](const tv::HttpResponse& r) {
            res = r;
            done = true;
        });
        co_await tv::WaitUntil{[&] { return done; }};

        if (!res.ok()) {
            // Retry, but not back to back: a dead server should not be hammered.
            tv::log::Line("discovery failed: " + res.error);
            ++config->discoveryFailures;
            co_await tv::WaitReal(1);
            continue;
        }
        Json answer = tv::ParseJson(res.text());
        if (!answer.is_object()) {
            tv::log::Line("discovery answer is not a JSON object");
            ++config->discoveryFailures;
            co_await tv::WaitReal(1);
            continue;
        }
        tv::log::Line("config ___data_____" + answer.dump());
        std::string why;
        std::string socketUrl = SocketAddress(answer, config->BaseURL, &why);
        const Json* cfg = jv::Member(answer, "config");
        const Json* base = cfg ? jv::Member(*cfg, "BASE_URL") : nullptr;
        const Json* s3 = cfg ? jv::Member(*cfg, "S3_URL") : nullptr;
        if (socketUrl.empty() || !base || !s3) {
            // An empty why means the socket address was good, so the config part must be what is
            // lacking.
            tv::log::Line("discovery answer incomplete: " + (why.empty() ? std::string("config missing") : why));
            ++config->discoveryFailures;
            co_await tv::WaitReal(1);
            continue;
        }
        const std::string baseUrl = jv::Text(*base), s3Url = jv::Text(*s3);
        // Pictures, the catalogue and the archives' hashes come from these
        // addresses: a TLS start must not continue in clear.
        if (IsTls(config->BaseURL) && (IsPlainHttp(baseUrl) || IsPlainHttp(s3Url))) {
            tv::log::Line("discovery answer refused: it moves an https server to plain http (BASE_URL " + baseUrl +
                          ", S3_URL " + s3Url + ")");
            co_await tv::WaitReal(1);
            continue;
        }
        // Nothing is written before this point, so a rejected answer leaves BaseURL as it was and
        // the next attempt asks the same server. The addresses are set before Create so that they
        // are in place when it runs.
        config->BaseURL = baseUrl;
        config->S3URL = s3Url;
        config->SocketServerURL = socketUrl;
        tv::Dev().SetServerAddress(socketUrl);
        tv::log::Line("URL :" + socketUrl);
        if (SocketHandler::Inst) SocketHandler::Inst->Create();
        co_return;
    }
}

}  // namespace discovery

void Config::Start() {
    _serverConfig = ServerConfig{};
    tv::Sched().Start(this, discovery::Run(this), "discovery");
}

// A duplicate being destroyed must not clear the pointer to the surviving instance.
CheckInternetConnection::~CheckInternetConnection() {
    if (Inst == this) Inst = nullptr;
}

// The first instance wins; a later one destroys its own node and leaves Inst alone.
void CheckInternetConnection::Awake() {
    if (Inst && Inst != this) {
        node->Destroy();
        return;
    }
    Inst = this;
}

void CheckInternetConnection::Start() {
    // Keeps a rejected duplicate from sending a second probe.
    if (Inst != this) return;
    tv::HttpRequest req;
    req.url = probeUrl;
    // Only the status is read, so a request without a response body is enough: 503 counts as
    // available, 0 does not.
    req.method = tv::HttpRequest::Method::Head;
    req.timeoutSeconds = 10;
    tv::HttpClient().Send(this, std::move(req), [this](const tv::HttpResponse& r) {
        // Any HTTP answer, an error status included, came over the network;
        // only a transfer that got none means it is not there.
        internetAvailable = r.status > 0;
        tv::log::Line(internetAvailable ? "Success" : "Error");
        tv::log::Line(internetAvailable ? "Internet Available!" : "Internet Not Available");
    });
}
