// A Dragon Tiger round recorded against the development server (--record),
// then played back with no server at all (--replay), as fast as it goes and
// at its own pace: both replays show the same table to the pixel, the table
// the player saw at the moments the recorded run took its screenshots, and
// send what the player's client sent.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "integration/client_process.h"
#include "integration/net/net_dev_server.h"
#include "platform/json/json.h"

namespace fs = std::filesystem;

namespace {

using namespace tv::itest;

const char* const kShots[] = {"betting", "reveal", "payout"};

// The round's script. The recorded run plays it with its taps, and takes
// its screenshots when the frames come after its waits; a replay leaves the
// taps to the recording and takes each screenshot at the time the recording
// gives for it (`at`, by name), so that it shows the same moment of the
// round however late the recorded run's frames came.
std::string RoundScript(const std::string& shots, const std::string& prefix,
                        const std::map<std::string, double>* at = nullptr) {
    const std::string click = at ? "# " : "";
    auto shot = [&](const char* name, const char* wait) {
        std::ostringstream when;
        if (at && at->count(name))
            when << "wait-until " << std::setprecision(17) << at->at(name);
        else
            when << wait;
        return when.str() + "\nscreenshot " + shots + "/" + prefix + "_" + name + ".png\n";
    };
    return "wait-scene Login 20\n" + click + "click BTN_GUEST_LOGIN\n" +
           "wait-scene Dashboard 20\n"
           "wait-for Tile_DragonTiger/LoadScene 20\n" +
           click + "click Tile_DragonTiger/LoadScene\n" +
           "wait-scene DragonTiger 20\n"
           "expect-text TXT_Timer_Counter \"Start Betting : 3s\"\n" +
           click + "click Coin_50\n" + click + "click USER_SEND_BET_dragon\n" +
           "expect-text Txt_MyUser_Chips 9,950.00\n" + shot("betting", "wait 0.8") +
           "expect-text TXT_Timer_Counter \"Free Time\"\n" + shot("reveal", "wait 1.6") + shot("payout", "wait 1.9") +
           "dump " + shots + "/" + prefix + "_payout.json\n";
}

// When the recorded run took each of its screenshots, by name ("betting").
std::map<std::string, double> ShotTimes(const std::string& recording, const std::string& prefix) {
    std::map<std::string, double> out;
    std::istringstream in(ReadAll(recording));
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"screenshot\"") == std::string::npos) continue;
        Json e = Json::parse(line, nullptr, false);
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number()) continue;
        const std::string file = fs::path(e.value("screenshot", "")).stem().string();
        if (file.rfind(prefix + "_", 0) == 0) out[file.substr(prefix.size() + 1)] = e["t"].get<double>();
    }
    return out;
}

struct Picture {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
};

Picture Load(const std::string& path) {
    Picture p;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return p;
    p.w = s->w;
    p.h = s->h;
    p.px.resize(static_cast<size_t>(p.w) * p.h);
    for (int y = 0; y < p.h; ++y)
        std::memcpy(&p.px[static_cast<size_t>(y) * p.w], static_cast<uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(p.w) * 4);
    SDL_FreeSurface(s);
    return p;
}

// Share of pixels that differ by more than a small step in any channel.
double Differing(const Picture& a, const Picture& b) {
    if (a.w != b.w || a.h != b.h || a.px.empty()) return 1;
    size_t n = 0;
    for (size_t i = 0; i < a.px.size(); ++i) {
        for (int c = 0; c < 32; c += 8) {
            int d = static_cast<int>((a.px[i] >> c) & 0xff) - static_cast<int>((b.px[i] >> c) & 0xff);
            if (d > 24 || d < -24) {
                ++n;
                break;
            }
        }
    }
    return static_cast<double>(n) / static_cast<double>(a.px.size());
}

// Every text on screen by its node's path, the countdown left out (a frame
// either side of a second's turn shows the next number).
void ShownTexts(const Json& n, std::map<std::string, std::string>& out) {
    const std::string path = n.value("path", "");
    if (n.contains("rect") && n.contains("text") && path.find("TXT_Timer_Counter") == std::string::npos)
        out[path] = n["text"].get<std::string>();
    if (n.contains("children"))
        for (const Json& c : n["children"]) ShownTexts(c, out);
}

std::map<std::string, std::string> ShownTexts(const std::string& dumpFile) {
    std::map<std::string, std::string> out;
    Json j = Json::parse(ReadAll(dumpFile), nullptr, false);
    if (j.is_discarded()) return out;
    for (const char* root : {"scene", "persistent"})
        if (j.contains(root)) ShownTexts(j[root], out);
    return out;
}

