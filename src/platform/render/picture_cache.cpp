/*
 * Keeps picture rasters on disk between runs, one zstd-compressed file per picture digest and
 * pixel size. Load and Store first pass through FolderReady, which settles once whether the folder
 * can be used; a failure there, or of a single file, only means the caller has to make the raster
 * itself. Store writes under a temporary name, renames it into place and adds its size to a
 * running byte count. Scan seeds that count before the first write, and when it passes the limit
 * Prune deletes the least recently used entries, judged by the file times Load refreshes.
 */
#include "platform/render/picture_cache.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zstd.h>

#include <cerrno>
#include <chrono>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/log.h"

namespace fs = std::filesystem;

namespace tv {

namespace {

// Raised whenever what the renderer makes of a raster changes (edge bleeding,
// pixel format), so rasters made the old way are not read back.
constexpr uint32_t kVersion = 1;
constexpr char kMagic[4] = {'T', 'V', 'P', 'X'};
constexpr size_t kHeader = 20;  // magic, version, width, height, flags
constexpr uint32_t kOpaque = 1;
// Scan and Prune recognise entries by this ending. A temporary name ends in a process id instead,
// so neither counts it.
constexpr const char* kSuffix = ".px";

// Lowest byte first whatever the machine's own order: 1 is stored as 01 00 00 00. Get32 must
// mirror it.
void Put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t Get32(const uint8_t* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

bool SizeOk(int w, int h) { return w > 0 && h > 0 && w <= PictureCache::kMaxSide && h <= PictureCache::kMaxSide; }

}  // namespace

// Touches no disk; the folder is first looked at by Load and first created by Store.
PictureCache::PictureCache(std::string dir, uint64_t maxBytes) : dir_(std::move(dir)), maxBytes_(maxBytes) {}

// Empty when hashing fails, which Load and Store both turn away. Otherwise 16 bytes become 32 hex
// digits, so the result can go straight into a file name.
std::string PictureCache::Digest(std::string_view bytes) {
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), md, &len, EVP_sha256(), nullptr) != 1) return {};
    static const char* hex = "0123456789abcdef";
    std::string out;
    // Half the digest names a picture well enough and keeps the names short.
    for (unsigned int i = 0; i < std::min(len, 16u); ++i) out += hex[md[i] >> 4], out += hex[md[i] & 15];
    return out;
}

// The size is part of the name, so one picture can have several entries: digest ab12 at 640 by 360
// ends in ab12-640x360.px.
std::string PictureCache::PathOf(const std::string& digest, int w, int h) const {
    return dir_ + "/" + digest + "-" + std::to_string(w) + "x" + std::to_string(h) + kSuffix;
}

// The size has to be read before the file goes. Load can get here before Scan has counted
// anything, while bytes_ is still 0, so the subtraction is clamped to keep the unsigned count from
// wrapping.
void PictureCache::Drop(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (fs::remove(path, ec) && size != static_cast<uintmax_t>(-1)) bytes_ -= std::min<uint64_t>(bytes_, size);
}

// Final for this object: FolderReady answers false from now on without looking again. Returns
// false so that a check can refuse and return in one statement.
bool PictureCache::Refuse(const std::string& why) {
    folder_ = FolderState::Refused;
    if (!warned_)
        log::Line("pictures: cannot keep rasters in " + dir_ + " (" + why + "), they are made at every start");
    warned_ = true;
    return false;
}

bool PictureCache::FolderReady(bool make) {
    if (folder_ != FolderState::Unknown) return folder_ == FolderState::Ready;
    struct stat st {};
    // lstat, not stat, so a symbolic link in the folder's place is seen as a link and refused
    // below.
    if (::lstat(dir_.c_str(), &st) != 0) {
        if (!make) return false;  // nothing kept yet; looked at again when something is
        std::error_code ec;
        const fs::path parent = fs::path(dir_).parent_path();
        if (!parent.empty()) fs::create_directories(parent, ec);
        // EEXIST means someone else created it since the first look; the second lstat then puts
        // whatever is there through the same checks.
        if (::mkdir(dir_.c_str(), 0700) != 0 && errno != EEXIST) return Refuse(std::strerror(errno));
        if (::lstat(dir_.c_str(), &st) != 0) return Refuse(std::strerror(errno));
    }
    if (!S_ISDIR(st.st_mode)) return Refuse("not a folder");
    if (st.st_uid != ::geteuid()) return Refuse("another user's folder");
    if ((st.st_mode & 07777) != 0700 && ::chmod(dir_.c_str(), 0700) != 0) return Refuse(std::strerror(errno));
    folder_ = FolderState::Ready;
    return true;
}

