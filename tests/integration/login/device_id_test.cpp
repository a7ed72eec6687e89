// The device id against the development server: each installation makes its
// own (two on one machine, as on machines cloned from one image, are two
// guests), it is kept privately beside the preferences, and neither the
// client's log nor the server's ever shows it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "integration/client_process.h"
#include "integration/net/net_dev_server.h"

namespace {

using tv::itest::ReadAll;

// Each object stands for one machine's install, with everything it owns under its own temporary
// directory. Run creates that directory and sets dir and log, so Id and Mode have nothing to read
// before it, and it is meant to run once per object, since the destructor removes only the last
// dir.
struct Installation {
    std::string dir, log;
    // The script ends by comparing the lobby name with guest, so a return of 0 means both that the
    // login worked and that the server handed out the expected account.
    int Run(const tv::nettest::DevServer& server, const std::string& guest) {
        dir = tv::nettest::MakeTempDir("tavorin-install-");
        log = dir + "/client.log";
        std::ofstream(dir + "/script.txt") << "wait-scene Login 30\n"
                                              "click BTN_GUEST_LOGIN\n"
                                              "wait-scene Dashboard 30\n"
                                              "expect-text Txt_Dash_Name "
                                           << guest << "\n";
        // Nothing here creates store/, so the mode checked on it later is the one the client
        // chose.
        return tv::itest::RunClient({std::string(TAVORIN_BINARY_DIR) + "/tavorin", "--headless", "--server",
                                     "http://127.0.0.1:" + std::to_string(server.port()) + "/", "--script",
                                     dir + "/script.txt", "--prefs", dir + "/store/prefs.json", "--log", log},
                                    90, dir + "/stderr.txt");
    }
    // A missing file gives an empty string, which the length check of 64 then reports.
    std::string Id() const {
        std::ifstream in(dir + "/store/device-id");
        std::string id;
        std::getline(in, id);
        return id;
    }
    // The mask keeps only the nine permission bits, so 01000 can never equal a real result and
    // marks a failed stat.
    unsigned Mode(const std::string& path) const {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 01000;
    }
    ~Installation() { tv::nettest::RemoveTree(dir); }
};

// The guests are numbered in order on a fresh server, so the second install gets 100002 only if
// its id differs from the first one's.
TEST(DeviceId, EachInstallationIsItsOwnGuestAndTheIdIsNeverLogged) {
    auto server = tv::nettest::DevServer::Verbose();
    ASSERT_TRUE(server.Start());
    Installation first, second;
    ASSERT_EQ(first.Run(server, "Guest100001"), 0) << ReadAll(first.log);
    ASSERT_EQ(second.Run(server, "Guest100002"), 0) << ReadAll(second.log);

    for (const Installation* i : {&first, &second}) {
        SCOPED_TRACE(i->dir);
        const std::string id = i->Id();
        EXPECT_EQ(id.size(), 64u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        EXPECT_EQ(i->Mode(i->dir + "/store/device-id"), 0600u);
        EXPECT_EQ(i->Mode(i->dir + "/store"), 0700u);
        const std::string log = ReadAll(i->log);
        EXPECT_NE(log.find(R"("en":"PLAY_AS_GUEST")"), std::string::npos) << log;
        // The masked field shows that the request really was logged, so the absence of the id
        // below means something.
        EXPECT_NE(log.find(R"("device_id":"***")"), std::string::npos) << log;
        EXPECT_EQ(log.find(id), std::string::npos) << "the device id in the client log";
        EXPECT_EQ(server.StderrText().find(id), std::string::npos) << "the device id in the server log";
        // The development server answers the probe with 404: still a network.
        EXPECT_NE(log.find("Internet Available!"), std::string::npos) << log;
    }
    EXPECT_NE(first.Id(), second.Id());
    const std::string serverLog = server.StderrText();
    EXPECT_NE(serverLog.find("req PLAY_AS_GUEST"), std::string::npos) << serverLog;
    EXPECT_NE(serverLog.find(R"("device_id":"***")"), std::string::npos) << serverLog;
}

}  // namespace
