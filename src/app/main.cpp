// tavorin: the player's client.
//
//   tavorin [--server URL] [--headless] [--script FILE] [--prefs FILE]
//           [--log FILE] [--log-stderr] [--size WxH] [--assets DIR] [--cache DIR]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>

#include "app/app_modules.h"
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
#include "platform/services.h"
#include "app/automation_commands.h"
#include "session/modules.h"
#include "session/packages/packages.h"
#include "session/session.h"
#include "session/socket_handler.h"

namespace {

struct Args {
    std::string server, script, prefs, log, assets = TAVORIN_DEFAULT_ASSETS, cache;
    bool headless = false;
    bool logStderr = false;
    int width = 1280, height = 720;
};

void Usage() {
    std::fprintf(stderr,
                 "usage: tavorin [--server URL] [--headless] [--script FILE] [--prefs FILE] [--log FILE]"
                 " [--log-stderr] [--size WxH] [--assets DIR] [--cache DIR]\n");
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
        } else if (k == "--size") {
            std::string s;
            if (!value(s) || std::sscanf(s.c_str(), "%dx%d", &a.width, &a.height) != 2 || a.width < 160 ||
                a.height < 90)
                return false;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!Parse(argc, argv, args)) {
        Usage();
        return 2;
    }
    if (!args.log.empty()) tv::log::SetFile(args.log);
    tv::log::SetEcho(args.logStderr);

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
    labels::SetAssetDir(args.assets);
    if (!platform.Init(opt)) {
        std::fprintf(stderr, "tavorin: could not start the display\n");
        return 1;
    }

    auto http = tv::MakeCurlHttp();
    tv::Prefs prefs(args.prefs.empty() ? tv::Prefs::DefaultPath() : args.prefs);
    tv::DeviceHooks hooks;
    hooks.openUrl = [&](const std::string& u) { return platform.OpenUrl(u); };
    hooks.setClipboard = [&](const std::string& t) { platform.SetClipboard(t); };
    hooks.clipboard = [&] { return platform.Clipboard(); };
    hooks.keepAwake = [&](bool on) { platform.SetKeepAwake(on); };
    auto device = tv::MakeSystemDevice(hooks);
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

    tv::SteadyClock clock;
    int exitCode = 0;
    {
        tv::Runtime rt(clock);
        rt.pollers.push_back([&] { http->Poll(); });
        rt.pollers.push_back([&] { gallery->Poll(); });
        rt.pollers.push_back([] {
            if (SocketHandler::Inst && SocketHandler::Inst->socket) SocketHandler::Inst->socket->Poll();
        });
        SocketHandler::factory = [] { return tv::net::MakeBeastSocketIo(); };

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
        const auto frame = std::chrono::microseconds(16667);
        auto next = std::chrono::steady_clock::now();
        double lastReal = clock.Now();
        std::vector<tv::InputEvent> events;
        bool firstFrame = false;
        while (started) {
            events.clear();
            platform.PumpEvents(events);
            double now = clock.Now();
            if (scripted) {
                auto st = automation.Tick(now - lastReal, events);
                if (st != tv::Automation::Status::Running) {
                    if (st != tv::Automation::Status::Passed)
                        std::fprintf(stderr, "script: %s\n", automation.message().c_str());
                    exitCode = automation.ExitCode();
                    break;
                }
            }
            lastReal = now;
            rt.Step(events);
            if (rt.input.quitRequested) break;
            rt.Render(platform.renderer());
            if (!firstFrame) {
                firstFrame = true;
                // Start-up benchmarks wait for this line.
                tv::log::Line("render: first frame");
                platform.StartAudio();
            }
            if (!automation.pendingScreenshot.empty()) {
                automation.screenshotDone = platform.renderer().Screenshot(automation.pendingScreenshot);
                if (automation.screenshotDone) tv::log::Line("screenshot " + automation.pendingScreenshot);
                automation.pendingScreenshot.clear();
            }
            next += frame;
            auto t = std::chrono::steady_clock::now();
            if (next > t)
                std::this_thread::sleep_until(next);
            else if (t - next > std::chrono::milliseconds(100))
                next = t;  // we fell behind: do not try to catch up
        }
        SocketHandler::factory = nullptr;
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
