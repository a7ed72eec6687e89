#pragma once
// The SDL backends headless, drawing off screen: for screenshots and frame
// benchmarks (the targets that link the backends).
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/render/sdl_platform.h"

namespace tvtest {

// The backends on SDL's dummy video and audio drivers, with the built assets.
inline bool InitHeadless(tv::SdlPlatform& platform) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    tv::SdlPlatform::Options o;
    o.headless = true;
    o.assetDir = (std::filesystem::path(TAVORIN_BINARY_DIR) / "assets").string();
    return platform.Init(o);
}

// build/screenshots, made when missing.
inline std::filesystem::path ScreenshotDir() {
    const std::filesystem::path out = std::filesystem::path(TAVORIN_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(out);
    return out;
}

}  // namespace tvtest
