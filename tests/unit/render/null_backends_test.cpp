// The null renderer and silent audio stand in for SDL in every logic test, so
// what they answer must look like what the real backends answer.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/render/renderer.h"

namespace {

TEST(NullRenderer, RefusesBytesThatAreNotAPicture) {
    tv::NullRenderer r;
    const struct {
        std::vector<uint8_t> bytes;
        bool picture;
    } cases[] = {
        {{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0}, true},
        {{0xff, 0xd8, 0xff, 0xe0}, true},
        {{}, false},
        {{'<', 'h', 't', 'm', 'l', '>'}, false},  // an error page instead of the picture
        {{0x89, 'P', 'N'}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(r.TextureFromBytes(c.bytes) != 0, c.picture) << c.bytes.size();
    EXPECT_NE(r.LoadTexture("lobby/background.svg"), 0u);
    EXPECT_EQ(r.LoadTexture(""), 0u);
}

TEST(NullRenderer, TextSizeGrowsWithTextAndWrapsIntoLines) {
    tv::NullRenderer r;
    EXPECT_EQ(r.Text("", {24, false, 0}).id, 0u);
    tv::Vec2 one = r.Text("Deposit", {24, false, 0}).size;
    tv::Vec2 hindi = r.Text("जमा करें", {24, false, 0}).size;  // counted in characters, not bytes
    EXPECT_GT(one.x, 0);
    EXPECT_LT(hindi.x, one.x * 1.5f);
    EXPECT_GT(r.Text("Deposit now", {24, false, 0}).size.x, one.x);
    EXPECT_GT(r.Text("Deposit", {36, false, 0}).size.y, one.y);
    tv::Vec2 wrapped = r.Text("A notice long enough to need three lines", {24, false, 160}).size;
    EXPECT_LE(wrapped.x, 160);
    EXPECT_GE(wrapped.y, one.y * 3);
    EXPECT_NEAR(r.Text("two\nlines", {24, false, 0}).size.y, one.y * 2, 0.5f);
}

TEST(SilentAudio, VoicesPlayUntilStoppedAndStayBounded) {
    tv::SilentAudio a;
    EXPECT_EQ(a.Play("", false, 1), 0);
    int music = a.Play("lobby_music", true, 0.5f);
    int click = a.Play("click", false, 1);
    EXPECT_NE(music, click);
    EXPECT_TRUE(a.IsPlaying(music));
    EXPECT_EQ(a.lastClip, "click");
    EXPECT_EQ(a.plays, 2);
    a.Stop(music);
    EXPECT_FALSE(a.IsPlaying(music));
    EXPECT_TRUE(a.IsPlaying(click));
    EXPECT_FALSE(a.IsPlaying(0));
    // One-shots nobody stops give way to new ones, as on a mixer's channels.
    for (int i = 0; i < 100; ++i) a.Play("chip", false, 1);
    EXPECT_FALSE(a.IsPlaying(click));
}

}  // namespace
