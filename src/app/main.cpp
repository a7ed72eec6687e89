// tavorin: the player's client.
//
//   tavorin [--server URL] [--headless] [--script FILE] [--prefs FILE]
//           [--log FILE] [--log-stderr] [--size WxH] [--assets DIR] [--cache DIR]
//           [--record FILE | --replay FILE [--replay-fast]]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <random>
#include <string>
#include <thread>

#include "app/app_modules.h"
#include "app/record_replay.h"
#include "games/table/hub.h"
#include "platform/user_dirs.h"
#include "ui/connection_notices.h"
#include "ui/labels.h"
#include "platform/audio/audio_source.h"
#include "platform/automation/automation.h"
#include "platform/device/device.h"
#include "platform/device/gallery.h"
#include "platform/http/http.h"
#include "platform/image/picture.h"
#include "platform/log.h"
#include "platform/net/socketio.h"
#include "platform/prefs/prefs.h"
#include "platform/render/sdl_platform.h"
#include "platform/runtime.h"
#include "platform/timer/clock.h"
#include "platform/services.h"
#include "app/automation_commands.h"
#include "session/modules.h"
#include "session/packages/packages.h"
#include "session/recording.h"
#include "session/session.h"
#include "session/socket_handler.h"

namespace {

// glibc raises its mmap threshold each time a large block is freed; after
// the first scene change full-screen surfaces then come from the heap, and
// the holes they leave stay resident. A fixed threshold keeps every picture
// buffer in a mapping of its own that goes back to the system when freed.
// The few other threads (name lookups, audio) need no arenas of their own.
void TuneAllocator() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    mallopt(M_ARENA_MAX, 1);
#endif
}

struct Args {
    std::string server, script, prefs, log, assets = TAVORIN_DEFAULT_ASSETS, cache, record, replay;
    bool headless = false, replayFast = false;
    bool logStderr = false;
    int width = 1280, height = 720;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: tavorin [--server URL] [--headless] [--script FILE] [--prefs FILE] [--log FILE]"
                 " [--log-stderr] [--size WxH] [--assets DIR] [--cache DIR]"
                 " [--record FILE | --replay FILE [--replay-fast]]\n");
}

bool Parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        std::string k = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        if (k == "--headless") {
            a.headless = true;
        } else if (k == "--server") {
            if (!value(a.server)) return false;
        } else if (k == "--script") {
            if (!value(a.script)) return false;
        } else if (k == "--prefs") {
            if (!value(a.prefs)) return false;
        } else if (k == "--log") {
            if (!value(a.log)) return false;
        } else if (k == "--log-stderr") {
            a.logStderr = true;
        } else if (k == "--assets") {
            if (!value(a.assets)) return false;
        } else if (k == "--cache") {
            if (!value(a.cache)) return false;
        } else if (k == "--record") {
            if (!value(a.record)) return false;
        } else if (k == "--replay") {
            if (!value(a.replay)) return false;
        } else if (k == "--replay-fast") {
            a.replayFast = true;
        } else if (k == "--size") {
            std::string s;
            if (!value(s) || std::sscanf(s.c_str(), "%dx%d", &a.width, &a.height) != 2 || a.width < 160 ||
                a.height < 90)
                return false;
        } else {
            return false;
        }
    }
    // A replay is not recorded again, and only a replay can run fast.
    if (!a.record.empty() && !a.replay.empty()) return false;
    if (a.replayFast && a.replay.empty()) return false;
    return true;
}

// A replay's clock past the recorded frames: one frame's time a frame,
// however fast frames come.
constexpr double kReplayFrame = 1.0 / 60;

// Beside the packages in the cache folder: rasters are made again from the
// pictures whenever they are missing.
std::string PictureCacheDir(const std::string& cache) {
    if (!cache.empty()) return cache + "/.pictures";
    const std::string user = tv::UserCacheDir();
    return user.empty() ? std::string() : user + "/pictures";
}

}  // namespace

