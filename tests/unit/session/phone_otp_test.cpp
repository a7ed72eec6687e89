/*
 * Follows a phone sign-in from the typed number to the request sent to the game server, with fake
 * HTTP answering for the identity service. The steps depend on each other: the code request yields
 * a session, session and code yield a refresh token, and that is exchanged for the identity token
 * the game server receives. Tests stop the chain at different points and check the status text,
 * the busy overlay and the requests. The rest cover pasted numbers, use inside the lobby and codes
 * delivered by the device.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "login_fixture.h"
#include "lobby/login/phone_otp_firebase.h"

namespace {

// Secrets that must never reach the log.
constexpr const char* kSession = "SESSION-INFO-7f3a";
constexpr const char* kIdToken = "ID-TOKEN-eyJhbGci";
constexpr const char* kFreshToken = "FRESH-TOKEN-eyJhbGci";
constexpr const char* kRefresh = "REFRESH-TOKEN-91b2";
constexpr const char* kCode = "482913";

// Inst is read after the extra frame, because the sign-in object exists only once the login scene
// has loaded.
struct PhoneFixture : tvtest::LoginFixture {
    PhoneFixture() {
        Open();  // nothing saved: the login screen
        Frame();
        otp = PhoneOTP_Firebase::Inst;
        Frame();  // the identity service's readiness arrives
    }
    std::string Status() const { return otp->msgText->Txt().text; }
    void Type(const char* field, const std::string& text) { rt->scenes.Find(field)->input->Set(text); }
    // Calls the button's handler directly instead of tapping, so the position of the button and
    // anything lying over it play no part.
    void Press(const char* button) { rt->scenes.Find(button)->button->onClick(); }
    // Finds the first waiting request whose address contains the text. The pointer leads into the
    // pending list, so use it before a request is added, answered or failed.
    const tvtest::FakeHttp::Request* Pending(const std::string& part) const {
        for (auto& p : http.pending)
            if (p.req.url.find(part) != std::string::npos) return &p;
        return nullptr;
    }
    Json Body(const std::string& part) const {
        auto* p = Pending(part);
        // With no such request the result is a null Json, so a comparison fails in the test
        // instead of following a null pointer.
        return p ? Json::parse(p->req.body) : Json();
    }
    // Code requested and sent, as the service answers it.
    void CodeSent() {
        Type("Input_Mobile", "9876543210");
        Press("BTN_GET_OTP");
        // An ASSERT in a helper leaves only the helper. The calling test runs on after a failure
        // here.
        ASSERT_TRUE(
            http.Answer("accounts:sendVerificationCode", 200, std::string(R"({"sessionInfo":")") + kSession + "\"}"));
    }
    PhoneOTP_Firebase* otp = nullptr;
};

TEST(PhoneSignIn, NumberChecksAndCodeRequest) {
    PhoneFixture f;
    ASSERT_NE(f.otp, nullptr);
    ASSERT_NE(f.otp->auth, nullptr);
    const std::pair<const char*, const char*> refused[] = {{"", "Enter Mobile Number"},
                                                           {"987654321", "Invalid Mobile Number"}};
    for (auto& [typed, status] : refused) {
        f.Type("Input_Mobile", typed);
        f.Press("BTN_GET_OTP");
        EXPECT_EQ(f.Status(), status);
        EXPECT_FALSE(f.Busy());
    }
    // Both refused entries were stopped on the device: no request to the identity service is
    // waiting.
    EXPECT_EQ(f.Pending("identitytoolkit"), nullptr);

    f.Type("Input_Mobile", "9876543210");
    f.Press("BTN_GET_OTP");
    EXPECT_TRUE(f.Busy());
    EXPECT_EQ(f.Status(), "");
    auto* req = f.Pending("accounts:sendVerificationCode");
    ASSERT_NE(req, nullptr);
    EXPECT_EQ(
        req->req.url,
        "http://127.0.0.1:9099/identitytoolkit.googleapis.com/v1/accounts:sendVerificationCode?key=demo-tavorin-key");
    EXPECT_EQ(req->req.method, tv::HttpRequest::Method::Post);
    EXPECT_EQ(f.Body("sendVerificationCode")["phoneNumber"], "+919876543210");

    f.http.Answer("sendVerificationCode", 400, R"({"error":{"code":400,"message":"INVALID_PHONE_NUMBER"}})");
    EXPECT_EQ(f.Status(), "OTP was not sent");
    EXPECT_FALSE(f.Busy());

    // The number is still in the field, so pressing again repeats the request. A lost connection
    // gives the same status as a refusal by the service.
    f.Press("BTN_GET_OTP");
    f.http.Fail("sendVerificationCode", "Couldn't connect to server");
    EXPECT_EQ(f.Status(), "OTP was not sent");

    f.CodeSent();
    EXPECT_EQ(f.Status(), "OTP Sent");
    EXPECT_FALSE(f.Busy());
    EXPECT_EQ(f.otp->phoneId, kSession);
}

// What counts is how many digits remain once a prefix is taken off. "9198765432" has ten digits
// and stays whole, while in "+9198765432" the plus marks 91 as the prefix, which leaves eight
// digits and a refusal. A single leading 0 is dropped from eleven digits but kept when it is one
// of ten.
TEST(PhoneSignIn, APastedNumberLosesItsPrefixNeverADigitOfTheNumber) {
    PhoneFixture f;
    struct Case {
        const char* pasted;
        const char* number;  // nullptr: refused
    };
    const Case cases[] = {
        {"+91 98765 43210", "9876543210"},
        {"+91-98765-43210", "9876543210"},
        {"+919876543210", "9876543210"},
        {"919876543210", "9876543210"},
        {"91 98765 43210", "9876543210"},
        {"09876543210", "9876543210"},
        {"0 98765 43210", "9876543210"},
        {"98765 43210", "9876543210"},
        {"98765-43210", "9876543210"},
        {"9198765432", "9198765432"},  // ten digits are the number, whatever they start with
        {"+91 98765 4321", nullptr},   // a digit short
        {"+9198765432", nullptr},
        {"+91 098765 43210", nullptr},
        {"919876543210 1", nullptr},
        {"98765432101", nullptr},
        {"0987654321", "0987654321"},
        {"+1 415 555 0100", nullptr},
        {"+44 20 7946 0958", nullptr},
        {"0091 98765 43210", nullptr},
        {"987654321", nullptr},
        {"9 8 7 6 5 4 3 2 1 0 9", nullptr},  // longer than the field: cut to ten digits
        // The field takes digits, "+", blanks and dashes only.
        {"+91 (98765) 43210", "9876543210"},
        {"Call 98765 43210", "9876543210"},
        {"98765 43210 ext 7", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pasted);
        tv::InputField& field = *f.rt->scenes.Find("Input_Mobile")->input;
        field.Set("");
        // Insert goes through the field's character filter. "Call 98765 43210" loses its letters
        // and passes, but "98765 43210 ext 7" keeps the 7, which makes eleven digits.
        field.Insert(c.pasted);  // what a paste into the focused field does
        f.Press("BTN_GET_OTP");
        if (!c.number) {
            EXPECT_EQ(f.Status(), "Invalid Mobile Number");
            EXPECT_EQ(f.Pending("sendVerificationCode"), nullptr);
            continue;
        }
        EXPECT_EQ(f.Status(), "");
        EXPECT_EQ(f.Body("sendVerificationCode")["phoneNumber"], std::string("+91") + c.number);
        EXPECT_EQ(field.text, c.number);  // the player sees the number the code goes to
        // The cases share one fixture. Failing the request takes it off the pending list, so the
        // next case cannot find this one's number, and a refused case can expect no request.
        ASSERT_TRUE(f.http.Fail("sendVerificationCode", "Couldn't connect to server"));
    }
}

TEST(PhoneSignIn, WrongCodeThenRightCodeLogsInWithTheIdentityToken) {
    PhoneFixture f;
    std::string logPath = testing::TempDir() + "phone_sign_in.log";
    // A file left by an earlier run would mix its lines into the text searched at the end.
    std::remove(logPath.c_str());
    // Set before the code is requested, so the log covers each step that handles a secret.
    tv::log::SetFile(logPath);
    f.CodeSent();

    // With no code typed the check ends on the device, and no sign-in request goes out.
    f.Press("BTN_VERIFY_OTP");
    EXPECT_EQ(f.Status(), "Enter OTP");
    EXPECT_EQ(f.Pending("signInWithPhoneNumber"), nullptr);

    f.Type("Input_OTP", "111111");
    f.Press("BTN_VERIFY_OTP");
    EXPECT_TRUE(f.Busy());
    EXPECT_EQ(f.Body("signInWithPhoneNumber"), (Json{{"sessionInfo", kSession}, {"code", "111111"}}));
    f.http.Answer("signInWithPhoneNumber", 400, R"({"error":{"code":400,"message":"INVALID_CODE"}})");
    EXPECT_EQ(f.Status(), "OTP Wrong");
    EXPECT_FALSE(f.Busy());
    EXPECT_TRUE(f.Sent("PLAY_AS_MOBILE_NUMBER").empty());

    // The wrong code did not end the session. A new code can be tried without asking for another
    // SMS.
    f.Type("Input_OTP", kCode);
    f.Type("ReferalCode", "REF42");
    f.Press("BTN_VERIFY_OTP");
    ASSERT_TRUE(f.http.Answer("signInWithPhoneNumber", 200,
                              std::string(R"({"idToken":")") + kIdToken + R"(","refreshToken":")" + kRefresh +
                                  R"(","localId":"u1","phoneNumber":"+919876543210"})"));
    EXPECT_EQ(f.Status(), "Mobile Verified");
    EXPECT_TRUE(f.Busy());  // until the server's answer
    // The sign-in answer already holds an identity token, yet the refresh token is exchanged for a
    // new one. The game server must get that second token, which is why the two have different
    // values here.
    EXPECT_EQ(f.Body("securetoken.googleapis.com/v1/token")["refresh_token"], kRefresh);
    ASSERT_TRUE(f.http.Answer("securetoken", 200,
                              std::string(R"({"id_token":")") + kFreshToken + R"(","refresh_token":"R2"})"));
    auto sent = f.Sent("PLAY_AS_MOBILE_NUMBER");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["data"]["mobile_number"], "9876543210");
    EXPECT_EQ(sent[0]["data"]["refferal_code"], "REF42");
    EXPECT_EQ(sent[0]["data"]["token_id"], kFreshToken);
    EXPECT_TRUE(f.Busy());

    tv::log::SetFile("");
    std::ifstream in(logPath);
    std::stringstream log;
    log << in.rdbuf();
    const std::string text = log.str();
    // These two lines prove that the log was really written to the file. Without them the search
    // for secrets would also pass on an empty file.
    EXPECT_NE(text.find("Phone Sign In successed."), std::string::npos);
    EXPECT_NE(text.find("SignInWithCredentialAsync encountered an error: INVALID_CODE"), std::string::npos);
    for (const char* secret : {kSession, kIdToken, kFreshToken, kRefresh, kCode, "R2"})
        EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in the log:\n" << text;
}

// The code itself is accepted here and only the token exchange fails. Nothing closes the busy
// overlay on that path, so it goes when its own 10 s limit is reached, and the 10.1 s wait steps
// just past it.
TEST(PhoneSignIn, FailedTokenFetchSendsNothingAndLeavesTheOverlayToItsLimit) {
    PhoneFixture f;
    f.CodeSent();
    f.Type("Input_OTP", kCode);
    f.Press("BTN_VERIFY_OTP");
    f.http.Answer("signInWithPhoneNumber", 200, R"({"idToken":"a.b.c","refreshToken":"r"})");
    f.http.Answer("securetoken", 400, R"({"error":{"message":"TOKEN_EXPIRED"}})");
    EXPECT_TRUE(f.Sent("PLAY_AS_MOBILE_NUMBER").empty());
    EXPECT_TRUE(f.Busy());
    f.Advance(10.1);
    EXPECT_FALSE(f.Busy());
}

TEST(PhoneSignIn, InsideTheLobbyTheNumberIsBoundInsteadOfLoggingIn) {
    tvtest::LoginFixture f;
    f.Open();
    // The same verification is used in both places. With the lobby as the active scene, the
    // verified number goes out as VERIFY_OTP instead of a login request.
    f.Goto("Dashboard");
    // The lobby's binding pop-up carries its own copy of the verification.
    tv::Node* bind = tv::MakeNode(f.rt->scenes.ActiveRoot(), "BindMobile", {0, 0}, {600, 400});
    auto* otp = bind->AddBehaviour<PhoneOTP_Firebase>();
    // The fields are wired by hand, since this node is built in the test and not by a scene. It is
    // done before the first frame runs the behaviour.
    otp->Input_Mobile = tv::MakeNode(bind, "Input_Mobile", {}, {300, 50});
    otp->Input_OTP = tv::MakeNode(bind, "Input_OTP", {}, {300, 50});
    otp->msgText = tv::MakeNode(bind, "msgText", {}, {300, 50});
    // Two frames, as in PhoneFixture: the behaviour starts, then the readiness of the identity
    // service arrives.
    f.Frame();
    f.Frame();
    otp->Input_Mobile->Input().Set("9123456789");
    otp->BTN_GET_OTP();
    f.http.Answer("sendVerificationCode", 200, R"({"sessionInfo":"s"})");
    otp->Input_OTP->Input().Set("123456");
    otp->BTN_VERIFY_OTP();
    f.http.Answer("signInWithPhoneNumber", 200, R"({"idToken":"t1","refreshToken":"r"})");
    f.http.Answer("securetoken", 200, R"({"id_token":"t2"})");
    EXPECT_TRUE(f.Sent("PLAY_AS_MOBILE_NUMBER").empty());
    auto sent = f.Sent("VERIFY_OTP");
    ASSERT_EQ(sent.size(), 1u);
    // The whole object is compared, so an extra field such as a referral code would fail the test.
    // The token is again the exchanged one, "t2" and not "t1".
    EXPECT_EQ(sent[0]["data"], (Json{{"type", "link"}, {"mobile_number", "9123456789"}, {"token_id", "t2"}}));
}

// A device that reads the SMS itself (never the desktop).
struct FakeRetriever : tv::auth::SmsRetriever {
    // Reads no SMS. It records what it was asked to do, and the test plays the device by calling
    // the provider's Deliver functions with the stored owner.
    void Start(tv::Owner o, const std::string&, const std::string& id, uint32_t ms) override {
        owner = o;
        verificationId = id;
        timeoutMs = ms;
    }
    // Only the current owner can end the listening, so a late Stop from an earlier one does not
    // remove its successor.
    void Stop(tv::Owner o) override {
        if (o == owner) owner = nullptr;
    }
    tv::Owner owner = nullptr;
    std::string verificationId;
    uint32_t timeoutMs = 0;
};

TEST(PhoneSignIn, AutomaticRetrievalPaths) {
    FakeRetriever retriever;
    // The provider keeps a pointer to this local object, so it is set back to null at the end of
    // the test, before the object goes out of scope.
    tv::auth::PhoneAuthProvider::SetSmsRetriever(&retriever);
    {
        // The inner block destroys the fixture while the retriever lives on, so the check after it
        // can see that the sign-in object stopped listening.
        PhoneFixture f;
        f.CodeSent();
        ASSERT_EQ(retriever.owner, f.otp);
        EXPECT_EQ(retriever.verificationId, kSession);
        EXPECT_EQ(retriever.timeoutMs, 60000u);

        // The timeout ends only the automatic wait. The session stays usable, and the code
        // delivered afterwards still starts a sign-in with it.
        f.otp->provider->DeliverAutoTimeout(retriever.owner);
        EXPECT_EQ(f.Status(), "OTP has timed out");
        EXPECT_FALSE(f.Busy());

        f.otp->provider->DeliverAutoCode(retriever.owner, kCode);
        EXPECT_TRUE(f.Busy());
        // A code read by the device takes the same path as a typed one: no button is pressed, and
        // the request has the same two fields.
        EXPECT_EQ(f.Body("signInWithPhoneNumber"), (Json{{"sessionInfo", kSession}, {"code", kCode}}));
    }
    // The scene is gone: its listener with it.
    EXPECT_EQ(retriever.owner, nullptr);
    tv::auth::PhoneAuthProvider::SetSmsRetriever(nullptr);
}

}  // namespace
