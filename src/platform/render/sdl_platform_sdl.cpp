/*
 * Runs the client on SDL2: Init brings up video, a window, a renderer and the image and text
 * libraries, and PumpEvents turns SDL's queue into the client's own input events. All state sits
 * in Impl, whose destructor takes down whatever Init got up, even after a failed start. The
 * presence of the SdlRenderer marks a finished Init: until it exists, callers get the null
 * renderer and silent audio, and StartAudio does nothing. Clipboard, links, text input and
 * keep-awake calls depend only on SDL itself being up.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>

#include "platform/audio/audio_sdl.h"
#include "platform/audio/deferred_audio.h"
#include "platform/log.h"
#include "platform/render/renderer_sdl.h"
#include "platform/render/sdl_platform.h"

namespace tv {

// Owns every SDL handle. Handles stay null and the Up flags false until their step succeeds, so
// the destructor can run after an Init that stopped halfway.
struct SdlPlatform::Impl {
    Options opt;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Surface* headlessOutput = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    std::unique_ptr<Audio> audio;
    DeferredAudio deferred;  // what the client plays through, before and after the device opens
    bool mixer = false;
    bool sdlUp = false, ttfUp = false, imgUp = false;
    // Lets several SDL events for one change collapse into a single Paused or Resumed.
    bool paused = false;
    NullRenderer nullRenderer;
    SilentAudio silentAudio;

    // Order matters here: the deferred audio lets go of its raw pointer before the mixer is freed,
    // SdlRenderer goes before the SDL renderer it draws with, that goes before the surface or
    // window it outputs to, and the libraries quit last.
    ~Impl() {
        deferred.Attach(nullptr);
        audio.reset();
        CloseSdlAudio();
        renderer.reset();
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (headlessOutput) SDL_FreeSurface(headlessOutput);
        if (window) SDL_DestroyWindow(window);
        if (ttfUp) TTF_Quit();
        if (imgUp) IMG_Quit();
        if (sdlUp) {
            SDL_StopTextInput();
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            SDL_Quit();
        }
    }

    // Going to the background on a phone sends WILLENTER and then DIDENTER; the first queues
    // Paused, the second finds the flag set and adds nothing.
    void Pause(std::vector<InputEvent>& out) {
        if (paused) return;
        paused = true;
        out.push_back({InputEvent::Kind::Paused, {}, {}});
    }
    // Focus gained without an earlier pause passes through here too and queues nothing.
    void Resume(std::vector<InputEvent>& out) {
        if (!paused) return;
        paused = false;
        out.push_back({InputEvent::Kind::Resumed, {}, {}});
    }
};

SdlPlatform::SdlPlatform() : impl_(std::make_unique<Impl>()) {}
// Defaulted here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
SdlPlatform::~SdlPlatform() = default;

bool SdlPlatform::Init(const Options& opt) {
    // A second call after success keeps the running window and ignores the new options.
    if (impl_->renderer) return true;
    Impl& m = *impl_;
    // Copied because StartAudio may need the asset folder long after Init returned.
    m.opt = opt;
    // The driver is picked during SDL_Init, so this comes first; override priority also beats an
    // SDL_VIDEODRIVER set in the environment.
    if (opt.headless) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
    // Linear filtering, read when a texture is created, so it is set before any exist.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // Android's back button then arrives as the SDLK_AC_BACK key, which PumpEvents turns into
    // Back.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Touches arrive as the mouse events SDL makes of them; the finger events
    // themselves are ignored so one tap is not seen twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::Line(std::string("display: SDL did not start: ") + SDL_GetError());
        return false;
    }
    m.sdlUp = true;

    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (!opt.headless) flags |= SDL_WINDOW_RESIZABLE;
    m.window = SDL_CreateWindow(opt.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                std::max(1, opt.width), std::max(1, opt.height), flags);
    if (!m.window) {
        log::Line(std::string("display: no window: ") + SDL_GetError());
        return false;
    }
    if (!opt.headless) {
        // Target textures are required because each frame is drawn off screen first.
        Uint32 rf = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        if (opt.vsync) rf |= SDL_RENDERER_PRESENTVSYNC;
        m.sdlRenderer = SDL_CreateRenderer(m.window, -1, rf);
        if (!m.sdlRenderer) log::Line(std::string("display: no accelerated renderer: ") + SDL_GetError());
    } else {
        // Every frame is drawn off screen and nobody looks at the window:
        // a software renderer of a pixel's output spares a framebuffer the
        // size of the screen.
        m.headlessOutput = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
        if (m.headlessOutput) m.sdlRenderer = SDL_CreateSoftwareRenderer(m.headlessOutput);
    }
    // Reached both when no accelerated renderer was found and when the headless surface or its
    // renderer could not be made.
    if (!m.sdlRenderer) m.sdlRenderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
    if (!m.sdlRenderer) {
        log::Line(std::string("display: no renderer: ") + SDL_GetError());
        return false;
    }

    int imgFlags = IMG_INIT_PNG | IMG_INIT_JPG;
    // A missing decoder is logged and the start goes on, as it does without SDL_ttf below.
    if ((IMG_Init(imgFlags) & imgFlags) != imgFlags) log::Line(std::string("images: ") + IMG_GetError());
    m.imgUp = true;
    if (TTF_Init() != 0) {
        log::Line(std::string("text: SDL_ttf did not start: ") + TTF_GetError());
    } else {
        m.ttfUp = true;
    }
    // From here on Init counts as done; StartAudio checks for this renderer, so it has to be
    // called afterwards.
    m.renderer = std::make_unique<SdlRenderer>(m.window, m.sdlRenderer, opt.assetDir, opt.headless);
    m.renderer->SetPictureCache(opt.pictureCache);
    if (!opt.deferAudio) StartAudio();
    SDL_StartTextInput();
    return true;
}

void SdlPlatform::StartAudio() {
    Impl& m = *impl_;
    // Repeated calls are harmless once the device is open, so a caller need not know whether Init
    // already opened it.
    if (m.audio || !m.renderer) return;
    m.audio = OpenSdlAudio(m.opt.assetDir + "/sounds", m.opt.headless, m.mixer);
    m.deferred.Attach(m.audio.get());
}

Renderer& SdlPlatform::renderer() {
    if (impl_->renderer) return *impl_->renderer;
    return impl_->nullRenderer;
}

Audio& SdlPlatform::audio() {
    // The deferred audio is returned even before the device opens, so a reference taken after Init
    // stays good when StartAudio attaches the mixer.
    if (impl_->renderer) return impl_->deferred;
    return impl_->silentAudio;
}

bool SdlPlatform::headless() const { return impl_->opt.headless; }
bool SdlPlatform::hasMixer() const { return impl_->mixer; }

// An output of 1920x1080 gives 1.5; without a renderer it is 1.
double SdlPlatform::DisplayScale() { return impl_->renderer ? impl_->renderer->letterbox().scale : 1.0; }

void SdlPlatform::PumpEvents(std::vector<InputEvent>& out) {
    Impl& m = *impl_;
    if (!m.sdlUp) return;
    using K = InputEvent::Kind;
    auto pointer = [&](K kind, int x, int y) {
        // With SDL up but no renderer, positions stay in window coordinates.
        Vec2 p = m.renderer ? m.renderer->ToLogical(static_cast<float>(x), static_cast<float>(y))
                            : Vec2{static_cast<float>(x), static_cast<float>(y)};
        out.push_back({kind, p, {}});
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING: out.push_back({K::Quit, {}, {}}); break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND: m.Pause(out); break;
            case SDL_APP_DIDENTERFOREGROUND: m.Resume(out); break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    // Only a window that went away counts as the app going to
                    // the background; clicking another window does not, or a
                    // player would be taken out of a game for it.
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: m.Pause(out); break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_MAXIMIZED: m.Resume(out); break;
                    // SDL sends this for resizes by the user and by the program alike.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (m.renderer) m.renderer->RefreshOutput();
                        break;
                    default: break;
                }
                break;
            case SDL_RENDER_DEVICE_RESET:
                if (m.renderer) m.renderer->DeviceReset();
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) pointer(K::PointerDown, e.button.x, e.button.y);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) pointer(K::PointerUp, e.button.x, e.button.y);
                break;
            case SDL_MOUSEMOTION: pointer(K::PointerMove, e.motion.x, e.motion.y); break;
            case SDL_MOUSEWHEEL: {
                float dy = e.wheel.preciseY;
                // Flipped ("natural") scrolling reports the opposite sign: -1 becomes 1, so the
                // client sees one direction convention.
                if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) dy = -dy;
                if (dy != 0) {
                    int mx = 0, my = 0;
                    SDL_GetMouseState(&mx, &my);
                    pointer(K::Wheel, mx, my);
                    // Pushes the event at the mouse position; the next line fills in its delta
                    // through back(), so nothing may be queued in between.
                    out.back().delta = {0, dy};
                }
                break;
            }
            case SDL_TEXTINPUT: out.push_back({K::TextInput, {}, e.text.text}); break;
            case SDL_KEYDOWN: {
                SDL_Keycode k = e.key.keysym.sym;
                bool ctrl = (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
                // Tested before the repeat check so that holding the key keeps deleting.
                if (k == SDLK_BACKSPACE) {
                    out.push_back({K::Backspace, {}, {}});
                } else if (e.key.repeat) {
                    break;  // held Enter/Back/Paste act once
                } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER) {
                    out.push_back({K::Enter, {}, {}});
                } else if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                    out.push_back({K::Back, {}, {}});
                } else if (ctrl && k == SDLK_v) {
                    std::string text = Clipboard();
                    if (!text.empty()) out.push_back({K::Paste, {}, std::move(text)});
                }
                break;
            }
            default: break;
        }
    }
}

void SdlPlatform::SetClipboard(const std::string& text) {
    if (!impl_->sdlUp) return;
    if (SDL_SetClipboardText(text.c_str()) != 0) log::Line(std::string("clipboard: ") + SDL_GetError());
}

std::string SdlPlatform::Clipboard() {
    if (!impl_->sdlUp) return {};
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    // SDL allocated the text, so SDL_free has to release it; SDL_free accepts null.
    SDL_free(t);
    return out;
}

bool SdlPlatform::OpenUrl(const std::string& url) {
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool allowed = lower.rfind("http://", 0) == 0 || lower.rfind("https://", 0) == 0 || lower.rfind("mailto:", 0) == 0;
    // Refuses spaces, control characters and DEL anywhere in the link. The cast keeps UTF-8 bytes
    // allowed: 0xC3 compares as 195, not as a negative number below 0x20.
    bool clean =
        std::none_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; });
    if (!allowed || !clean) {
        log::Line("open url refused: " + url);
        return false;
    }
    if (impl_->opt.headless) {
        // Headless runs are tests and automation: say what would open, open nothing.
        log::Line("open url: " + url);
        return true;
    }
    if (!impl_->sdlUp || SDL_OpenURL(url.c_str()) != 0) {
        log::Line("open url failed: " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

// A call before SDL is up is dropped, not remembered; Init turns text input on itself.
void SdlPlatform::SetTextInput(bool on) {
    if (!impl_->sdlUp) return;
    if (on)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SdlPlatform::SetKeepAwake(bool on) {
    if (!impl_->sdlUp) return;
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace tv
