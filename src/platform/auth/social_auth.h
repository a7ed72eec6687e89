#pragma once
// Sign-in with the social network, spoken over its public Graph API through
// the HTTP seam. On a desktop there is no app of the network to hand the
// sign-in to, so it uses the network's device-login flow: the client asks for
// a code, shows it to the player with the network's address, and polls until
// the player has confirmed the code there (on a phone or another browser).
//
// The shape follows the network's client SDKs: initialise once per run (with
// an initialised callback and a hide-or-show callback), report the app's
// activation, a current access token, sign-in with read permissions, Graph
// API requests with the token, the token check, and the feed dialog's
// address for sharing a link. Every callback runs on the main thread; every
// request and poll belongs to an owner and dies with it.
//
// Access tokens and the device code are secrets: nothing here logs them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/owner.h"

namespace tv::social {

struct Settings {
    // The Graph API's address ("https://graph.facebook.com"). Empty: not set;
    // the lobby then uses the development server's stand-in at its own
    // address ("<base>graph").
    std::string graphUrl;
    std::string apiVersion = "v19.0";
    std::string appId = "tavorin-dev";
    // The app's client token (the device flow's "APP_ID|CLIENT_TOKEN"); the
    // network treats it as public, but it is a setting like the app id.
    std::string clientToken = "tavorin-dev-client";
    // Host of the network's dialogs (the feed-share dialog).
    std::string dialogUrl = "https://www.facebook.com";
    double timeoutSeconds = 20;

    // Defaults, overridden by TAVORIN_SOCIAL_GRAPH_URL, TAVORIN_SOCIAL_APP_ID,
    // TAVORIN_SOCIAL_CLIENT_TOKEN and TAVORIN_SOCIAL_DIALOG_URL when set and
    // not empty.
    static Settings FromEnvironment();
    // graphUrl + "/" + apiVersion + "/" + path (path may carry a query).
    std::string GraphUrl(const std::string& path) const;
};
// The settings in use (from the environment until a caller changes them).
Settings& CurrentSettings();

struct AccessToken {
    std::string token;
    double expiresIn = 0;  // seconds, as the network said when it was given
};

// What the player is shown during a device sign-in.
struct DeviceCode {
    std::string userCode;         // "A1B2C3"
    std::string verificationUri;  // where to type it
    int expiresIn = 0;            // seconds
    int interval = 5;             // seconds between polls
};

enum class LoginStatus { Success, Cancelled, Error };

struct LoginResult {
    LoginStatus status = LoginStatus::Error;
    std::string error;  // Error: the network's message or the transport's
};

// A Graph API answer: the body's text, or the error.
struct GraphResult {
    int status = 0;
    std::string error;  // empty on success
    std::string body;
    bool ok() const { return error.empty(); }
};

class SDK {
public:
    static SDK& Instance();

    bool IsInitialized() const { return initialized_; }
    // Initialises on the next frame and then calls onInitComplete (the
    // settings are checked: IsInitialized() stays false when the app id or the
    // Graph API's address is missing). onHideUnity(isShown) would be told when
    // the network's own screens hide the app; the device flow never hides it.
    void Init(Owner owner, std::function<void()> onInitComplete, std::function<void(bool isShown)> onHideUnity = {});
    // Tells the network the app was opened (an app event); the answer is only
    // logged. The report belongs to the run, not to a screen: leaving the
    // screen that asked does not cut it off.
    void ActivateApp();
    // What requests that belong to the run are owned by.
    Owner owner() const { return owner_.get(); }

    bool IsLoggedIn() const { return token_.has_value(); }
    const AccessToken* CurrentAccessToken() const { return token_ ? &*token_ : nullptr; }
    void LogOut() { token_.reset(); }

    // Sign-in with read permissions through the device flow: codeShown gets
    // the code to show the player, done the outcome. A second sign-in while
    // one runs replaces it (the first is dropped without a word: its owner
    // may be gone).
    void LogInWithReadPermissions(Owner owner, const std::vector<std::string>& permissions,
                                  std::function<void(const DeviceCode&)> codeShown,
                                  std::function<void(const LoginResult&)> done);
    // The player gave up: the running sign-in ends Cancelled.
    void CancelLogIn();
    bool LoggingIn() const { return login_.has_value(); }

    // GET of a Graph API path with the current access token ("me?fields=id,name").
    void Api(Owner owner, const std::string& query, std::function<void(const GraphResult&)> done);
    // The token check: GET oauth/access_token_info with the app id and a token.
    void AccessTokenInfo(Owner owner, const std::string& token, std::function<void(const GraphResult&)> done);

    // The feed-share dialog's address for a link (opened in the browser).
    std::string FeedDialogUrl(const std::string& link, const std::string& name) const;

    // Back to a fresh run (tests).
    void Reset();

private:
    struct Login {
        Owner owner;
        std::string code;
        int interval = 5;
        std::function<void(const LoginResult&)> done;
        uint64_t generation = 0;
        uint64_t inFlight = 0;  // the HTTP request under way
    };
    void Poll(uint64_t generation);
    void Finish(LoginResult result);

    OwnerId owner_;
    bool initialized_ = false;
    std::optional<AccessToken> token_;
    std::optional<Login> login_;
    uint64_t generation_ = 0;
};

}  // namespace tv::social
