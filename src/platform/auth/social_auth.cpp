/*
 * Signs a user in through the Graph API's device-code flow and sends the app's other Graph
 * requests. LogInWithReadPermissions posts for a code, then schedules a first Poll and an expiry;
 * Poll schedules itself again while the network answers "pending", and Finish ends the login and
 * reports its outcome. The running login sits in login_, and its generation number lets a late
 * callback see that its login has ended or been replaced. Init has to complete before a sign-in or
 * an activation report can go out, while Api depends on the token that a successful poll stores.
 */
#include "platform/auth/social_auth.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/http/http.h"
#include "platform/http/url.h"
#include "platform/json/json.h"
#include "platform/json/value.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/timer/scheduler.h"

namespace tv::social {

namespace {

// The Graph API's device-login answers while the code is not confirmed yet.
constexpr int kPendingSubcode = 1349174;
// Keeps the login alive like the pending answer, but each one adds 5 seconds to the poll interval.
constexpr int kSlowDownSubcode = 1349172;
constexpr int kExpiredSubcode = 1349152;

// A body that does not parse, such as an HTML error page, becomes a null value, so callers treat
// it as an answer without fields.
Json ParseBody(const std::string& body) {
    Json j = ParseJson(body);
    return j.is_discarded() ? Json() : j;
}

// The network's message of an error answer, else the transport's.
std::string ErrorOf(const HttpResponse& res, const Json& body) {
    if (const Json* err = jv::Member(body, "error")) {
        std::string msg = jv::StrOr(*err, "message");
        if (!msg.empty()) return msg;
    }
    // The last fallback, such as "HTTP 503", keeps the text from being empty. GraphResult::ok()
    // tests only for an empty error, so a failed request without a message would otherwise pass
    // for a success.
    if (!res.error.empty()) return res.error;
    return "HTTP " + std::to_string(res.status);
}

// Gives 0 when there is no error object or subcode; 0 matches none of the constants above, so Poll
// ends the login on it.
int SubcodeOf(const Json& body) {
    const Json* err = jv::Member(body, "error");
    return err ? jv::Int(*err, "error_subcode", "device login").value_or(0) : 0;
}

// The bar between the two parts is not allowed raw in a form body, so callers pass the result
// through UrlEncode.
std::string AppCredentials(const Settings& s) { return s.appId + "|" + s.clientToken; }

// The form must already be URL-encoded, as it is sent unchanged. The returned id is what a login
// keeps in inFlight so that CancelLogIn can stop the request.
HttpId PostForm(Owner owner, const std::string& url, const std::string& form,
                std::function<void(const HttpResponse&)> done) {
    HttpRequest req;
    req.method = HttpRequest::Method::Post;
    req.url = url;
    req.body = form;
    req.headers.push_back("Content-Type: application/x-www-form-urlencoded");
    req.timeoutSeconds = CurrentSettings().timeoutSeconds;
    return HttpClient().Send(owner, std::move(req), std::move(done));
}

void Get(Owner owner, const std::string& url, std::function<void(const GraphResult&)> done) {
    HttpRequest req;
    req.url = url;
    req.timeoutSeconds = CurrentSettings().timeoutSeconds;
    HttpClient().Send(owner, std::move(req), [done = std::move(done)](const HttpResponse& res) {
        GraphResult r;
        r.status = res.status;
        r.body = res.text();
        // The body is kept on failure too, so the caller can still read the network's full error
        // answer beside the short message.
        if (!res.ok()) r.error = ErrorOf(res, ParseBody(r.body));
        if (done) done(r);
    });
}

}  // namespace

// ---- settings --------------------------------------------------------------------

Settings Settings::FromEnvironment() {
    Settings s;
    auto env = [](const char* name, std::string& into) {
        // A variable that is set but empty counts as unset and leaves the default in place.
        const char* v = std::getenv(name);
        if (v && *v) into = v;
    };
    env("TAVORIN_SOCIAL_GRAPH_URL", s.graphUrl);
    env("TAVORIN_SOCIAL_APP_ID", s.appId);
    env("TAVORIN_SOCIAL_CLIENT_TOKEN", s.clientToken);
    env("TAVORIN_SOCIAL_DIALOG_URL", s.dialogUrl);
    return s;
}

std::string Settings::GraphUrl(const std::string& path) const {
    // With version "v19.0" the path "device/login" becomes BASE/v19.0/device/login; an empty
    // version drops its segment. The base may end in a slash without doubling it.
    std::string base = TrimSlash(graphUrl);
    if (!apiVersion.empty()) base += "/" + apiVersion;
    return base + "/" + path;
}

Settings& CurrentSettings() {
    // The environment is read once, on the first call; later changes to the variables have no
    // effect, but callers can change the settings through the reference.
    static Settings s = Settings::FromEnvironment();
    return s;
}

// ---- the SDK ---------------------------------------------------------------------

SDK& SDK::Instance() {
    static SDK sdk;
    return sdk;
}

void SDK::Reset() {
    initialized_ = false;
    token_.reset();
    login_.reset();
    // Advancing the counter rather than zeroing it keeps callbacks of a dropped login from
    // matching a login started after the reset.
    ++generation_;
}

void SDK::Init(Owner owner, std::function<void()> onInitComplete, std::function<void(bool)> onHideUnity) {
    (void)onHideUnity;  // the device flow shows no screen of the network's over the app
    Sched().Invoke(owner, "social.Init", 0, [this, done = std::move(onInitComplete)] {
        const Settings& s = CurrentSettings();
        // onInitComplete runs whether or not this check passes, so the caller has to ask
        // IsInitialized() for the outcome.
        initialized_ = !s.appId.empty() && IsHttpUrl(s.graphUrl);
        if (done) done();
    });
}

void SDK::ActivateApp() {
    if (!initialized_) return;
    const Settings& s = CurrentSettings();
    // The event list is a JSON array inside a form field, so its quotes and brackets have to be
    // escaped.
    const std::string form =
        "event=CUSTOM_APP_EVENTS&advertiser_tracking_enabled=0&application_tracking_enabled=0"
        "&custom_events=" +
        UrlEncode(R"([{"_eventName":"fb_mobile_activate_app"}])") + "&access_token=" + UrlEncode(AppCredentials(s));
    PostForm(owner(), s.GraphUrl(UrlEncode(s.appId) + "/activities"), form, [](const HttpResponse& res) {
        if (res.ok())
            log::Line("social: app activation reported");
        else
            log::Line("social: app activation not reported: " + ErrorOf(res, ParseBody(res.text())));
    });
}

void SDK::LogInWithReadPermissions(Owner owner, const std::vector<std::string>& permissions,
                                   std::function<void(const DeviceCode&)> codeShown,
                                   std::function<void(const LoginResult&)> done) {
    // Taking a new number first makes every callback of an earlier login fail its generation
    // check.
    const uint64_t generation = ++generation_;
    // The login is stored before the check below because Finish takes the done callback from it;
    // without it the caller would hear nothing. In that case done runs before this method returns.
    login_ = Login{owner, {}, 5, std::move(done), generation};
    if (!initialized_) {
        Finish({LoginStatus::Error, "the social sign-in is not initialised"});
        return;
    }
    // Joins the permissions with commas: "email" and "user_friends" give "email,user_friends", and
    // an empty list gives an empty scope.
    std::string scope;
    for (const std::string& p : permissions) scope += (scope.empty() ? "" : ",") + p;
    const Settings& s = CurrentSettings();
    login_->inFlight =
        PostForm(owner, s.GraphUrl("device/login"),
                 "access_token=" + UrlEncode(AppCredentials(s)) + "&scope=" + UrlEncode(scope),
                 [this, generation, codeShown = std::move(codeShown)](const HttpResponse& res) {
                     // The login may have been finished, cancelled or replaced while the request
                     // was under way; login_ would then be empty or belong to someone else.
                     if (!login_ || login_->generation != generation) return;
                     login_->inFlight = 0;
                     const Json body = ParseBody(res.text());
                     if (!res.ok()) return Finish({LoginStatus::Error, ErrorOf(res, body)});
                     auto code = jv::Str(body, "code", "device login");
                     auto user = jv::Str(body, "user_code", "device login");
                     auto uri = jv::Str(body, "verification_uri", "device login");
                     if (!code || !user || !uri || code->empty() || user->empty())
                         return Finish({LoginStatus::Error, "the device login answer has no code"});
                     DeviceCode shown;
                     shown.userCode = *user;
                     shown.verificationUri = *uri;
                     // Without these fields the code lasts 300 seconds and is polled every 5. The
                     // floor of 1 keeps an interval of 0 from polling without a pause.
                     shown.expiresIn = jv::Int(body, "expires_in", "device login").value_or(300);
                     shown.interval = std::max(1, jv::Int(body, "interval", "device login").value_or(5));
                     login_->code = *code;
                     login_->interval = shown.interval;
                     // Expiry runs beside the polling, and whichever ends the login first cancels
                     // the other through Finish.
                     Sched().Invoke(
                         login_->owner, "social.Expire", shown.expiresIn,
                         [this, generation] {
                             if (login_ && login_->generation == generation)
                                 Finish({LoginStatus::Error, "the code expired before it was confirmed"});
                         },
                         true);
                     Sched().Invoke(
                         login_->owner, "social.Poll", shown.interval, [this, generation] { Poll(generation); }, true);
                     // Called last, when both timers are set, so a callback that cancels the login
                     // at once also removes them.
                     if (codeShown) codeShown(shown);
                 });
}

// One link of the polling chain: the next poll is scheduled only after this one's answer, so
// requests of one login do not overlap.
void SDK::Poll(uint64_t generation) {
    if (!login_ || login_->generation != generation) return;
    const Settings& s = CurrentSettings();
    login_->inFlight = PostForm(
        login_->owner, s.GraphUrl("device/login_status"),
        "access_token=" + UrlEncode(AppCredentials(s)) + "&code=" + UrlEncode(login_->code),
        [this, generation](const HttpResponse& res) {
            if (!login_ || login_->generation != generation) return;
            login_->inFlight = 0;
            const Json body = ParseBody(res.text());
            if (res.ok()) {
                auto token = jv::Str(body, "access_token", "device login");
                if (!token || token->empty()) return Finish({LoginStatus::Error, "no access token in the answer"});
                // The token is stored before Finish so that the done callback already finds
                // IsLoggedIn() true. A missing lifetime is kept as 0.
                token_ = AccessToken{*token, jv::Money(body, "expires_in", "device login").value_or(0)};
                return Finish({LoginStatus::Success, {}});
            }
            const int sub = SubcodeOf(body);
            if (sub == kExpiredSubcode) return Finish({LoginStatus::Error, ErrorOf(res, body)});
            // Only pending and slow-down continue; anything else, a transport failure included,
            // ends the login with its message.
            if (sub != kPendingSubcode && sub != kSlowDownSubcode)
                return Finish({LoginStatus::Error, ErrorOf(res, body)});
            // Told to slow down: wait longer from now on.
            if (sub == kSlowDownSubcode) login_->interval += 5;
            // Uses the interval as it now stands: starting from 5, two slow-down answers make it
            // 15.
            Sched().Invoke(
                login_->owner, "social.Poll", login_->interval, [this, generation] { Poll(generation); }, true);
        });
}

void SDK::Finish(LoginResult result) {
    if (!login_) return;
    // The login is moved out and cleared before its callback runs, so the callback may start a new
    // sign-in without having it wiped here. A second Finish finds nothing and returns, so done is
    // called at most once.
    Login done = std::move(*login_);
    login_.reset();
    Sched().Cancel(done.owner, "social.Poll");
    Sched().Cancel(done.owner, "social.Expire");
    if (done.done) done.done(result);
}

void SDK::CancelLogIn() {
    // inFlight is 0 between polls, when there is only a timer to stop, and Finish does that.
    if (login_ && login_->inFlight) HttpClient().Cancel(login_->inFlight);
    Finish({LoginStatus::Cancelled, {}});
}

void SDK::Api(Owner owner, const std::string& query, std::function<void(const GraphResult&)> done) {
    if (!token_) {
        GraphResult r;
        r.error = "not signed in";
        // The refusal goes through the scheduler so that done does not run inside this call.
        Sched().Invoke(owner, "social.Api", 0, [r, done = std::move(done)] {
            if (done) done(r);
        });
        return;
    }
    // "me" gets "?access_token=...", while "me?fields=id" already has a query and gets
    // "&access_token=...".
    const char* join = query.find('?') == std::string::npos ? "?" : "&";
    Get(owner, CurrentSettings().GraphUrl(query) + join + "access_token=" + UrlEncode(token_->token), std::move(done));
}

// Checks the token passed in, not the stored one, so it works without a sign-in.
void SDK::AccessTokenInfo(Owner owner, const std::string& token, std::function<void(const GraphResult&)> done) {
    const Settings& s = CurrentSettings();
    Get(owner,
        s.GraphUrl("oauth/access_token_info") + "?client_id=" + UrlEncode(s.appId) +
            "&access_token=" + UrlEncode(token),
        std::move(done));
}

// Only builds the address and sends nothing. The link is also the redirect target, so the browser
// ends up on the shared page when the dialog is done.
std::string SDK::FeedDialogUrl(const std::string& link, const std::string& name) const {
    const Settings& s = CurrentSettings();
    return TrimSlash(s.dialogUrl) + "/dialog/feed?app_id=" + UrlEncode(s.appId) +
           "&display=page&link=" + UrlEncode(link) + "&name=" + UrlEncode(name) + "&redirect_uri=" + UrlEncode(link);
}

}  // namespace tv::social
