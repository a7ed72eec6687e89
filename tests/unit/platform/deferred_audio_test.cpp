// The sound device opens after the first frame: music asked for before then
// starts when it opens, a click from before is not played late.
#include "platform/audio/deferred_audio.h"

#include <gtest/gtest.h>

namespace {

TEST(DeferredAudio, LoopsWaitForTheDeviceShortClipsDoNot) {
    tv::DeferredAudio a;
    tv::SilentAudio device;
    const int music = a.Play("lobby_music", true, 0.5f);
    EXPECT_NE(music, 0);
    EXPECT_TRUE(a.IsPlaying(music));
    EXPECT_EQ(a.Play("click", false, 1), 0);
    const int cancelled = a.Play("dt_music", true, 1);
    a.Stop(cancelled);
    EXPECT_FALSE(a.IsPlaying(cancelled));
    a.SetVolume(music, 0.25f);
    EXPECT_EQ(device.plays, 0);

    a.Attach(&device);
    EXPECT_EQ(device.plays, 1) << "only the music that was still wanted";
    EXPECT_EQ(device.lastClip, "lobby_music");
    EXPECT_TRUE(a.IsPlaying(music));
    a.Stop(music);
    EXPECT_FALSE(a.IsPlaying(music));

    // Once attached, everything goes straight through.
    const int click = a.Play("click", false, 1);
    EXPECT_NE(click, 0);
    EXPECT_EQ(device.lastClip, "click");
    EXPECT_EQ(device.plays, 2);
    a.Attach(nullptr);
    EXPECT_FALSE(a.IsPlaying(click));
}

}  // namespace