// `stride` counts pixels, not bytes. `opaque` is set only on success, but with packed rows a
// failed decode may already have written into `pixels`, so they mean nothing after false.
bool PictureCache::Load(const std::string& digest, int w, int h, uint32_t* pixels, int stride, bool& opaque) {
    if (!enabled() || digest.empty() || !SizeOk(w, h) || stride < w) return false;
    if (!FolderReady(false)) return false;
    const std::string path = PathOf(digest, w, h);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    File f(::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::fdopen(fd, "rb") : nullptr);
    if (!f) {
        ::close(fd);
        return false;  // a link or something other than a file: never read, never removed
    }
    const size_t raw = static_cast<size_t>(w) * h * 4;
    // A compressed entry is never larger than what zstd's bound allows.
    const size_t most = kHeader + ZSTD_compressBound(raw);
    std::error_code ec;
    // Reading at most one byte past the bound is enough to expose an oversized file: n then
    // exceeds `most` and the entry counts as damaged, without the whole file being loaded.
    const size_t want = static_cast<size_t>(std::min<uintmax_t>(static_cast<uintmax_t>(st.st_size), most + 1));
    std::unique_ptr<uint8_t[]> buf(new uint8_t[want + 1]);
    const size_t n = want ? std::fread(buf.get(), 1, want, f.get()) : 0;
    f.reset();
    const uint8_t* p = buf.get();
    bool whole = n == want && n > kHeader && n <= most && std::memcmp(p, kMagic, 4) == 0;
    if (whole && (Get32(p + 4) != kVersion || Get32(p + 8) != uint32_t(w) || Get32(p + 12) != uint32_t(h))) {
        Drop(path);  // made by another version: made again
        return false;
    }
    // Store pledges the raw size, so zstd records it in the frame. A 2 by 3 raster must say 24
    // here; zstd's unknown and error values can't match either.
    if (whole) whole = ZSTD_getFrameContentSize(p + kHeader, n - kHeader) == raw;
    if (whole) {
        if (!dctx_) dctx_ = {ZSTD_createDCtx(), [](void* c) { ZSTD_freeDCtx(static_cast<ZSTD_DCtx*>(c)); }};
        auto* dctx = static_cast<ZSTD_DCtx*>(dctx_.get());
        if (stride == w) {
            whole = dctx && ZSTD_decompressDCtx(dctx, pixels, raw, p + kHeader, n - kHeader) == raw;
        } else {
            // zstd writes rows back to back, so a wider stride needs a detour. With w 3 and stride
            // 4, row 1 is copied from pixel 3 to pixel 4, and the padding stays untouched.
            std::vector<uint32_t> packed(static_cast<size_t>(w) * h);
            whole = dctx && ZSTD_decompressDCtx(dctx, packed.data(), raw, p + kHeader, n - kHeader) == raw;
            for (int y = 0; whole && y < h; ++y)
                std::memcpy(pixels + static_cast<size_t>(y) * stride, packed.data() + static_cast<size_t>(y) * w,
                            static_cast<size_t>(w) * 4);
        }
    }
    if (!whole) {
        log::Line("pictures: damaged cache entry " + path + " removed, the picture is made again");
        Drop(path);
        return false;
    }
    opaque = (Get32(p + 16) & kOpaque) != 0;
    // Used now: the last to go when the folder is trimmed.
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);
    return true;
}

