#include "platform/audio/audio_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

#include "platform/audio/mix_limiter.h"
#include "platform/log.h"
#include "platform/packages/asset_path.h"

namespace tv {

namespace {

constexpr int kChannels = 32;

bool SafeClipName(const std::string& c) {
    return !c.empty() && c[0] != '/' && c.find("..") == std::string::npos && c.find('\0') == std::string::npos;
}

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)); }

// Set while the mix runs in float with the limiter on its output.
MixLimiter* g_limiter = nullptr;

// Each voice enters the mix with headroom, so the sum is never clamped
// before the limiter sees it.
void SDLCALL IntoHeadroom(int, void* stream, int len, void*) {
    float* s = static_cast<float*>(stream);
    const size_t n = static_cast<size_t>(len) / sizeof(float);
    for (size_t i = 0; i < n; ++i) s[i] *= MixLimiter::kVoiceHeadroom;
}

void SDLCALL LimitMix(void* limiter, Uint8* stream, int len) {
    static_cast<MixLimiter*>(limiter)->Process(reinterpret_cast<float*>(stream),
                                               static_cast<size_t>(len) / sizeof(float));
}

class SdlAudio final : public Audio {
public:
    explicit SdlAudio(std::string soundDir) : dir_(std::move(soundDir)) { voices_.fill(0); }
    ~SdlAudio() override {
        Mix_HaltChannel(-1);
        for (auto& [name, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
    }

    int Play(const std::string& clip, bool loop, float volume) override {
        Mix_Chunk* chunk = Chunk(clip);
        if (!chunk) return 0;
        int ch = FreeChannel();
        if (ch < 0) {
            if (!warnedFull_)
                log::Line("audio: all " + std::to_string(kChannels) + " channels busy, " + clip + " dropped");
            warnedFull_ = true;
            return 0;
        }
        // Volume first, so the clip never starts at full loudness. The
        // mixer drops a channel's effects when it stops, so the headroom is
        // set again for every clip.
        Mix_Volume(ch, MixVolume(volume));
        if (g_limiter) Mix_RegisterEffect(ch, IntoHeadroom, nullptr, nullptr);
        if (Mix_PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
            log::Line("audio: " + clip + " did not start: " + Mix_GetError());
            if (g_limiter) Mix_UnregisterEffect(ch, IntoHeadroom);
            return 0;
        }
        int voice = next_++;
        if (next_ <= 0) next_ = 1;
        voices_[ch] = voice;
        return voice;
    }

    void Stop(int voice) override {
        int ch = ChannelOf(voice);
        if (ch < 0) return;
        Mix_HaltChannel(ch);
        voices_[ch] = 0;
    }

    bool IsPlaying(int voice) const override {
        int ch = ChannelOf(voice);
        return ch >= 0 && Mix_Playing(ch);
    }

    void SetVolume(int voice, float volume) override {
        int ch = ChannelOf(voice);
        if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
    }

    bool HasClip(const std::string& clip) override { return Chunk(clip) != nullptr; }

private:
    Mix_Chunk* Chunk(const std::string& clip) {
        auto it = chunks_.find(clip);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        if (SafeClipName(clip)) {
            // Package clips ("pkg:<key>/...") come from the package's folder.
            const std::string base = AssetFilePath(dir_, "sounds", clip);
            for (const char* ext : {".ogg", ".wav"}) {
                if (base.empty()) break;
                std::string path = base + ext;
                SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
                if (!rw) continue;
                chunk = Mix_LoadWAV_RW(rw, 1);
                if (chunk) break;
                log::Line("audio: cannot decode " + path + ": " + Mix_GetError());
            }
        }
        // Remembered either way: a missing clip is reported once, not every play.
        if (!chunk) log::Line("audio: clip missing: " + dir_ + "/" + clip);
        chunks_.emplace(clip, chunk);
        return chunk;
    }

    int FreeChannel() const {
        for (int ch = 0; ch < kChannels; ++ch)
            if (!Mix_Playing(ch)) return ch;
        return -1;
    }

    int ChannelOf(int voice) const {
        if (voice <= 0) return -1;
        for (int ch = 0; ch < kChannels; ++ch)
            if (voices_[ch] == voice) return ch;
        return -1;
    }

    std::string dir_;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::array<int, kChannels> voices_;
    int next_ = 1;
    bool warnedFull_ = false;
};

bool g_opened = false;

bool TryOpen() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Line(std::string("audio: no audio driver: ") + SDL_GetError());
        return false;
    }
    // Float, so the limiter works on the true sum (SDL converts for the device).
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        log::Line(std::string("audio: device not opened: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<Audio> OpenSdlAudio(const std::string& soundDir, bool headless, bool& mixer) {
    mixer = false;
    Mix_Init(MIX_INIT_OGG);
    if (headless) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    bool open = TryOpen();
    if (!open && !headless) {
        // No sound card (a server, a container): keep the mixer's timing on
        // the dummy device so sounds still start and end as they would.
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        open = TryOpen();
    }
    if (!open) {
        log::Line("audio: playing silently");
        Mix_Quit();
        return std::make_unique<SilentAudio>();
    }
    g_opened = true;
    Mix_AllocateChannels(kChannels);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 1 && format == AUDIO_F32SYS) {
        g_limiter = new MixLimiter(rate, channels);
        Mix_SetPostMix(LimitMix, g_limiter);
    } else {
        log::Line("audio: the mixer did not open in float; clips play without the limiter");
    }
    mixer = true;
    return std::make_unique<SdlAudio>(soundDir);
}

void CloseSdlAudio() {
    if (!g_opened) return;
    g_opened = false;
    Mix_SetPostMix(nullptr, nullptr);
    Mix_CloseAudio();
    delete g_limiter;
    g_limiter = nullptr;
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace tv
