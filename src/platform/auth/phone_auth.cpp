/*
 * Signs a user in by phone number through JSON posts and keeps the user and tokens that result.
 * VerifyPhoneNumber sends the number and gets back a verification id; that id and the SMS code go
 * to SignInWithCredential, which stores the user and both tokens. GetIdToken then answers from the
 * stored token or trades the refresh token for a new one. An owner has at most one pending
 * verification, and a generation counter exposes refreshes that outlived their user.
 */
#include "platform/auth/phone_auth.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "platform/http/http.h"
#include "platform/http/url.h"
#include "platform/json/json.h"
#include "platform/json/value.h"
#include "platform/services.h"
#include "platform/timer/scheduler.h"

namespace tv::auth {

namespace {

// The service's host: its own on the real service, a path prefix on the emulator.
std::string ApiRoot(const Settings& s, const std::string& host) {
    std::string base = TrimSlash(s.baseUrl);
    // This base only marks the real service and is not contacted itself; any other base is kept,
    // with the service's host name appended as a path.
    if (base == Settings::kGoogleApis) return "https://" + host;
    return base + "/" + host;
}

Json ParseBody(const HttpResponse& res) {
    Json j = ParseJson(res.text());
    // A body that does not parse is handed on as null, so callers test for missing fields and not
    // for a parse failure.
    return j.is_discarded() ? Json() : j;
}

void PostJson(Owner owner, const std::string& url, const Json& body, std::function<void(const HttpResponse&)> done) {
    HttpRequest req;
    req.method = HttpRequest::Method::Post;
    req.url = url;
    req.body = body.dump();
    req.headers.push_back("Content-Type: application/json");
    // Read for each request, so a changed timeout applies from the next one on.
    req.timeoutSeconds = CurrentSettings().timeoutSeconds;
    HttpClient().Send(owner, std::move(req), std::move(done));
}

// Returns a reference to the pointer itself, so SetSmsRetriever can assign through it. It stays
// null where no retriever is installed, and the retriever is not owned here.
SmsRetriever*& Retriever() {
    static SmsRetriever* r = nullptr;
    return r;
}

}  // namespace

// ---- settings --------------------------------------------------------------------

Settings Settings::FromEnvironment() {
    Settings s;
    auto env = [](const char* name, std::string& into) {
        const char* v = std::getenv(name);
        if (v && *v) into = v;
    };
    env("TAVORIN_AUTH_URL", s.baseUrl);
    env("TAVORIN_AUTH_API_KEY", s.apiKey);
    env("TAVORIN_AUTH_PROJECT", s.emulatorProject);
    return s;
}

std::string Settings::IdentityToolkitUrl(const std::string& operation) const {
    return ApiRoot(*this, "identitytoolkit.googleapis.com") + "/v1/" + operation + "?key=" + UrlEncode(apiKey);
}

std::string Settings::SecureTokenUrl() const {
    return ApiRoot(*this, "securetoken.googleapis.com") + "/v1/token?key=" + UrlEncode(apiKey);
}

std::string Settings::EmulatorCodesUrl() const {
    return TrimSlash(baseUrl) + "/emulator/v1/projects/" + UrlEncode(emulatorProject) + "/verificationCodes";
}

Settings& CurrentSettings() {
    // The environment is read once, on the first call. Later changes to it go unseen, while writes
    // through the returned reference take effect for everyone.
    static Settings s = Settings::FromEnvironment();
    return s;
}

void CheckAndFixDependenciesAsync(Owner owner, std::function<void(DependencyStatus)> done) {
    // Scheduled even though the checks need no waiting, so the answer does not arrive inside this
    // call. The settings are read when the task runs, not when it is queued.
    Sched().Invoke(owner, "CheckAndFixDependencies", 0, [done = std::move(done)] {
        const Settings& s = CurrentSettings();
        DependencyStatus st = DependencyStatus::Available;
        // The key is checked first, so a missing key is reported even when the address is bad too.
        if (s.apiKey.empty())
            st = DependencyStatus::UnavailableInvalid;
        else if (!IsHttpUrl(s.baseUrl))
            st = DependencyStatus::UnavailableOther;
        if (done) done(st);
    });
}

std::string ErrorText(int status, const std::string& transportError, const std::string& body) {
    // Tries the service's own message, then the transport error, then the status: a 400 with an
    // unreadable body and no transport error gives "HTTP 400".
    Json j = ParseJson(body);
    if (!j.is_discarded() && j.is_object()) {
        if (const Json* err = jv::Member(j, "error")) {
            std::string msg = jv::StrOr(*err, "message");
            if (!msg.empty()) return msg;
        }
    }
    if (!transportError.empty()) return transportError;
    return "HTTP " + std::to_string(status);
}

// ---- authentication object -----------------------------------------------------------

Auth* Auth::DefaultInstance() {
    static Auth auth;
    return &auth;
}

void Auth::SignInWithCredential(Owner owner, const PhoneAuthCredential& credential,
                                std::function<void(const SignInResult&)> done) {
    Json body = Json::object();
    body["sessionInfo"] = credential.verificationId;
    body["code"] = credential.smsCode;
    PostJson(owner, CurrentSettings().IdentityToolkitUrl("accounts:signInWithPhoneNumber"), body,
             [this, done = std::move(done)](const HttpResponse& res) {
                 SignInResult out;
                 if (!res.ok()) {
                     out.error = ErrorText(res.status, res.error, res.text());
                     if (done) done(out);
                     return;
                 }
                 Json j = ParseBody(res);
                 auto idToken = jv::Str(j, "idToken", "signInWithPhoneNumber");
                 auto refresh = jv::Str(j, "refreshToken", "signInWithPhoneNumber");
                 // Nothing is stored before this check, so a failed sign-in leaves an earlier user
                 // and their tokens in place.
                 if (!idToken || idToken->empty() || !refresh) {
                     out.error = "the sign-in answer carries no identity token";
                     if (done) done(out);
                     return;
                 }
                 user_ = User{jv::StrOr(j, "localId"), jv::StrOr(j, "phoneNumber")};
                 idToken_ = *idToken;
                 refreshToken_ = *refresh;
                 // Makes a token refresh still under way for the previous user end as Canceled.
                 ++generation_;
                 out.status = TaskStatus::Completed;
                 out.user = *user_;
                 // Raised once the user and tokens are all set, so handlers see the finished
                 // state. The result holds its own copy of the user, so done gets it even if a
                 // handler signs out.
                 StateChanged.Invoke();
                 if (done) done(out);
             });
}

void Auth::GetIdToken(Owner owner, bool forceRefresh, std::function<void(const TokenResult&)> done) {
    TokenResult out;
    if (!user_) {
        out.error = "no user is signed in";
        if (done) done(out);
        return;
    }
    if (!forceRefresh && !idToken_.empty()) {
        out.status = TaskStatus::Completed;
        out.token = idToken_;
        // Here, as with no user, done runs before GetIdToken returns; only a refresh answers
        // later. Callers must cope with both orders.
        if (done) done(out);
        return;
    }
    Json body = Json::object();
    body["grant_type"] = "refresh_token";
    body["refresh_token"] = refreshToken_;
    // Remembered to compare when the answer comes. If it was 3 and a sign-out has made it 4, the
    // new tokens are discarded instead of being stored for a user who has left.
    const uint64_t asked = generation_;
    PostJson(owner, CurrentSettings().SecureTokenUrl(), body,
             [this, asked, done = std::move(done)](const HttpResponse& res) {
                 TokenResult out;
                 if (asked != generation_) {
                     out.status = TaskStatus::Canceled;
                 } else if (!res.ok()) {
                     out.error = ErrorText(res.status, res.error, res.text());
                 } else {
                     Json j = ParseBody(res);
                     auto idToken = jv::Str(j, "id_token", "token refresh");
                     if (!idToken || idToken->empty()) {
                         out.error = "the token answer carries no identity token";
                     } else {
                         idToken_ = *idToken;
                         // The answer may bring a replacement refresh token; if it is absent or
                         // empty, the present one is kept for the next refresh.
                         if (auto r = jv::Str(j, "refresh_token", "token refresh"); r && !r->empty())
                             refreshToken_ = *r;
                         out.status = TaskStatus::Completed;
                         out.token = idToken_;
                     }
                 }
                 if (done) done(out);
             });
}

void Auth::SignOut() {
    const bool had = user_.has_value();
    user_.reset();
    idToken_.clear();
    refreshToken_.clear();
    // Raised even when nobody was signed in, while the event fires only if somebody was.
    ++generation_;
    if (had) StateChanged.Invoke();
}

// ---- phone provider -------------------------------------------------------------------

struct PhoneAuthProvider::Pending {
    Owner owner = nullptr;
    PhoneVerificationListener listener;
    std::string phoneNumber;
    // Empty until the service has answered the send request.
    std::string verificationId;
    uint32_t timeoutMs = 0;
};

PhoneAuthProvider& PhoneAuthProvider::GetInstance(Auth*) {
    static PhoneAuthProvider provider;
    return provider;
}

void PhoneAuthProvider::SetSmsRetriever(SmsRetriever* retriever) { Retriever() = retriever; }

// The entries are held by pointer, so a result stays valid while the vector grows, but not past a
// Forget for that owner.
PhoneAuthProvider::Pending* PhoneAuthProvider::Find(Owner owner) {
    for (auto& p : pending_)
        if (p->owner == owner) return p.get();
    return nullptr;
}

void PhoneAuthProvider::Forget(Owner owner) {
    if (Retriever()) Retriever()->Stop(owner);
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [&](auto& p) { return p->owner == owner; }),
                   pending_.end());
}

