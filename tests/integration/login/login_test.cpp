// The real client binary, headless and driven by automation scripts, logs in
// against the development server and the phone sign-in emulator: guest
// login and the automatic re-login, mobile login with the emulator's code
// (typed by the "type-otp" automation command, which reads the emulator's
// code listing for the verification id the client holds), a wrong code, and
// a second client taking the account over.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "integration/net/net_dev_server.h"
#include "platform/json/json.h"

namespace {

using tv::nettest::DevServer;

// A file that does not exist yet reads as empty, which lets callers poll a log before the client
// has created it.
std::string ReadFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// Tries a bind on loopback and closes the socket at once, leaving the port for the emulator to
// take. Failing to get a socket counts as not free.
bool PortFree(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

// The emulator takes its port and the two after it.
int FreeEmulatorPort() {
    // The process id and the time are mixed so that test runs side by side start their search at
    // different ports.
    std::mt19937 rng(static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(time(nullptr)));
    for (int i = 0; i < 200; ++i) {
        // p lies in 20000 to 49999, so the highest port tried is 50001 and the sum never leaves
        // the valid range.
        int p = 20000 + static_cast<int>(rng() % 30000);
        if (PortFree(p) && PortFree(p + 1) && PortFree(p + 2)) return p;
    }
    // After 200 misses 0 is returned, which AuthEmulator::Start takes as failure.
    return 0;
}

// Blocks until the command closes its output. The exit status is dropped, so callers judge by the
// text alone, and they must add 2>&1 to the command to see its error messages.
std::string Run(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
    return out;
}

// GET on loopback, body only (the emulator's code listing).
std::string HttpGet(int port, const std::string& path) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return {};
    // Without this limit a stalled emulator would hang the test: after 5 seconds of silence recv
    // returns -1 and the loop below ends with whatever has arrived.
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return {};
    }
    // HTTP/1.0: a plain body, never chunked.
    std::string req = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    send(fd, req.data(), req.size(), MSG_NOSIGNAL);
    std::string resp;
    char buf[4096];
    // The server closing the connection marks the end of the body, so Content-Length is not
    // needed.
    for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) resp.append(buf, static_cast<size_t>(n));
    close(fd);
    // The status line is not looked at: "HTTP/1.0 200 OK", a blank line and "{}" give "{}", while
    // a reply with no blank line gives an empty string.
    auto at = resp.find("\r\n\r\n");
    return at == std::string::npos ? std::string() : resp.substr(at + 4);
}

