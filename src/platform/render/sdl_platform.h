#pragma once
// The platform on SDL2: a window (or, headless, an off-screen software
// surface) showing the 1280x720 design letter-boxed, with the renderer,
// audio, input events, clipboard and links the client runs on. No SDL type
// appears here, so the app and the tests include it without SDL's headers.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/input/events.h"
#include "platform/render/renderer.h"

namespace tv {

class SdlPlatform {
public:
    struct Options {
        bool headless = false;           // no window: dummy video driver, software renderer, dummy audio
        int width = 1280, height = 720;  // window size in screen points
        std::string assetDir;            // holds images/, sounds/ and fonts/
        std::string title = "Tavorin";
        bool vsync = true;
        bool deferAudio = false;   // the sound device opens at StartAudio, after the first frame
        std::string pictureCache;  // keeps rasterised pictures between runs; empty: not kept
    };

    SdlPlatform();
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False only when no display at all could be opened. Audio never fails
    // the start: without a device the client plays silently.
    bool Init(const Options& opt);

    // Before Init (or after a failed one) these are a null renderer and
    // silent audio, so callers never need to check.
    Renderer& renderer();
    Audio& audio();
    // Opens the sound device when Init was told to wait; clips asked for
    // since then start (loops) or are dropped (short ones).
    void StartAudio();

    // Appends what happened since the last call. Pointer positions are in
    // logical (1280x720) coordinates, whatever the window's size.
    void PumpEvents(std::vector<InputEvent>& out);

    void SetClipboard(const std::string& text);
    std::string Clipboard();
    // Only http, https and mailto links leave the client.
    bool OpenUrl(const std::string& url);
    void SetKeepAwake(bool on);
    // Typed text and the on-screen keyboard; on from Init. A phone shows its
    // keyboard while this is on, so switch it with the focus of input fields.
    void SetTextInput(bool on);
    // Output pixels per logical pixel.
    double DisplayScale();
    bool headless() const;
    // Whether the audio is a real mixer (possibly on the dummy device) or silent.
    bool hasMixer() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tv
