// The picture loader fetches a real picture from the development server and
// shows it in an image element.
#include <gtest/gtest.h>

#include "integration/net/net_dev_server.h"
#include "platform/http/http.h"
#include "platform/render/sdl_platform.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "session/overlays.h"
#include "session/state.h"
#include "support/headless.h"

namespace {

// A headless renderer and a curl client are installed as global services, and a runtime is stepped
// by hand while its poller moves the HTTP transfers along. The loader first gets a picture that
// exists, then one that doesn't, and the image's texture is checked after each. The runtime lives
// in an inner block so that it is gone before the services it uses.
TEST(PictureLoader, LoadsAServerPictureIntoAnImage) {
    tv::nettest::DevServer server;
    ASSERT_TRUE(server.Start());
    tv::SdlPlatform platform;
    ASSERT_TRUE(tvtest::InitHeadless(platform));
    auto http = tv::MakeCurlHttp();
    tv::SetRenderer(&platform.renderer());
    tv::SetHttp(http.get());
    tv::SteadyClock clock;
    {
        tv::Runtime rt(clock);
        rt.pollers.push_back([&] { http->Poll(); });
        tv::Node* s = rt.scenes.Persistent()->Add("Session");
        s->AddBehaviour<GS>();
        auto* config = s->AddBehaviour<Config>(ServerType::Local, ConnectionType::WebSocket, "1.5");
        // The port is known only once the server has started, and LoadIMG below is given relative
        // paths.
        config->BaseURL = "http://127.0.0.1:" + std::to_string(server.port()) + "/";
        tv::Node* pic = tv::MakeNode(rt.scenes.Persistent(), "Avatar", {0, 0}, {128, 128});
        auto* loader = pic->AddBehaviour<IMGLoader>();
        loader->LoadIMG("images/avatars/1.png", false, false);
        // The loop ends on success or after 15 s, and the assertion after it tells the two apart.
        double until = clock.Now() + 15;
        while (!loader->isLoaded && clock.Now() < until) rt.Step({});
        ASSERT_TRUE(loader->isLoaded);
        tv::Vec2 size = platform.renderer().TextureSize(pic->image->texture);
        EXPECT_GT(size.x, 8);
        EXPECT_GT(size.y, 8);

        // A missing picture leaves the one shown.
        tv::TextureId shown = pic->image->texture;
        loader->LoadIMG("images/avatars/none.png", false, false);
        // This wait watches pending requests, not isLoaded, because no new picture is expected to
        // arrive.
        until = clock.Now() + 2;
        while (http->Pending() && clock.Now() < until) rt.Step({});
        EXPECT_EQ(pic->image->texture, shown);
    }
    // The globals are cleared while http and platform still exist, so they are not left pointing
    // at destroyed objects.
    tv::SetHttp(nullptr);
    tv::SetRenderer(nullptr);
}

}  // namespace
