// The SDL mixer with the client's own sound effects: no clip reaches full
// scale by itself, and the moments that stack the most of them (a card
// reveal and a win, over the music) come out of the mixer unclipped.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "integration/net/net_dev_server.h"
#include "platform/audio/audio_sdl.h"
#include "platform/audio/mix_limiter.h"
#include "platform/log.h"

namespace fs = std::filesystem;

namespace {

const fs::path kSounds = fs::path(TAVORIN_BINARY_DIR) / "assets" / "sounds";

// The mixer's samples as floats in [-1, 1], whatever its format.
std::vector<float> Samples(const uint8_t* data, size_t bytes, Uint16 format) {
    // A format other than the two below leaves the list empty, which cannot pass for good sound:
    // PeakDb reads an empty list as -180 dB, and the mix test asks for a minimum size.
    std::vector<float> out;
    if (format == AUDIO_F32SYS) {
        out.resize(bytes / sizeof(float));
        std::memcpy(out.data(), data, out.size() * sizeof(float));
    } else if (format == AUDIO_S16SYS) {
        out.resize(bytes / sizeof(int16_t));
        for (size_t i = 0; i < out.size(); ++i) {
            int16_t v;
            std::memcpy(&v, data + 2 * i, 2);
            // Dividing by 32768 maps -32768 to exactly -1 and 32767 to about 0.99997, so no 16-bit
            // sample leaves the range.
            out[i] = static_cast<float>(v) / 32768.f;
        }
    }
    return out;
}

float PeakDb(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    // The floor keeps silence away from log10(0). A peak of 0.5 gives about -6 dB.
    return 20.f * std::log10(std::max(p, 1e-9f));
}

struct Mixer {
    std::unique_ptr<tv::Audio> audio;
    bool mixer = false;
    Uint16 format = 0;
    explicit Mixer(const char* driver) {
        tv::log::SetQuiet(true);
        // Set before the device is opened, since SDL picks its driver then. The override priority
        // also beats an SDL_AUDIODRIVER from the environment.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
        audio = tv::OpenSdlAudio(kSounds.string(), false, mixer);
        int rate = 0, channels = 0;
        if (mixer) Mix_QuerySpec(&rate, &format, &channels);
    }
    ~Mixer() { Close(); }
    void Close() {
        // A test may close early, and the destructor then calls this again; the empty pointer
        // makes the second call do nothing.
        if (!audio) return;
        audio.reset();
        tv::CloseSdlAudio();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        tv::log::SetQuiet(false);
    }
};

bool HaveSounds() { return fs::exists(kSounds / "dt_sfx_1.ogg") || fs::exists(kSounds / "dt_sfx_1.wav"); }

TEST(Mixer, NoClipReachesFullScaleByItself) {
    if (!HaveSounds()) GTEST_SKIP() << "the build made no sounds (sox missing)";
    Mixer m("dummy");
    ASSERT_TRUE(m.mixer);
    int checked = 0;
    for (const auto& e : fs::directory_iterator(kSounds)) {
        if (e.path().extension() != ".ogg" && e.path().extension() != ".wav") continue;
        Mix_Chunk* chunk = Mix_LoadWAV(e.path().c_str());
        ASSERT_NE(chunk, nullptr) << e.path();
        // SDL_mixer converts a clip to the open device's format while loading, so the mixer's
        // format, not the file's, says how to read these bytes.
        const float db = PeakDb(Samples(chunk->abuf, chunk->alen, m.format));
        Mix_FreeChunk(chunk);
        // 3 dB below full scale, which the encoder's ringing must not eat.
        EXPECT_LE(db, -3.f) << e.path().filename();
        EXPECT_GE(db, -20.f) << e.path().filename() << " is nearly silent";
        ++checked;
    }
    // HaveSounds looks for a single clip, so this count catches a folder that holds just part of
    // the set.
    EXPECT_GE(checked, 13);
}

TEST(Mixer, ARevealAndAWinOverTheMusicComeOutUnclipped) {
    if (!HaveSounds()) GTEST_SKIP() << "the build made no sounds (sox missing)";
    const std::string dir = tv::nettest::MakeTempDir("tavorin-mixer-");
    const std::string file = dir + "/out.raw";
    // SDL's disk driver reads this name when it opens the device, so it has to be set before the
    // Mixer is built.
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    Uint16 format = 0;
    {
        Mixer m("disk");
        ASSERT_TRUE(m.mixer) << "no disk audio driver in this SDL";
        format = m.format;
        // Everything the table plays when the cards turn and the round is
        // won, started together at full volume over the music.
        for (const char* clip :
             {"dt_music", "dt_sfx_1", "dt_sfx_3", "dt_sfx_4", "dt_sfx_5", "dt_sfx_6", "dt_sfx_6", "coin", "success"})
            ASSERT_NE(m.audio->Play(clip, std::strcmp(clip, "dt_music") == 0, 1.f), 0) << clip;
        std::this_thread::sleep_for(std::chrono::milliseconds(1800));
        // The device is closed before the file is read, so nothing is still being written to it.
        m.Close();
    }
    unsetenv("SDL_DISKAUDIOFILE");
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    tv::nettest::RemoveTree(dir);
    const auto s = Samples(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), format);
    ASSERT_GT(s.size(), 44100u * 2) << "less than a second of sound came out";
    size_t clipped = 0;
    float peak = 0;
    for (float v : s) {
        // 32767/32768 is the highest value a positive 16-bit sample can have, so this counts
        // clipping in both formats.
        clipped += std::fabs(v) >= 32767.f / 32768.f;
        peak = std::max(peak, std::fabs(v));
    }
    EXPECT_EQ(clipped, 0u) << "samples at full scale";
    // The tolerance is about three 16-bit steps (one is 1/32768, about 0.00003), room for
    // rounding.
    EXPECT_LE(peak, tv::MixLimiter::kCeiling + 1e-4f);
    // Silence would pass both checks above.
    EXPECT_GT(peak, 0.5f) << "the mix is far quieter than the clips";
}

}  // namespace
