#pragma once
// Rasterised pictures kept on disk between runs.
//
// Rasterising a full-screen vector background costs tens of milliseconds,
// longer than a frame, and it happened at every start and every time a
// pop-up's panel was drawn again after its texture had been let go. A raster
// is kept here once per picture and size, so later it is only read back.
//
// An entry is named by a digest of the picture file's bytes and the raster
// size, so a changed picture (a new package) never meets an old raster. The
// pixels are zstd-compressed with the frame's checksum: a file cut short or
// damaged fails to read back whole, is removed, and the picture is simply
// rasterised again. Writes go to a temporary file renamed into place, so a
// run stopped half-way leaves no half entry under the real name. The folder
// is kept under a size limit, the entries used longest ago going first.
//
// The folder is its user's alone (0700, entries 0600): one that is a link or
// someone else's is not used at all, and entries are opened without following
// links, so another account can neither plant pictures nor make a store
// write elsewhere.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tv {

class PictureCache {
public:
    static constexpr uint64_t kDefaultBytes = 48ull << 20;
    // Rasters larger than this are not kept (nor read back).
    static constexpr int kMaxSide = 8192;

    // An empty folder keeps nothing; the folder is made on the first store.
    explicit PictureCache(std::string dir = {}, uint64_t maxBytes = kDefaultBytes);
    PictureCache(PictureCache&&) noexcept = default;
    PictureCache& operator=(PictureCache&&) noexcept = default;

    bool enabled() const { return !dir_.empty(); }
    const std::string& dir() const { return dir_; }

    // The digest naming a picture file's bytes in the cache.
    static std::string Digest(std::string_view fileBytes);

    // Fills w x h ARGB pixels (`stride` pixels from one row to the next) and
    // whether every pixel is opaque. False when there is no whole entry.
    bool Load(const std::string& digest, int w, int h, uint32_t* pixels, int stride, bool& opaque);
    // Keeps the pixels; a failure to write is logged once and costs nothing else.
    void Store(const std::string& digest, int w, int h, const uint32_t* pixels, int stride, bool opaque);

    // Bytes the entries take on disk, as far as this run knows.
    uint64_t bytes() const { return bytes_; }

private:
    std::string PathOf(const std::string& digest, int w, int h) const;
    void Scan();   // learns what the folder holds, once
    void Prune();  // back under the limit
    void Drop(const std::string& path);
    // Whether the folder can be used; `make`: made when missing.
    bool FolderReady(bool make);
    bool Refuse(const std::string& why);

    std::string dir_;
    uint64_t maxBytes_;
    uint64_t bytes_ = 0;
    bool scanned_ = false;
    bool warned_ = false;
    enum class FolderState : uint8_t { Unknown, Ready, Refused } folder_ = FolderState::Unknown;
    // The decompressor's context, made when first needed and kept.
    std::unique_ptr<void, void (*)(void*)> dctx_{nullptr, nullptr};
};

}  // namespace tv