void PictureCache::Store(const std::string& digest, int w, int h, const uint32_t* pixels, int stride, bool opaque) {
    if (!enabled() || digest.empty() || !SizeOk(w, h) || stride < w) return;
    if (!FolderReady(true)) return;
    // Must come before the new file exists, or its bytes would be counted by Scan and again at the
    // end.
    Scan();
    std::error_code ec;
    const size_t raw = static_cast<size_t>(w) * h * 4;
    // Stores are rare (a picture at a new size); the compressor's tables are
    // not kept between them. It streams row by row into a small buffer, so
    // storing a full-screen picture takes no second copy of it.
    std::unique_ptr<ZSTD_CCtx, size_t (*)(ZSTD_CCtx*)> cctx(ZSTD_createCCtx(), ZSTD_freeCCtx);
    if (!cctx) return;
    ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_compressionLevel, 1);
    // Lets decompression notice altered content, which Load then handles as a damaged entry.
    ZSTD_CCtx_setParameter(cctx.get(), ZSTD_c_checksumFlag, 1);
    ZSTD_CCtx_setPledgedSrcSize(cctx.get(), raw);
    const std::string path = PathOf(digest, w, h);
    // In the same folder as the entry, so the rename swaps it in whole and a reader finds the old
    // file or the new one, never half of one.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    uint64_t written = 0;
    bool ok = false;
    {
        ::unlink(tmp.c_str());  // left by an earlier run that had this process id
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        File f(fd >= 0 ? ::fdopen(fd, "wb") : nullptr);
        if (fd >= 0 && !f) ::close(fd);
        uint8_t head[kHeader];
        std::memcpy(head, kMagic, 4);
        Put32(head + 4, kVersion);
        Put32(head + 8, static_cast<uint32_t>(w));
        Put32(head + 12, static_cast<uint32_t>(h));
        Put32(head + 16, opaque ? kOpaque : 0);
        ok = f && std::fwrite(head, 1, kHeader, f.get()) == kHeader;
        written = kHeader;
        std::vector<uint8_t> chunk(ZSTD_CStreamOutSize());
        for (int y = 0; ok && y < h; ++y) {
            ZSTD_inBuffer in{pixels + static_cast<size_t>(y) * stride, static_cast<size_t>(w) * 4, 0};
            const ZSTD_EndDirective mode = y + 1 == h ? ZSTD_e_end : ZSTD_e_continue;
            for (bool done = false; ok && !done;) {
                ZSTD_outBuffer out{chunk.data(), chunk.size(), 0};
                const size_t left = ZSTD_compressStream2(cctx.get(), &out, &in, mode);
                ok = !ZSTD_isError(left) && std::fwrite(chunk.data(), 1, out.pos, f.get()) == out.pos;
                written += out.pos;
                // A middle row is done once its input is consumed; the last row only when zstd has
                // nothing left to flush, which may take several rounds of the chunk.
                done = mode == ZSTD_e_end ? left == 0 : in.pos == in.size;
            }
        }
        // Closing flushes buffered data, so a full disk may show only here. fclose stands first so
        // that it runs even after an earlier failure.
        if (f) ok = std::fclose(f.release()) == 0 && ok;
    }
    if (ok) {
        // An entry being replaced leaves the count first, as its size is gone after the rename.
        // With no old file, ec is set and nothing is subtracted.
        const auto old = fs::file_size(path, ec);
        if (!ec) bytes_ -= std::min<uint64_t>(bytes_, old);
        fs::rename(tmp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(tmp, ec);
        if (!warned_) log::Line("pictures: cannot keep rasters in " + dir_ + ", they are made at every start");
        warned_ = true;
        return;
    }
    bytes_ += written;
    if (bytes_ > maxBytes_) Prune();
}

// Runs once per object; after that Store, Drop and Prune keep the count up to date.
void PictureCache::Scan() {
    if (scanned_) return;
    scanned_ = true;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir_, ec)) {
        const std::string name = e.path().filename().string();
        if (name.find(".tmp") != std::string::npos) {
            // Left by a run stopped while writing (a fresh one may be another
            // client's, still being written).
            const auto t = e.last_write_time(ec);
            if (!ec && fs::file_time_type::clock::now() - t > std::chrono::minutes(1)) fs::remove(e.path(), ec);
            continue;
        }
        if (name.ends_with(kSuffix)) bytes_ += e.file_size(ec);
    }
    if (bytes_ > maxBytes_) Prune();
}

// Recounts from the folder instead of relying on bytes_, which also takes in entries other clients
// have added or removed.
void PictureCache::Prune() {
    struct Entry {
        fs::file_time_type used;
        std::string path;
        uintmax_t size;
    };
    std::vector<Entry> all;
    std::error_code ec;
    uint64_t total = 0;
    for (const auto& e : fs::directory_iterator(dir_, ec)) {
        const std::string name = e.path().filename().string();
        if (!name.ends_with(kSuffix)) continue;
        Entry x{e.last_write_time(ec), e.path().string(), e.file_size(ec)};
        total += x.size;
        all.push_back(std::move(x));
    }
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    // Well under the limit, so the next few stores do not trim again.
    const uint64_t keep = maxBytes_ / 4 * 3;
    // With a limit of 100 and entries of 40, 30 and 50, oldest first, the target is 75: dropping
    // 40 leaves 80, dropping 30 leaves 50, and the newest stays. A file that can't be removed
    // stays in the total and the next one is tried.
    for (const Entry& e : all) {
        if (total <= keep) break;
        if (fs::remove(e.path, ec)) total -= std::min<uint64_t>(total, e.size);
    }
    bytes_ = total;
}

}  // namespace tv