void PhoneAuthProvider::OwnerGone(Owner owner) {
    // An owner without a verification does not reach the retriever's Stop, which Forget would call
    // regardless.
    if (Find(owner)) Forget(owner);
}

void PhoneAuthProvider::VerifyPhoneNumber(Owner owner, const PhoneAuthOptions& options,
                                          PhoneVerificationListener listener) {
    // Starting over drops the owner's earlier entry, which keeps Find unambiguous.
    Forget(owner);
    auto p = std::make_unique<Pending>();
    p->owner = owner;
    p->listener = std::move(listener);
    p->phoneNumber = options.phoneNumber;
    p->timeoutMs = options.timeoutInMilliseconds;
    pending_.push_back(std::move(p));

    Json body = Json::object();
    body["phoneNumber"] = options.phoneNumber;
    body["recaptchaToken"] = CurrentSettings().recaptchaToken;
    PostJson(owner, CurrentSettings().IdentityToolkitUrl("accounts:sendVerificationCode"), body,
             [this, owner](const HttpResponse& res) {
                 // Looked up again, not captured, because Forget may have destroyed the entry
                 // while the request was out.
                 Pending* p = Find(owner);
                 if (!p) return;
                 std::string id;
                 std::string error;
                 if (!res.ok()) {
                     error = ErrorText(res.status, res.error, res.text());
                 } else {
                     id = jv::Str(ParseBody(res), "sessionInfo", "sendVerificationCode").value_or("");
                     if (id.empty()) error = "the answer carries no verification id";
                 }
                 if (!error.empty()) {
                     // Copied before the call: the callback may call Forget or start over,
                     // destroying the entry and the function running from it. The entry itself
                     // stays after a failure.
                     auto failed = p->listener.verificationFailed;
                     if (failed) failed(error);
                     return;
                 }
                 p->verificationId = id;
                 auto sent = p->listener.codeSent;
                 // Copied for the same reason, since p may be gone once the codeSent callback
                 // returns.
                 const std::string phone = p->phoneNumber;
                 const uint32_t timeout = p->timeoutMs;
                 if (sent) sent(id, ForceResendingToken{});
                 // The callback may have started over or let go.
                 if (Retriever() && Find(owner)) Retriever()->Start(owner, phone, id, timeout);
             });
}

PhoneAuthCredential PhoneAuthProvider::GetCredential(const std::string& verificationId, const std::string& smsCode) {
    // Sends nothing; a wrong code shows up only when SignInWithCredential is answered.
    return PhoneAuthCredential{verificationId, smsCode};
}

void PhoneAuthProvider::DeliverAutoCode(Owner owner, const std::string& smsCode) {
    Pending* p = Find(owner);
    if (!p) return;
    auto completed = p->listener.verificationCompleted;
    // The retriever supplies only the code; the id comes from the owner's entry.
    PhoneAuthCredential cred = GetCredential(p->verificationId, smsCode);
    if (completed) completed(cred);
}

void PhoneAuthProvider::DeliverAutoTimeout(Owner owner) {
    Pending* p = Find(owner);
    if (!p) return;
    auto timedOut = p->listener.codeAutoRetrievalTimeOut;
    // The callback takes the id by reference, so it gets a copy that survives a Forget made inside
    // it.
    const std::string id = p->verificationId;
    if (timedOut) timedOut(id);
}

}  // namespace tv::auth
