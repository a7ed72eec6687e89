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

// Streamed music is not on a channel, so its headroom is in its volume.
int MusicVolume(float v) { return MixVolume(g_limiter ? v * MixLimiter::kVoiceHeadroom : v); }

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

// A looping clip whose file is at least this large is played as it is
// decoded: a few minutes of music decoded whole take megabytes (a 243 KB Ogg
// becomes 5.6 MB of samples), an effect decoded whole costs nothing.
constexpr long kStreamedBytes = 64 * 1024;

class SdlAudio final : public Audio {
public:
    explicit SdlAudio(std::string soundDir) : dir_(std::move(soundDir)) { voices_.fill(0); }
    ~SdlAudio() override {
        Mix_HaltChannel(-1);
        StopMusic();
        for (auto& [name, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
    }

    int Play(const std::string& clip, bool loop, float volume) override {
        if (loop && !music_ && Streamed(clip)) return PlayMusic(clip, volume);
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
        const int voice = NextVoice();
        voices_[ch] = voice;
        return voice;
    }

    void Stop(int voice) override {
        if (voice > 0 && voice == musicVoice_) {
            StopMusic();
            return;
        }
        int ch = ChannelOf(voice);
        if (ch < 0) return;
        Mix_HaltChannel(ch);
        voices_[ch] = 0;
    }

    bool IsPlaying(int voice) const override {
        if (voice > 0 && voice == musicVoice_) return Mix_PlayingMusic() != 0;
        int ch = ChannelOf(voice);
        return ch >= 0 && Mix_Playing(ch);
    }

    void SetVolume(int voice, float volume) override {
        if (voice > 0 && voice == musicVoice_) {
            Mix_VolumeMusic(MusicVolume(volume));
            return;
        }
        int ch = ChannelOf(voice);
        if (ch >= 0) Mix_Volume(ch, MixVolume(volume));
    }

    bool HasClip(const std::string& clip) override {
        if (Streamed(clip)) {
            Mix_Music* m = OpenMusic(clip);
            if (m) Mix_FreeMusic(m);
            return m != nullptr;
        }
        return Chunk(clip) != nullptr;
    }

    void Trim() override {
        size_t freed = 0, kept = 0;
        for (auto it = chunks_.begin(); it != chunks_.end();) {
            Mix_Chunk* c = it->second;
            bool playing = false;
            for (int ch = 0; c && ch < kChannels && !playing; ++ch) playing = Mix_Playing(ch) && Mix_GetChunk(ch) == c;
            if (playing) {
                kept += c->alen;
                ++it;
                continue;
            }
            if (c) {
                freed += c->alen;
                Mix_FreeChunk(c);
            }
            it = chunks_.erase(it);
        }
        log::Line("audio: scene left, " + std::to_string(freed >> 10) + " KiB of sounds let go, " +
                  std::to_string(kept >> 10) + " KiB still playing");
    }

private:
    int NextVoice() {
        int voice = next_++;
        if (next_ <= 0) next_ = 1;
        return voice;
    }

    // The file a clip plays from; empty when there is none.
    std::string PathOf(const std::string& clip) const {
        if (!SafeClipName(clip)) return {};
        // Package clips ("pkg:<key>/...") come from the package's folder.
        const std::string base = AssetFilePath(dir_, "sounds", clip);
        if (base.empty()) return {};
        for (const char* ext : {".ogg", ".wav"}) {
            std::string path = base + ext;
            if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
                SDL_RWclose(rw);
                return path;
            }
        }
        return {};
    }

    bool Streamed(const std::string& clip) {
        auto it = streamed_.find(clip);
        if (it != streamed_.end()) return it->second;
        bool big = false;
        const std::string path = PathOf(clip);
        if (!path.empty()) {
            if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
                big = SDL_RWsize(rw) >= kStreamedBytes;
                SDL_RWclose(rw);
            }
        }
        streamed_.emplace(clip, big);
        return big;
    }

    Mix_Music* OpenMusic(const std::string& clip) {
        const std::string path = PathOf(clip);
        Mix_Music* m = path.empty() ? nullptr : Mix_LoadMUS(path.c_str());
        if (!m) log::Line("audio: cannot play " + dir_ + "/" + clip + ": " + Mix_GetError());
        return m;
    }

    // The one streamed loop: the music of the screen.
    int PlayMusic(const std::string& clip, float volume) {
        music_ = OpenMusic(clip);
        if (!music_) return 0;
        Mix_VolumeMusic(MusicVolume(volume));
        if (Mix_PlayMusic(music_, -1) < 0) {
            log::Line("audio: " + clip + " did not start: " + Mix_GetError());
            StopMusic();
            return 0;
        }
        musicVoice_ = NextVoice();
        return musicVoice_;
    }

    void StopMusic() {
        if (!music_) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicVoice_ = 0;
    }

    Mix_Chunk* Chunk(const std::string& clip) {
        auto it = chunks_.find(clip);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        const std::string path = PathOf(clip);
        if (!path.empty()) {
            chunk = Mix_LoadWAV(path.c_str());
            if (!chunk) log::Line("audio: cannot decode " + path + ": " + Mix_GetError());
        }
        // Remembered either way: a missing clip is reported once, not every play.
        if (!chunk && path.empty()) log::Line("audio: clip missing: " + dir_ + "/" + clip);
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
    std::unordered_map<std::string, bool> streamed_;  // clip -> played as decoded
    std::array<int, kChannels> voices_;
    Mix_Music* music_ = nullptr;
    int musicVoice_ = 0;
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
