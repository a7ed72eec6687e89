#pragma once
// SDL_mixer audio behind SdlPlatform. Included only by *_sdl.cpp files.
#include <memory>
#include <string>

#include "platform/audio/audio.h"

namespace tv {

// Opens the sound device (the dummy one when headless or when no real device
// opens) and returns a mixer playing clips from `soundDir`; returns silent
// audio when not even the dummy device opens. `mixer` tells which it is.
std::unique_ptr<Audio> OpenSdlAudio(const std::string& soundDir, bool headless, bool& mixer);
// Closes what OpenSdlAudio opened, after the mixer object is gone.
void CloseSdlAudio();

}  // namespace tv