TEST(DTReplay, ARecordedRoundPlaysBackWithoutTheServerToTheSameScreens) {
    tv::nettest::DevServer server({"--fast", "--seed", "11"});
    ASSERT_TRUE(server.Start());
    // Betting stays open until the player's bet is in, however slowly a busy
    // machine brings the tap.
    ASSERT_EQ(server.Admin("/admin/dragon_tiger/hold", {{"phase", "betting"}, {"until", "stakes"}}), 200);
    const std::string tmp = tv::nettest::MakeTempDir("tavorin-replay-");
    const std::string shots = std::string(TAVORIN_BINARY_DIR) + "/screenshots/replay";
    fs::remove_all(shots);
    fs::create_directories(shots);
    const std::string bin = std::string(TAVORIN_BINARY_DIR) + "/tavorin";
    const std::string assets = std::string(TAVORIN_BINARY_DIR) + "/assets";
    const std::string cache = tmp + "/cache";

    // The table's package is on the device before the recorded run, as it is
    // when the replay runs.
    std::ofstream(tmp + "/fetch.txt") << kGuestToLobby
                                      << "click Tile_DragonTiger/DownloadScene\n"
                                         "wait-for Tile_DragonTiger/LoadScene 30\n";
    ASSERT_EQ(RunClient(ClientArgs(server, tmp + "/fetch.txt", tmp + "/fetch-prefs.json", {"--cache", cache}), 90,
                        tmp + "/fetch.err"),
              0)
        << ReadAll(tmp + "/fetch.err");

    const std::string recording = tmp + "/round.jsonl";
    std::ofstream(tmp + "/live.txt") << RoundScript(shots, "live");
    int rc = RunClient(ClientArgs(server, tmp + "/live.txt", tmp + "/prefs.json",
                                  {"--cache", cache, "--record", recording, "--log", tmp + "/live.log"}),
                       120, tmp + "/live.err");
    ASSERT_EQ(rc, 0) << ReadAll(tmp + "/live.err");
    server.Kill(SIGTERM);  // the replays have no server

    // No secret reaches the file, and it carries the round both ways.
    const std::string text = ReadAll(recording);
    EXPECT_NE(text.find("\"socket\":\"out\",\"event\":\"req\",\"payload\":{\"en\":\"DRAGON_TIGER_PLACE_BET\""),
              std::string::npos);
    EXPECT_NE(text.find("DRAGON_TIGER_WINNER_DECLARE"), std::string::npos);
    EXPECT_NE(text.find("\"input\":\"down\""), std::string::npos);
    const auto at = ShotTimes(recording, "live");
    ASSERT_EQ(at.size(), std::size(kShots)) << "the recording names the run's screenshots";

    std::ofstream(tmp + "/replay.txt") << RoundScript(shots, "fast", &at);
    std::ofstream(tmp + "/paced.txt") << RoundScript(shots, "paced", &at);
    for (const char* mode : {"fast", "paced"}) {
        SCOPED_TRACE(mode);
        const bool fast = std::string(mode) == "fast";
        std::vector<std::string> args = {
            bin,        "--headless", "--script", tmp + (fast ? "/replay.txt" : "/paced.txt"),
            "--cache",  cache,        "--assets", assets,
            "--replay", recording,    "--log",    tmp + "/" + mode + ".log"};
        if (fast) args.push_back("--replay-fast");
        EXPECT_EQ(RunClient(args, 120, tmp + "/" + mode + ".err"), 0) << ReadAll(tmp + "/" + mode + ".err");
        const std::string log = ReadAll(tmp + "/" + mode + ".log");
        EXPECT_NE(log.find("replay: done, 0 request(s) differed from the recording"), std::string::npos)
            << Tail(log, 6000);
        EXPECT_EQ(log.find("has no answer in the recording"), std::string::npos);
    }

    for (const char* shot : kShots) {
        SCOPED_TRACE(shot);
        const std::string name = std::string("_") + shot + ".png";
        const std::string fast = ReadAll(shots + "/fast" + name), paced = ReadAll(shots + "/paced" + name);
        ASSERT_GT(fast.size(), 100u * 1024u);
        // One run, however fast it was played.
        EXPECT_TRUE(fast == paced);
        // And the table the player saw: the replay ran the recorded frames,
        // so the recorded frame comes out again, but for the odd pixel.
        const double off = Differing(Load(shots + "/live" + name), Load(shots + "/fast" + name));
        EXPECT_LT(off, 0.01) << off;
    }
    // A few pixels can hide a wrong figure: every name, wallet, stake and
    // result of the paid round as the recorded run showed them.
    const auto live = ShownTexts(shots + "/live_payout.json");
    EXPECT_GT(live.size(), 20u);
    EXPECT_EQ(ShownTexts(shots + "/fast_payout.json"), live);
    EXPECT_EQ(ShownTexts(shots + "/paced_payout.json"), live);
    // Kept for a look when something differed.
    if (!HasFailure()) tv::nettest::RemoveTree(tmp);
}

}  // namespace