// The phone sign-in emulator, started through the server's own tool.
class AuthEmulator {
public:
    // On false, why holds the reason, which the test suite shows when it skips. A missing
    // firebase-tools is checked first, so that a machine without it skips rather than fails.
    bool Start() {
        const std::string tool = std::string(TAVORIN_SOURCE_DIR) + "/server/tools/auth-emulator.js";
        const std::string firebase = std::string(TAVORIN_SOURCE_DIR) + "/server/node_modules/.bin/firebase";
        if (!std::filesystem::exists(firebase)) {
            why = "firebase-tools is not installed in server/ (npm ci)";
            return false;
        }
        port = FreeEmulatorPort();
        if (!port) {
            why = "no free port";
            return false;
        }
        std::string out = Run("node '" + tool + "' start --port " + std::to_string(port) + " 2>&1");
        // The pid is the last line.
        std::istringstream lines(out);
        // Each line made only of digits overwrites pid, so the last one wins: "ready" followed by
        // "4242" gives 4242. With no such line pid stays -1.
        for (std::string l; std::getline(lines, l);)
            if (!l.empty() && l.find_first_not_of("0123456789") == std::string::npos) pid = std::stoi(l);
        if (pid <= 1) why = "the emulator did not start: " + out;
        return pid > 1;
    }
    // The emulator outlives the tool that started it, so it has to be stopped by pid. The guard
    // keeps the stop command from being run when no emulator came up.
    ~AuthEmulator() {
        if (pid > 1)
            Run("node '" + std::string(TAVORIN_SOURCE_DIR) + "/server/tools/auth-emulator.js' stop " +
                std::to_string(pid) + " 2>&1");
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    // Every (sessionInfo, code) the emulator lists right now.
    std::vector<std::pair<std::string, std::string>> Codes() const {
        // Parsing does not throw: an empty body from a failed request is discarded and yields an
        // empty list, so polling can simply go on.
        std::vector<std::pair<std::string, std::string>> out;
        Json j = Json::parse(HttpGet(port, "/emulator/v1/projects/demo-tavorin/verificationCodes"), nullptr, false);
        if (j.is_discarded() || !j.contains("verificationCodes")) return out;
        for (auto& e : j["verificationCodes"]) out.push_back({e.value("sessionInfo", ""), e.value("code", "")});
        return out;
    }
    int port = 0;
    int pid = -1;
    std::string why;
};

// One headless run of the client binary.
class Client {
public:
    // The name picks the script, log and stderr files within dir, so two clients sharing a
    // directory need different names.
    Client(const std::string& dir, const std::string& name) : dir_(dir), name_(name) {}
    // Covers a test that leaves early through a failed ASSERT: the client is killed and reaped, so
    // no process remains writing into a directory about to be removed.
    ~Client() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    void Start(const std::string& serverUrl, const std::string& prefs, const std::string& script,
               const std::string& authUrl = {}) {
        WriteFile(ScriptPath(), script);
        std::vector<std::string> args = {std::string(TAVORIN_BINARY_DIR) + "/tavorin",
                                         "--headless",
                                         "--server",
                                         serverUrl,
                                         "--prefs",
                                         prefs,
                                         "--script",
                                         ScriptPath(),
                                         "--log",
                                         LogPath()};
        // args is complete before the fork, so the child only has to redirect, set its environment
        // and exec.
        pid_ = fork();
        if (pid_ == 0) {
            FILE* err = freopen((dir_ + "/" + name_ + ".stderr").c_str(), "w", stderr);
            (void)err;
            // Set in the child alone, so the test process and clients started later do not inherit
            // the address.
            if (!authUrl.empty()) setenv("TAVORIN_AUTH_URL", authUrl.c_str(), 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::vector<char*> argv;
            // The pointers lead into args, which must stay unchanged until execv, and the list
            // must end with a null pointer.
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            // Reached only when execv fails. _exit skips the exit handlers and buffers copied from
            // the test process, and Wait then reports 127.
            _exit(127);
        }
    }
    // Exit code, or -1 when it ran past the limit (then it is killed).
    int Wait(double seconds = 120) {
        // May be called after Running has already seen the end: the loop is then skipped and the
        // stored exit code returned.
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (Running()) {
            if (std::chrono::steady_clock::now() > until) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
                pid_ = -1;
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return exit_;
    }
    // Also reaps the child. waitpid delivers the status just once, so it is stored in exit_, and
    // pid_ is cleared so that no later call can signal or wait for a number the system may have
    // reused.
    bool Running() {
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            // A death by signal is reported as a shell would: signal 11 becomes 139, which no test
            // mistakes for success.
            exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return pid_ > 0;
    }
    std::string Log() const { return ReadFile(LogPath()); }
    std::string Stderr() const { return ReadFile(dir_ + "/" + name_ + ".stderr"); }

private:
    std::string ScriptPath() const { return dir_ + "/" + name_ + ".script"; }
    std::string LogPath() const { return dir_ + "/" + name_ + ".log"; }
    std::string dir_, name_;
    pid_t pid_ = -1;
    int exit_ = -1;
};

// Each test gets a new directory, so no saved login or log carries over from one to the next.
class LoginIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        dir = tv::nettest::MakeTempDir("tavorin-login-");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override { tv::nettest::RemoveTree(dir); }
    std::string ServerUrl(const DevServer& s) const { return "http://127.0.0.1:" + std::to_string(s.port()) + "/"; }
    std::string dir;
};

// Ends with a newline so that further commands can be appended, as the takeover test does.
constexpr const char* kGuestLogin = R"(wait-scene Login 30
click BTN_GUEST_LOGIN
wait-scene Dashboard 20
)";

// Both runs share one preferences file, and that is all that links them. The second script has no
// click, so it reaches the Dashboard only if the saved login is sent, and the name Guest100001
// shows that it is the same account and not a new one.
TEST_F(LoginIntegration, GuestLoginIsRememberedAndTheNextRunLogsInByItself) {
    DevServer server;
    ASSERT_TRUE(server.Start());
    const std::string prefs = dir + "/prefs.json";
    {
        Client first(dir, "first");
        first.Start(ServerUrl(server), prefs, kGuestLogin);
        ASSERT_EQ(first.Wait(), 0) << first.Stderr();
    }
    Json saved = Json::parse(ReadFile(prefs), nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.value("Last_Login_User", ""), "guest");

    // Nobody taps anything: the saved login is sent on open.
    Client second(dir, "second");
    second.Start(ServerUrl(server), prefs, "wait-scene Dashboard 30\nexpect-text Txt_Dash_Name Guest100001\n");
    EXPECT_EQ(second.Wait(), 0) << second.Stderr();
    EXPECT_NE(second.Log().find(R"("en":"PLAY_AS_GUEST")"), std::string::npos);
}

TEST_F(LoginIntegration, SecondClientOnTheSameAccountSendsTheFirstToLogin) {
    DevServer server;
    ASSERT_TRUE(server.Start());
    // Both clients run on this machine, so they are the same guest.
    Client first(dir, "first");
    // The preference files differ, so neither client sees the other's saved login, but they share
    // a directory, and the device id is kept beside the preferences. Moving one file to another
    // directory would make two guests and no takeover.
    first.Start(ServerUrl(server), dir + "/first.json",
                std::string(kGuestLogin) +
                    "wait-for CommenMSG 60\n"
                    "expect-text txtHeader \"MULTIPLE LOGIN\"\n"
                    "expect-text txtMsg \"Other user login same account...!\"\n"
                    "wait-scene Login 10\n");
    // The second client must not start before the first is logged in, or the roles could swap and
    // the pop-up appear in the wrong one. The log entry is the sign to go on, and the deadline
    // bounds the wait.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (first.Running() && first.Log().find("\"en\":\"AppLunchDetails\"") == std::string::npos &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The first should now be waiting for the pop-up. If it has exited, its script failed early,
    // and its stderr tells more than the later checks would.
    ASSERT_TRUE(first.Running()) << first.Stderr();

    Client second(dir, "second");
    second.Start(ServerUrl(server), dir + "/second.json", kGuestLogin);
    EXPECT_EQ(second.Wait(), 0) << second.Stderr();
    EXPECT_EQ(first.Wait(), 0) << first.Stderr();
}

// One emulator serves the whole suite, since starting it is costly compared with a test. A null
// emulator means that it could not start, and each test is then skipped with skipWhy.
class PhoneLoginIntegration : public LoginIntegration {
protected:
    static void SetUpTestSuite() {
        emulator = new AuthEmulator();
        if (!emulator->Start()) {
            skipWhy = emulator->why;
            delete emulator;
            emulator = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete emulator;
        emulator = nullptr;
    }
    void SetUp() override {
        // The base comes first so that dir is set: googletest calls TearDown even after a skip,
        // and it removes that directory.
        LoginIntegration::SetUp();
        if (!emulator) GTEST_SKIP() << skipWhy;
    }
    static AuthEmulator* emulator;
    static std::string skipWhy;
};
AuthEmulator* PhoneLoginIntegration::emulator = nullptr;
std::string PhoneLoginIntegration::skipWhy;

TEST_F(PhoneLoginIntegration, WrongCodeThenTheRightOneLogsInAndNoSecretIsLogged) {
    // Server and client must be given the same emulator, for the token the client obtains there is
    // what the server has to accept.
    DevServer server({"--auth-url", emulator->Url()});
    ASSERT_TRUE(server.Start());
    const std::string prefs = dir + "/prefs.json";
    Client client(dir, "mobile");
    client.Start(ServerUrl(server), prefs,
                 "wait-scene Login 30\n"
                 "click OPEN_MOBILE_LOGIN\n"
                 "wait 0.5\n"
                 "type Input_Mobile 9812345670\n"
                 "click BTN_GET_OTP\n"
                 "expect-text msgText \"OTP Sent\"\n"
                 "wait 1\n"
                 "type-otp Input_OTP wrong\n"
                 "click BTN_VERIFY_OTP\n"
                 "expect-text msgText \"OTP Wrong\"\n"
                 "type-otp Input_OTP\n"
                 "click BTN_VERIFY_OTP\n"
                 "wait-scene Dashboard 20\n",
                 emulator->Url());
    // Watch what the emulator hands out while the client works.
    std::set<std::string> secrets;
    // Codes shows only what is listed at that moment, so the list is sampled throughout the run.
    // The set drops the repeats.
    while (client.Running()) {
        for (auto& [session, code] : emulator->Codes()) {
            secrets.insert(session);
            secrets.insert(code);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    ASSERT_EQ(client.Wait(), 0) << client.Stderr();
    // With no secrets gathered, the search of the log below would pass without having checked
    // anything.
    ASSERT_FALSE(secrets.empty()) << "the emulator never listed the code";

    Json saved = Json::parse(ReadFile(prefs), nullptr, false);
    EXPECT_EQ(saved.value("Last_Login_User", ""), "mobile_number");
    EXPECT_EQ(saved.value("mobile", ""), "9812345670");

    const std::string log = client.Log();
    EXPECT_NE(log.find("Verification code was successfully sent via SMS."), std::string::npos);
    EXPECT_NE(log.find("Phone Sign In successed."), std::string::npos);
    EXPECT_NE(log.find(R"("token_id":"***")"), std::string::npos);
    EXPECT_EQ(log.find("eyJ"), std::string::npos) << "an identity token reached the log";
    for (const auto& s : secrets) EXPECT_EQ(log.find(s), std::string::npos) << "secret in the log: " << s;

    // The verified device logs in again with the number alone.
    Client again(dir, "again");
    // The same preferences carry the saved number over, and the script neither opens the mobile
    // login nor types a code, so reaching the Dashboard proves that none was asked for.
    again.Start(ServerUrl(server), prefs, "wait-scene Dashboard 30\n", emulator->Url());
    EXPECT_EQ(again.Wait(), 0) << again.Stderr();
}

}  // namespace