int main(int argc, char** argv) {
    TuneAllocator();
    Args args;
    if (!Parse(argc, argv, args)) {
        Usage();
        return 2;
    }
    if (!args.log.empty()) tv::log::SetFile(args.log);
    tv::log::SetEcho(args.logStderr);

    const bool replaying = !args.replay.empty();
    recording::Replay replay;
    recording::Recorder recorder;
    if (replaying) {
        std::string error;
        if (!replay.Load(args.replay, &error)) {
            std::fprintf(stderr, "tavorin: %s\n", error.c_str());
            return 2;
        }
        // The server it was recorded against, whose addresses it holds.
        args.server = replay.Start().value("server", "");
    }

    tv::Automation automation;
    session::AddAutomationCommands(automation);
    if (!args.script.empty() && !automation.LoadFile(args.script)) {
        std::fprintf(stderr, "%s\n", automation.message().c_str());
        return 2;
    }

    tv::SdlPlatform platform;
    tv::SdlPlatform::Options opt;
    opt.headless = args.headless;
    opt.width = args.width;
    opt.height = args.height;
    opt.assetDir = args.assets;
    opt.deferAudio = true;
    opt.pictureCache = PictureCacheDir(args.cache);
    labels::SetAssetDir(args.assets);
    if (!platform.Init(opt)) {
        std::fprintf(stderr, "tavorin: could not start the display\n");
        return 1;
    }

    std::unique_ptr<tv::Http> http = replaying ? replay.MakeHttp() : tv::MakeCurlHttp();
    // A replay starts from the recorded preferences and never writes the
    // player's own.
    const std::string prefsPath = args.prefs.empty() ? tv::Prefs::DefaultPath() : args.prefs;
    tv::Prefs prefs(replaying ? std::string() : prefsPath);
    if (replaying) app::RestorePrefs(replay.Start(), prefs);
    tv::DeviceHooks hooks;
    hooks.openUrl = [&](const std::string& u) { return platform.OpenUrl(u); };
    hooks.setClipboard = [&](const std::string& t) { platform.SetClipboard(t); };
    hooks.clipboard = [&] { return platform.Clipboard(); };
    hooks.keepAwake = [&](bool on) { platform.SetKeepAwake(on); };
    tv::SystemDeviceOptions deviceOptions;
    // The device id lives beside the preference file in use.
    const auto slash = prefsPath.find_last_of('/');
    deviceOptions.stateDir = slash == std::string::npos ? "." : slash == 0 ? "/" : prefsPath.substr(0, slash);
    std::unique_ptr<tv::Device> device = tv::MakeSystemDevice(hooks, deviceOptions);
    // The tables' chance (where chips land) is the recorded run's.
    const uint32_t seed = replaying ? replay.Start().value("seed", 0u) : std::random_device{}();
    tablekit::Random().seed(seed);
    if (replaying) {
        device = app::ReplayDevice(std::move(device), replay.Start().value("device_id", ""));
    } else if (!args.record.empty()) {
        std::string error;
        if (!recorder.Open(args.record, app::RecordingStart(args.server, prefs, seed), &error)) {
            std::fprintf(stderr, "tavorin: %s\n", error.c_str());
            return 2;
        }
        http = recording::RecordHttp(std::move(http), recorder);
    }
    auto images = tv::MakeSdlImageCodec();
    // A headless run has no desktop to show a file chooser on.
    auto gallery = tv::MakeDesktopGallery(!args.headless);

    tv::SetRenderer(&platform.renderer());
    tv::SetAudio(&platform.audio());
    tv::SetHttp(http.get());
    tv::SetPrefs(&prefs);
    tv::SetDevice(device.get());
    tv::SetImages(images.get());
    tv::SetGallery(gallery.get());

    tv::SteadyClock steady;
    tv::ManualClock replayClock;
    tv::Clock& clock = replaying ? static_cast<tv::Clock&>(replayClock) : steady;
    int exitCode = 0;
    {
        tv::Runtime rt(clock);
        rt.pollers.push_back([&] { http->Poll(); });
        rt.pollers.push_back([&] { gallery->Poll(); });
        rt.pollers.push_back([] {
            if (SocketHandler::Inst && SocketHandler::Inst->socket) SocketHandler::Inst->socket->Poll();
        });
        SocketHandler::factory = [&]() -> std::unique_ptr<tv::net::SocketIoClient> {
            if (replaying) return replay.MakeSocket();
            if (recorder.IsOpen()) return recording::RecordSocket(tv::net::MakeBeastSocketIo(), recorder);
            return tv::net::MakeBeastSocketIo();
        };

        SessionOptions so;
        so.serverOverride = args.server;
        if (!args.server.empty()) so.probeUrl = args.server;
        packages::SetCacheDir(args.cache);
        app::RegisterModules();
        bool started = true;
        try {
            session::Build(rt.scenes, so);
            connection_ui::Build(*rt.scenes.Persistent());
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tavorin: %s\n", e.what());
            exitCode = 1;
            started = false;
        }
        rt.scenes.Load(modules::kSplash);

        const bool scripted = !args.script.empty();
        const std::chrono::duration<double> frame = std::chrono::microseconds(16667);
        std::chrono::duration<double> pace = frame;
        auto next = std::chrono::steady_clock::now();
        double lastReal = clock.Now();
        std::vector<tv::InputEvent> events;
        bool firstFrame = false;
        while (started) {
            events.clear();
            platform.PumpEvents(events);
            if (replaying) {
                // The recorded player's hands, not the one watching.
                std::erase_if(events, [](const tv::InputEvent& e) { return e.kind != tv::InputEvent::Kind::Quit; });
                if (rt.frame > 0) {
                    // The recorded run's frames, one for one, at its pace.
                    const double before = replayClock.Now();
                    const auto t = replay.FrameTime(rt.frame);
                    replayClock.Set(t && *t > before ? *t : before + kReplayFrame);
                    pace = std::chrono::duration<double>(replayClock.Now() - before);
                }
                replay.Inputs(replayClock.Now(), events);
            }
            double now = clock.Now();
            if (scripted) {
                // The script's seconds are the client's own: a frame that
                // stalls counts no more than the runtime lets it, so a
                // script's waits and a recording's times agree.
                auto st = automation.Tick(std::min(now - lastReal, static_cast<double>(rt.maxDelta)), events);
                if (st != tv::Automation::Status::Running) {
                    if (st != tv::Automation::Status::Passed)
                        std::fprintf(stderr, "script: %s\n", automation.message().c_str());
                    exitCode = automation.ExitCode();
                    break;
                }
            }
            lastReal = now;
            rt.Step(events);
            if (recorder.IsOpen()) {
                recorder.Input(events);
                recorder.Frame(rt.frame - 1);
                recorder.Flush();
            }
            if (rt.input.quitRequested) break;
            // Without a script a replay ends a second after its last entry.
            if (replaying && !scripted && rt.realTime > replay.Length() + 1) break;
            rt.Render(platform.renderer());
            if (!firstFrame) {
                firstFrame = true;
                // Start-up benchmarks wait for this line.
                tv::log::Line("render: first frame");
                platform.StartAudio();
            }
            if (!automation.pendingScreenshot.empty()) {
                automation.screenshotDone = platform.renderer().Screenshot(automation.pendingScreenshot);
                if (automation.screenshotDone) {
                    tv::log::Line("screenshot " + automation.pendingScreenshot);
                    if (recorder.IsOpen()) recorder.Screenshot(automation.pendingScreenshot);
                }
                automation.pendingScreenshot.clear();
            }
            if (replaying && args.replayFast) continue;
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(pace);
            auto t = std::chrono::steady_clock::now();
            if (next > t)
                std::this_thread::sleep_until(next);
            else if (t - next > std::chrono::milliseconds(100))
                next = t;  // we fell behind: do not try to catch up
        }
        SocketHandler::factory = nullptr;
        if (replaying) {
            const int differed = replay.Divergences();
            tv::log::Line("replay: done, " + std::to_string(differed) + " request(s) differed from the recording");
        }
    }
    tv::SetGallery(nullptr);
    tv::SetImages(nullptr);
    tv::SetDevice(nullptr);
    tv::SetPrefs(nullptr);
    tv::SetHttp(nullptr);
    tv::SetAudio(nullptr);
    tv::SetRenderer(nullptr);
    return exitCode;
}
