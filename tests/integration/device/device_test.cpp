/*
 * Checks the device layer against the real operating system: the installation id kept on disk, the
 * filter on links handed to the opener, and the answer to whether a server can be reached. The id
 * tests work in a temporary folder and build a new device for each reading, so only the store can
 * carry an id from one reading to the next. The reachability tests fork a child into a network
 * namespace that has only loopback, because the test process must keep its own network. The child
 * reports back through its exit status alone, and a machine that refuses the namespace skips those
 * tests.
 */
#include <gtest/gtest.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "integration/client_process.h"
#include "integration/net/net_dev_server.h"
#include "platform/device/device.h"
#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

class SystemDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in this buffer, so the string must be writable
        // and is copied to root only afterwards.
        std::string tmpl = (fs::temp_directory_path() / "tavorin-device-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
        tv::log::SetQuiet(true);
    }
    void TearDown() override {
        tv::log::SetQuiet(false);
        fs::remove_all(root);
    }
    // The id a fresh start of the client finds for the store in `stateDir`.
    static std::string IdFor(const fs::path& stateDir) {
        // The device is a temporary that dies with this statement, so a second call cannot be
        // answered from memory and has to go to the store.
        return tv::MakeSystemDevice({}, {stateDir.string()})->UniqueId();
    }
    static unsigned ModeOf(const fs::path& p) {
        struct stat st {};
        // 01000 lies outside the 0777 mask, so a missing file can never equal an expected mode.
        return stat(p.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000;
    }
    fs::path root;
};

bool IsIdText(const std::string& s) {
    // Upper-case digits do not count: 64 times 'A' has the right length and still fails here.
    return s.size() == 64 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string FirstLine(const fs::path& p) {
    std::ifstream in(p);
    // Stays empty when the file cannot be opened, which callers see as an empty first line.
    std::string line;
    std::getline(in, line);
    return line;
}

TEST_F(SystemDevice, IdIsRandomKeptPrivatelyAndOwnToEachInstallation) {
    const fs::path store = root / "home" / "config" / "tavorin";  // not there yet
    const std::string id = IdFor(store);
    EXPECT_TRUE(IsIdText(id)) << id;
    EXPECT_EQ(IdFor(store), id) << "the id must survive a restart";
    EXPECT_EQ(FirstLine(store / "device-id"), id);
    EXPECT_EQ(ModeOf(store / "device-id"), 0600u);
    EXPECT_EQ(ModeOf(store), 0700u);
    // The parent folder did not exist either, so the private mode has to hold for the whole chain
    // that was created, not just its last folder.
    EXPECT_EQ(ModeOf(root / "home"), 0700u);
    // Nothing readable by others goes into it: the machine id of this machine
    // is not in it, and a second installation here (a machine cloned from
    // the same image) is a different device.
    const std::string machine = FirstLine("/etc/machine-id");
    // Searching for an empty string succeeds at position 0, so without this guard a machine that
    // has no id file would fail the test.
    if (!machine.empty()) {
        EXPECT_EQ(id.find(machine), std::string::npos);
    }
    const std::string other = IdFor(root / "clone");
    EXPECT_TRUE(IsIdText(other));
    EXPECT_NE(other, id);
}

TEST_F(SystemDevice, AFileWithoutAnIdIsReplacedOnce) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"garbage", "not an id\n"},
        {"short id of an older build", "0123456789abcdef0123456789abcdef\n"},
        {"upper case", std::string(64, 'A') + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path store = root / c.name;
        fs::create_directories(store);
        // The unnamed stream closes at the end of the statement, so the text is on disk before the
        // device reads it.
        std::ofstream(store / "device-id") << c.text;
        const std::string id = IdFor(store);
        EXPECT_TRUE(IsIdText(id)) << id;
        EXPECT_EQ(IdFor(store), id);
        EXPECT_EQ(ModeOf(store / "device-id"), 0600u);
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(store)) names.push_back(e.path().filename().string());
        // The store may hold nothing else: a temporary file left over from the replacement would
        // show up here.
        EXPECT_EQ(names, std::vector<std::string>{"device-id"});
    }
}

TEST_F(SystemDevice, OfflineOverrideReportsNoNetwork) {
    auto dev = tv::MakeSystemDevice();
    // Set after the device was made, so the variable must take effect on a living device and not
    // only at construction.
    setenv("TAVORIN_FAKE_OFFLINE", "1", 1);
    EXPECT_FALSE(dev->NetworkReachable());
    unsetenv("TAVORIN_FAKE_OFFLINE");
}

