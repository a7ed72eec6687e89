#pragma once
// Where an asset name's file lies. The client's own assets live in its asset
// folder ("lobby/background.svg" -> <assets>/images/lobby/background.svg).
// A name "pkg:<key>/<name>" belongs to the downloaded package <key>, whose
// folder is laid out like the asset folder: "pkg:dragon_tiger/table.svg" ->
// <package>/images/table.svg, the clip "pkg:dragon_tiger/dt_sfx_3" ->
// <package>/sounds/dt_sfx_3.ogg. The backends ask AssetFilePath for every
// file, so a scene switches to its package by naming its assets that way.
#include <functional>
#include <string>
#include <string_view>

namespace tv {

inline constexpr std::string_view kPackageAssetPrefix = "pkg:";

// The installed folder of a package key, "" when it is not on the device.
// The package store installs one; tests may install their own.
using PackageRootResolver = std::function<std::string(const std::string& key)>;
void SetPackageRootResolver(PackageRootResolver resolver);

// Package keys are short lower-case names: letters, digits, '_' and '-'.
bool ValidPackageKey(std::string_view key);

// "pkg:<key>/<name>".
std::string PackageAsset(std::string_view key, std::string_view name);
bool IsPackageAsset(std::string_view name);

// The file behind `name`: `folder`/`name` for the client's own assets, the
// package folder's `kind`/<name> for a package asset ("images", "sounds").
// Empty when the package is not installed or the name is not a plain
// relative one (absolute, "..", NUL), so nothing outside the folders is read.
std::string AssetFilePath(const std::string& folder, std::string_view kind, const std::string& name);

}  // namespace tv
