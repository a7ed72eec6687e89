/*
 * Turns an asset name into a file path. AssetFilePath checks the name before it joins any path,
 * and for a package asset it asks the callback set through SetPackageRootResolver for the folder.
 */
#include "platform/packages/asset_path.h"

#include "platform/packages/package_archive.h"

namespace tv {

namespace {
PackageRootResolver& Resolver() {
    // Created on first use, so a resolver can be installed even during static initialization.
    static PackageRootResolver r;
    return r;
}
}  // namespace

// Takes no lock, so it must not run while another thread is in AssetFilePath.
void SetPackageRootResolver(PackageRootResolver resolver) { Resolver() = std::move(resolver); }

std::string PackageAsset(std::string_view key, std::string_view name) {
    std::string out(kPackageAssetPrefix);
    out.append(key).append("/").append(name);
    return out;
}

bool ValidPackageKey(std::string_view key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) return false;
    return true;
}

bool IsPackageAsset(std::string_view name) { return name.starts_with(kPackageAssetPrefix); }

std::string AssetFilePath(const std::string& folder, std::string_view kind, const std::string& name) {
    if (!IsPackageAsset(name)) {
        if (!packages::SafeEntryName(name)) return {};
        return folder + "/" + name;
    }
    std::string rest = name.substr(kPackageAssetPrefix.size());
    const size_t slash = rest.find('/');
    // "pkg:name" has no slash and "pkg:/name" no key.
    if (slash == std::string::npos || slash == 0) return {};
    const std::string key = rest.substr(0, slash);
    const std::string file = rest.substr(slash + 1);
    if (!ValidPackageKey(key) || !packages::SafeEntryName(file)) return {};
    // Without a resolver, package assets count as not installed.
    const std::string root = Resolver() ? Resolver()(key) : std::string();
    if (root.empty()) return {};
    return root + "/" + std::string(kind) + "/" + file;
}

}  // namespace tv
