#pragma once
// Phone-number sign-in with the identity service (Firebase Authentication),
// spoken over its public REST protocol (Identity Toolkit v1 and the secure
// token service) through the HTTP seam, so it runs on any platform and
// against the local emulator.
//
// The shape follows the service's client SDKs: a dependency check, a default
// authentication object with a state-changed event, a phone-auth provider
// whose verification reports through four callbacks, credentials built from
// a verification id and a code, sign-in with a credential, and the signed-in
// user's identity token. Every callback runs on the main thread (HTTP
// completions are delivered in Poll). Requests belong to an owner: when the
// owner goes away its requests go with it and nothing calls back.
//
// Verification ids, codes and tokens are secrets: nothing here logs them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/owner.h"

namespace tv::auth {

struct Settings {
    // Where the service's API hosts are reached. The emulator serves them as
    // path prefixes ("http://127.0.0.1:9099/identitytoolkit.googleapis.com/v1/...");
    // kGoogleApis means the real service's own hosts.
    std::string baseUrl = "http://127.0.0.1:9099";
    std::string apiKey = "demo-tavorin-key";
    // Proof that a real device asks (reCAPTCHA or app check); the emulator
    // accepts anything.
    std::string recaptchaToken;
    // Project whose codes the emulator lists (automation only).
    std::string emulatorProject = "demo-tavorin";
    double timeoutSeconds = 20;

    static constexpr const char* kGoogleApis = "https://googleapis.com";

    // Defaults, overridden by TAVORIN_AUTH_URL, TAVORIN_AUTH_API_KEY and
    // TAVORIN_AUTH_PROJECT when they are set and not empty.
    static Settings FromEnvironment();
    std::string IdentityToolkitUrl(const std::string& operation) const;  // "accounts:..."
    std::string SecureTokenUrl() const;
    std::string EmulatorCodesUrl() const;
};
// The settings in use (from the environment until a caller replaces them).
Settings& CurrentSettings();

enum class DependencyStatus { Available, UnavailableInvalid, UnavailableOther };
// Reports on the next frame whether the service can be used with the current
// settings.
void CheckAndFixDependenciesAsync(Owner owner, std::function<void(DependencyStatus)> done);

struct PhoneAuthCredential {
    std::string verificationId;
    std::string smsCode;
};

// The REST protocol has no forced-resend token; the callbacks keep its place.
struct ForceResendingToken {
    std::string value;
};

struct PhoneAuthOptions {
    std::string phoneNumber;  // E.164, "+91..."
    uint32_t timeoutInMilliseconds = 60000;
    const ForceResendingToken* forceResendingToken = nullptr;
};

struct PhoneVerificationListener {
    // The device read or validated the code by itself (Android only).
    std::function<void(const PhoneAuthCredential&)> verificationCompleted;
    std::function<void(const std::string& error)> verificationFailed;
    std::function<void(const std::string& verificationId, const ForceResendingToken&)> codeSent;
    // Automatic retrieval gave up (Android only).
    std::function<void(const std::string& verificationId)> codeAutoRetrievalTimeOut;
};

// A platform that reads incoming SMS itself (Android's SMS retriever). None on
// the desktop, where the two automatic callbacks never fire.
class SmsRetriever {
public:
    virtual ~SmsRetriever() = default;
    // Watch for the code of `verificationId` for up to `timeoutMs`; report
    // the code, or the time-out, through PhoneAuthProvider::DeliverAutoCode
    // and DeliverAutoTimeout with the same owner.
    virtual void Start(Owner owner, const std::string& phoneNumber, const std::string& verificationId,
                       uint32_t timeoutMs) = 0;
    virtual void Stop(Owner owner) = 0;
};

struct User {
    std::string uid;
    std::string phoneNumber;
};

enum class TaskStatus { Completed, Faulted, Canceled };

struct SignInResult {
    TaskStatus status = TaskStatus::Faulted;
    std::string error;
    User user;
};

struct TokenResult {
    TaskStatus status = TaskStatus::Faulted;
    std::string error;
    std::string token;  // the identity token when Completed
};

class Auth {
public:
    static Auth* DefaultInstance();

    // Raised after every sign-in and sign-out.
    Event<> StateChanged;

    const User* CurrentUser() const { return user_ ? &*user_ : nullptr; }
    void SignInWithCredential(Owner owner, const PhoneAuthCredential& credential,
                              std::function<void(const SignInResult&)> done);
    // The signed-in user's identity token; forceRefresh asks the service for
    // a fresh one. Canceled when the user changed while it was fetched.
    void GetIdToken(Owner owner, bool forceRefresh, std::function<void(const TokenResult&)> done);
    void SignOut();

private:
    std::optional<User> user_;
    std::string idToken_, refreshToken_;
    uint64_t generation_ = 0;
};

class PhoneAuthProvider {
public:
    static PhoneAuthProvider& GetInstance(Auth* auth);

    void VerifyPhoneNumber(Owner owner, const PhoneAuthOptions& options, PhoneVerificationListener listener);
    static PhoneAuthCredential GetCredential(const std::string& verificationId, const std::string& smsCode);
    // Drops the owner's listener and stops any automatic retrieval for it.
    void Forget(Owner owner);
    // The owner is gone (every owner's destruction passes here): Forget when
    // it had a verification under way.
    void OwnerGone(Owner owner);

    // Automatic retrieval (Android). Installing none is the desktop's case.
    static void SetSmsRetriever(SmsRetriever* retriever);
    void DeliverAutoCode(Owner owner, const std::string& smsCode);
    void DeliverAutoTimeout(Owner owner);

private:
    struct Pending;
    std::vector<std::unique_ptr<Pending>> pending_;
    Pending* Find(Owner owner);
};

// The service's error message from a failed answer ("INVALID_CODE"), else
// the transport's error. Never the body itself.
std::string ErrorText(int status, const std::string& transportError, const std::string& body);

}  // namespace tv::auth
