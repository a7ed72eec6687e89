#pragma once
// A game's package as if it were installed (Dragon Tiger's unless told),
// made from the source pictures under assets/images/<key> (and, when given,
// a folder of built sounds): for fixtures that build the game scene without
// downloading anything. While it lives, "pkg:<key>/..." names resolve into it.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/packages/asset_path.h"

namespace pkgtest {

class SourcePackage {
public:
    explicit SourcePackage(const std::string& soundsDir = {}, const std::string& key = "dragon_tiger") {
        namespace fs = std::filesystem;
        std::string t = (fs::temp_directory_path() / "tavorin-srcpkg-XXXXXX").string();
        if (!mkdtemp(t.data())) return;
        root = t;
        const fs::path images =
            (fs::path(__FILE__).parent_path() / ".." / ".." / ".." / "assets" / "images" / key).lexically_normal();
        std::error_code ec;
        fs::create_directory_symlink(images, root + "/images", ec);
        if (!soundsDir.empty()) fs::create_directory_symlink(fs::absolute(soundsDir), root + "/sounds", ec);
        tv::SetPackageRootResolver([r = root, key](const std::string& k) { return k == key ? r : ""; });
    }
    ~SourcePackage() {
        tv::SetPackageRootResolver(nullptr);
        std::error_code ec;
        if (!root.empty()) std::filesystem::remove_all(root, ec);
    }
    SourcePackage(const SourcePackage&) = delete;
    SourcePackage& operator=(const SourcePackage&) = delete;

    std::string root;
};

}  // namespace pkgtest
