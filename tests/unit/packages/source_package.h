#pragma once
// The Dragon Tiger package as if it were installed, made from the source
// pictures (and, when given, a folder of built sounds): for fixtures that
// build the game scene without downloading anything. While it lives,
// "pkg:dragon_tiger/..." names resolve into it.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/packages/asset_path.h"

namespace pkgtest {

class SourcePackage {
public:
    explicit SourcePackage(const std::string& soundsDir = {}) {
        namespace fs = std::filesystem;
        std::string t = (fs::temp_directory_path() / "tavorin-srcpkg-XXXXXX").string();
        if (!mkdtemp(t.data())) return;
        root = t;
        const fs::path images =
            (fs::path(__FILE__).parent_path() / ".." / ".." / ".." / "assets" / "images" / "dragon_tiger")
                .lexically_normal();
        std::error_code ec;
        fs::create_directory_symlink(images, root + "/images", ec);
        if (!soundsDir.empty()) fs::create_directory_symlink(fs::absolute(soundsDir), root + "/sounds", ec);
        tv::SetPackageRootResolver([r = root](const std::string& key) { return key == "dragon_tiger" ? r : ""; });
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
