#pragma once
// Where the Crash scene finds its pictures and sounds: every asset of the
// game is named through Crash_Asset, so they all come from the downloaded
// "crash" package.
#include <string>
#include <string_view>

#include "platform/packages/asset_path.h"

// "rocket.svg" -> the game's picture; "crash_sfx_1" -> the game's sound clip
// (clips are named without extension). A name with a folder ("common/close.svg")
// is a picture of the base client and is kept as it is.
inline std::string Crash_Asset(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return std::string(name);
    return tv::PackageAsset("crash", name);
}
