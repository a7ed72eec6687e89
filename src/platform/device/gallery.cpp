#include "platform/device/gallery.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/log.h"
#include "platform/user_dirs.h"

namespace tv {

namespace fs = std::filesystem;

namespace {

class NoGallery : public Gallery {
public:
    GalleryPermission ReadPermission() override { return GalleryPermission::Denied; }
    bool IsBusy() const override { return false; }
    void PickImage(const std::string&, const std::string&, Done done) override {
        log::Line("gallery: none installed");
        if (done) done("");
    }
    void Poll() override {}
};

// Not owned: whoever sets a gallery keeps it alive and clears this before destroying it.
Gallery* g_gallery = nullptr;

std::string Home() {
    const char* h = std::getenv("HOME");
    return h && *h ? h : "";
}

// XDG_PICTURES_DIR from ~/.config/user-dirs.dirs ("$HOME/Pictures").
std::string XdgPicturesDir() {
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    const std::string file = (cfg && *cfg ? std::string(cfg) : Home() + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=\"";
        // The prefix test runs first, so back() is not reached on an empty line.
        // `XDG_PICTURES_DIR="$HOME/Pics"` yields $HOME/Pics, and the next step swaps the 5
        // characters of $HOME for the real folder.
        if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
        std::string v = line.substr(key.size(), line.size() - key.size() - 1);
        if (v.rfind("$HOME", 0) == 0) v = Home() + v.substr(5);
        return v;
    }
    return Home().empty() ? "" : Home() + "/Pictures";
}

}  // namespace

Gallery& Photos() {
    static NoGallery fallback;
    return g_gallery ? *g_gallery : fallback;
}

void SetGallery(Gallery* g) { g_gallery = g; }

// Test the result, not the path: true with an empty path is a queued "cancelled".
bool Gallery::TakeQueuedAnswer(std::string& path) {
    if (answers_.empty()) return false;
    path = std::move(answers_.front());
    answers_.pop_front();
    return true;
}

std::string Gallery::TemporaryCacheDir() {
    const std::string cache = UserCacheDir();
    std::string dir = cache.empty() ? (fs::temp_directory_path() / "tavorin-tmp").string() : cache + "/tmp";
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The path is returned even when the folder could not be made, so writing there can still
    // fail.
    if (ec) log::Line("gallery: cannot make " + dir + ": " + ec.message());
    return dir;
}

std::vector<std::string> ImageFolders() {
    std::vector<std::string> out;
    const std::string home = Home();
    for (const std::string& d :
         {XdgPicturesDir(), home.empty() ? "" : home + "/Downloads", home.empty() ? "" : home + "/Desktop", home}) {
        std::error_code ec;
        if (d.empty() || !fs::is_directory(d, ec)) continue;
        // The pictures folder may be set to home itself, which would otherwise be listed twice.
        if (std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
    }
    return out;
}

std::vector<std::string> ImageFilesIn(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // The error_code forms do not throw: an unreadable folder gives an empty list, and an error
    // midway ends the search with what was found.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fe;
        if (!it->is_regular_file(fe)) continue;
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".png" || ext == ".jpg" || ext == ".jpeg") out.push_back(it->path().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}

void FakeGallery::PickImage(const std::string& title, const std::string& mimeType, Done done) {
    ++opened;
    lastTitle = title;
    lastMime = mimeType;
    pending_ = std::move(done);
    std::string path;
    // A queued answer is only noted here and delivered by Poll; without one the pick stays open
    // until Finish.
    if (TakeQueuedAnswer(path)) {
        answerQueued_ = true;
        queued_ = std::move(path);
    }
}

void FakeGallery::Poll() {
    if (!answerQueued_) return;
    answerQueued_ = false;
    Finish(queued_);
}

void FakeGallery::Finish(const std::string& path) {
    // Cleared before the call, so IsBusy is already false while the callback runs.
    Done done = std::move(pending_);
    pending_ = nullptr;
    if (done) done(path);
}

}  // namespace tv
