#pragma once
// Where the Roulette scene finds its pictures and sounds: the downloaded
// "roulette" package. A name with a folder ("common/panel.svg") is a picture
// of the base client and is kept as it is.
#include <string>
#include <string_view>

#include "platform/packages/asset_path.h"

inline std::string RL_Asset(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return std::string(name);
    return tv::PackageAsset("roulette", name);
}

// The chip picture for an amount text that has artwork ("100").
inline std::string RL_ChipSprite(std::string_view amount) { return RL_Asset("chip_" + std::string(amount) + ".svg"); }
