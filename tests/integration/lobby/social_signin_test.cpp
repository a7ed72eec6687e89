// The social sign-in of the share screen against the development server's
// stand-in of the network's Graph API, over real HTTP on loopback: the client
// shows the device code, a person confirms it on the network's page, the
// client's polling sees it and it reads the person's details.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "integration/client_process.h"
#include "integration/net/net_dev_server.h"
#include "platform/json/json.h"

namespace fs = std::filesystem;

namespace {

using namespace tv::itest;

// The text of the first node called `name` in a dump of the node tree.
std::string TextOf(const Json& node, const std::string& name) {
    if (!node.is_object()) return {};
    if (node.value("name", "") == name && node.contains("text") && node["text"].is_string())
        return node["text"].get<std::string>();
    // The dump holds the scene and the persistent root; nodes hold children.
    for (const char* key : {"scene", "persistent"})
        if (node.contains(key))
            if (std::string t = TextOf(node[key], name); !t.empty()) return t;
    if (node.contains("children"))
        for (const Json& c : node["children"])
            if (std::string t = TextOf(c, name); !t.empty()) return t;
    return {};
}

// POST of an HTML form to the server, as the person's browser would send it.
int PostForm(int port, const std::string& path, const std::string& body) {
    const std::string cmd = "curl -s -o /dev/null -w '%{http_code}' -X POST --data '" + body +
                            "' http://127.0.0.1:" + std::to_string(port) + path;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return 0;
    char buf[16] = {};
    const size_t n = fread(buf, 1, sizeof buf - 1, p);
    pclose(p);
    return n ? std::atoi(buf) : 0;
}

struct SocialSignIn : ClientTest {};

TEST_F(SocialSignIn, DeviceCodeConfirmedOnTheNetworksPageSignsTheClientIn) {
    tv::nettest::DevServer server({"--fast"});
    ASSERT_TRUE(server.Start());
    const std::string shots = FreshScreenshots({"engage_social_code.png"});
    const std::string dump = tmp + "/tree.json";
    std::ofstream(script) << kGuestToLobby
                          << "click OPEN_Share_SC\n"
                             "expect-open Share\n"
                             "wait 0.4\n"
                             "click LoginFB\n"
                             "expect-open FB_Device_Code 10\n"
                             "wait 0.4\n"
                             "screenshot " +
                                 shots +
                                 "/engage_social_code.png\n"
                                 "dump " +
                                 dump +
                                 "\n"
                                 "expect-closed FB_Device_Code 30\n"
                                 "wait 1\n";

    // The person: reads the code off the screen and confirms it on the page.
    std::atomic<bool> done{false};
    std::atomic<int> confirmed{0};
    std::thread person([&] {
        std::string code;
        while (!done && code.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            Json tree = Json::parse(ReadAll(dump), nullptr, false);
            if (!tree.is_discarded()) code = TextOf(tree, "TxtUserCode");
        }
        if (!code.empty())
            confirmed = PostForm(server.port(), "/social/device", "user_code=" + code + "&name=Tavorin+Tester");
    });
    int rc = RunClient(ClientArgs(server, script, tmp + "/prefs.json", {"--log", log}), 90, tmp + "/stderr.txt");
    done = true;
    person.join();
    const std::string clientLog = ReadAll(log);
    EXPECT_EQ(rc, 0) << Tail(clientLog, 6000);
    EXPECT_EQ(confirmed.load(), 200);
    EXPECT_NE(clientLog.find("social: app activation reported"), std::string::npos);
    EXPECT_NE(clientLog.find(R"(social user: {"id":)"), std::string::npos);
    EXPECT_NE(clientLog.find(R"("name":"Tavorin Tester")"), std::string::npos);
    EXPECT_EQ(clientLog.find("Login Error"), std::string::npos);
    EXPECT_GT(ReadAll(shots + "/engage_social_code.png").size(), 100u * 1024u);
}

}  // namespace
