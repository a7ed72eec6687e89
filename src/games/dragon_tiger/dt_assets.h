#pragma once
// Where the Dragon Tiger scene finds its pictures and sounds. Every asset of
// the game is named through DT_Asset so that moving them (into a downloaded
// game package) changes this one function.
#include <string>
#include <string_view>

#include "platform/packages/asset_path.h"

// "table.svg" -> the game's picture; "dt_sfx_3" -> the game's sound clip
// (clips are named without extension), both from the downloaded Dragon Tiger
// package. A name with a folder ("common/panel.svg") is a picture of the base
// client and is kept as it is.
inline std::string DT_Asset(std::string_view name) {
    if (name.find('/') != std::string_view::npos) return std::string(name);
    return tv::PackageAsset("dragon_tiger", name);
}

// The chip picture for an amount text that has artwork ("100").
inline std::string DT_ChipSprite(std::string_view amount) { return DT_Asset("chip_" + std::string(amount) + ".svg"); }
