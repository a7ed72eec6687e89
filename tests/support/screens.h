#pragma once
// A unit fixture's scene drawn by the real SDL renderer, headless, into PNG
// files under the build folder for a person to look at; and the check that
// a picture shows a scene, not a blank or single-colour frame. For the
// integration tests (they link the backends).
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/services.h"
#include "support/headless.h"

namespace tvtest {

// `F` (a game's unit fixture) made with `args`, its pictures loaded by the
// real renderer.
template <class F>
struct Screens {
    tv::SdlPlatform platform;
    std::unique_ptr<F> f;
    std::filesystem::path out = ScreenshotDir();

    template <class... Args>
    explicit Screens(Args&&... args) {
        EXPECT_TRUE(InitHeadless(platform));
        f = std::make_unique<F>(std::forward<Args>(args)...);
        tv::SetRenderer(&platform.renderer());  // pictures the scene loads itself
        tv::log::SetQuiet(true);
    }
    ~Screens() {
        f.reset();
        tv::SetRenderer(nullptr);
    }

    // Two frames so that pictures and text are in the caches, then the file.
    std::string Shot(const std::string& name) {
        const std::string path = (out / (name + ".png")).string();
        std::filesystem::remove(path);
        for (int i = 0; i < 2; ++i) f->rt->Render(platform.renderer());
        EXPECT_TRUE(platform.renderer().Screenshot(path));
        return path;
    }

    // A tap on `tap`, then `wait` seconds of frames (none at 0), then the
    // picture `shot` when named.
    struct Step {
        const char* tap;
        double wait = 0;
        const char* shot = nullptr;
    };
    // The steps in order; the pictures taken join `shots`.
    void Walk(std::vector<std::string>& shots, std::initializer_list<Step> steps) {
        for (const Step& st : steps) {
            f->tvtest::Fixture::Tap(f->N(st.tap));
            if (st.wait > 0) f->Advance(st.wait);
            if (st.shot) shots.push_back(Shot(st.shot));
        }
    }
};

// The PNG at `path` holds a scene: over a hundred colours on a 7-pixel grid.
inline void ExpectPicture(const std::string& path) {
    SCOPED_TRACE(path);
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    SDL_Surface* px = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(px, nullptr);
    std::set<uint32_t> colours;
    for (int y = 0; y < px->h; y += 7)
        for (int x = 0; x < px->w; x += 7)
            colours.insert(static_cast<const uint32_t*>(px->pixels)[y * px->pitch / 4 + x] & 0xf0f0f0u);
    SDL_FreeSurface(px);
    EXPECT_GT(colours.size(), 100u);  // a table, not a blank or single-colour frame
}

}  // namespace tvtest