TEST_F(SystemDevice, OnlyWebAndMailLinksAreOpened) {
    std::vector<std::string> opened;
    tv::DeviceHooks hooks;
    hooks.openUrl = [&](const std::string& u) {
        opened.push_back(u);
        return true;
    };
    auto dev = tv::MakeSystemDevice(hooks);
    struct Case {
        std::string url;
        bool opens;
    };
    // The scheme is matched without regard to case, but something must follow it, and a space, a
    // line break or a leading dash rejects the whole link.
    const Case cases[] = {
        {"https://t.me/tavorin_support", true},
        {"http://127.0.0.1:3000/Terms.php", true},
        {"HTTPS://EXAMPLE.ORG/x?a=1&b=2", true},
        {"mailto:support@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"tg://resolve?domain=x", false},
        {"https://", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"-https://example.org", false},
    };
    for (const auto& c : cases) {
        opened.clear();
        EXPECT_EQ(dev->OpenUrl(c.url), c.opens) << c.url;
        // The return value alone is not enough: a refused link must not reach the hook at all, and
        // an accepted one must reach it exactly once.
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
}

// Runs `body` in a child process on a network of its own whose only
// interface is loopback, as on a machine without any network card. The
// child's exit status, or -1 when this machine cannot make such a network.
int InLoopbackOnlyNetwork(const std::function<int()>& body) {
    // Read before the fork, because inside a new user namespace without a mapping these calls no
    // longer return the real ids.
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    pid_t pid = fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        if (unshare(CLONE_NEWNET) != 0) {
            // Without the right to make one: as the owner of a user namespace.
            if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) _exit(200);
            // The kernel lets an unprivileged process write gid_map only after setgroups is
            // denied, so this comes first. Each id is then mapped to itself, a range of one.
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << uid << " " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << gid << " " << gid << " 1";
        }
        int fd = socket(AF_INET, SOCK_DGRAM, 0);
        ifreq ifr{};
        std::strcpy(ifr.ifr_name, "lo");
        if (fd < 0 || ioctl(fd, SIOCGIFFLAGS, &ifr) != 0) _exit(201);
        ifr.ifr_flags = static_cast<short>(ifr.ifr_flags | IFF_UP);
        if (ioctl(fd, SIOCSIFFLAGS, &ifr) != 0) _exit(201);
        close(fd);
        // Leaves without running the exit handlers and static destructors copied from the test
        // process by the fork.
        _exit(body());
    }
    int status = 0;
    // A child killed by a signal gives 255, which callers treat as a failure; only the setup codes
    // 200 and 201 become -1 and lead to a skip.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return 255;
    const int code = WEXITSTATUS(status);
    return code == 200 || code == 201 ? -1 : code;
}

TEST(LoopbackOnlyMachine, AServerOnThisMachineIsReachable) {
    const int failed = InLoopbackOnlyNetwork([] {
        // Affects only the child's copy of the process, as do the environment changes below, so
        // the parent has nothing to restore.
        tv::log::SetQuiet(true);
        auto dev = tv::MakeSystemDevice();
        int bad = 0, bit = 1;
        auto expect = [&](bool got, bool want) {
            if (got != want) bad |= bit;
            bit <<= 1;
        };
        expect(dev->NetworkReachable(), false);  // nothing to reach yet
        for (const char* local : {"http://127.0.0.1:3000/", "ws://localhost:3000/socket.io/?EIO=4&transport=websocket",
                                  "wss://[::1]:3001/", "http://127.8.9.10/", "HTTP://LOCALHOST/"}) {
            dev->SetServerAddress(local);
            expect(dev->NetworkReachable(), true);
        }
        // The last local address is still set and was reachable a moment ago, so a negative answer
        // here can only come from the variable.
        setenv("TAVORIN_FAKE_OFFLINE", "1", 1);
        expect(dev->NetworkReachable(), false);  // the test aid still wins
        unsetenv("TAVORIN_FAKE_OFFLINE");
        // The third address begins like a loopback address but is a host name, so comparing
        // prefixes would wrongly accept it.
        for (const char* remote :
             {"https://game.example/", "ws://10.0.0.5:3000/", "http://127.0.0.1.example/", "junk"}) {
            dev->SetServerAddress(remote);
            expect(dev->NetworkReachable(), false);
        }
        return bad;
    });
    if (failed < 0) GTEST_SKIP() << "this machine cannot make a network namespace";
    EXPECT_EQ(failed, 0) << "failed checks, as bits in order: " << failed;
}

TEST(LoopbackOnlyMachine, TheClientLeavesTheSplashForALocalServer) {
    const std::string tmp = tv::nettest::MakeTempDir("tavorin-loopback-");
    const int rc = InLoopbackOnlyNetwork([&] {
        // Started inside the child, since a server in the parent's network could not be reached
        // from this loopback. 50 marks a server that did not start.
        tv::nettest::DevServer server;
        if (!server.Start()) return 50;
        std::ofstream(tmp + "/script.txt") << "wait-scene Login 30\n";
        // A client stopped after 60 seconds returns -1, which leaves the child as status 255 and
        // so counts as a failure, not as a skip.
        return tv::itest::RunClient({std::string(TAVORIN_BINARY_DIR) + "/tavorin", "--headless", "--server",
                                     "http://127.0.0.1:" + std::to_string(server.port()) + "/", "--script",
                                     tmp + "/script.txt", "--prefs", tmp + "/prefs.json", "--log", tmp + "/client.log"},
                                    60, tmp + "/stderr.txt");
    });
    // Read before the folder goes, and both happen before the skip, so a skipped run leaves
    // nothing behind.
    const std::string log = tv::itest::ReadAll(tmp + "/client.log");
    tv::nettest::RemoveTree(tmp);
    if (rc < 0) GTEST_SKIP() << "this machine cannot make a network namespace";
    EXPECT_EQ(rc, 0) << log;
}

}  // namespace
