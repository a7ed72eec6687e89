/*
 * Hashes files and unpacks tar archives into a folder under limits on entries and bytes. Steps
 * cuts a name into path steps and refuses names that lead out of the folder; SafeEntryName and
 * ExtractArchive both rely on it, so they agree on which names are allowed. ExtractArchive handles
 * entries in archive order and stops at the first error. What it has written by then stays on
 * disk, so the caller has to discard the folder after a failure.
 */
#include "platform/packages/package_archive.h"

#include <archive.h>
#include <archive_entry.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace tv::packages {

namespace {

// Must be called before another system call can replace errno.
std::string ErrnoText() { return std::strerror(errno); }

// Closes the descriptor when the scope ends, on early returns too; -1 means there is none. It must
// not be copied, or both copies would close the same descriptor.
struct FdCloser {
    int fd = -1;
    ~FdCloser() {
        if (fd >= 0) close(fd);
    }
};

// Splits a relative name into its steps; false for anything that is not a
// plain path below the folder.
bool Steps(const std::string& name, std::vector<std::string>& out) {
    out.clear();
    // A NUL would cut the name short at c_str(), so the path opened would differ from the name
    // checked.
    if (name.empty() || name[0] == '/' || name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string::npos) slash = name.size();
        std::string step = name.substr(start, slash - start);
        if (step == "..") return false;
        // Empty and "." steps are dropped: "./a//b" gives a and b. A name such as "." passes with
        // no steps at all, which callers have to allow for.
        if (!step.empty() && step != ".") out.push_back(std::move(step));
        start = slash + 1;
    }
    return true;
}

// Makes the first `count` steps below `root`, one level at a time, so a caller can leave out the
// file name at the end. `root` itself is not made and must exist.
bool MakeDirs(const std::string& root, const std::vector<std::string>& steps, size_t count, std::string& error) {
    std::string path = root;
    for (size_t i = 0; i < count; ++i) {
        path += "/" + steps[i];
        if (mkdir(path.c_str(), 0755) == 0) continue;
        if (errno != EEXIST) {
            error = "cannot make folder " + path + ": " + ErrnoText();
            return false;
        }
        // Only a real folder of our own making is walked into.
        struct stat st {};
        // lstat looks at the entry itself, so a symlink to a folder is refused just like a plain
        // file.
        if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            error = "entry " + path + " is in the way of a folder";
            return false;
        }
    }
    return true;
}

}  // namespace

// Returns the digest as lower-case hex. An open or read error, or a missing SHA-256, gives an
// empty string, with the reason in `error` unless that is null.
std::string Sha256File(const std::string& path, std::string* error) {
    FdCloser f{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (f.fd < 0) {
        if (error) *error = "cannot read " + path + ": " + ErrnoText();
        return {};
    }
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) {
        if (error) *error = "sha256 unavailable";
        return {};
    }
    std::vector<unsigned char> buf(64 * 1024);
    for (;;) {
        ssize_t n = read(f.fd, buf.data(), buf.size());
        // A signal interrupted the read before it got any data, so it is simply repeated.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (error) *error = "cannot read " + path + ": " + ErrnoText();
            return {};
        }
        if (n == 0) break;
        EVP_DigestUpdate(ctx.get(), buf.data(), static_cast<size_t>(n));
    }
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx.get(), md, &len);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < len; ++i) {
        // High half first: 0xAF becomes "af".
        out += hex[md[i] >> 4];
        out += hex[md[i] & 15];
    }
    return out;
}

bool SafeEntryName(const std::string& name, const std::string& reserved) {
    std::vector<std::string> steps;
    if (!Steps(name, steps)) return false;
    // Compared after the name is cut into steps, so "./x/file" is still caught when `reserved` is
    // "x". An empty `reserved` turns the test off.
    return reserved.empty() || steps.empty() || steps[0] != reserved;
}

bool ExtractArchive(const std::string& archivePath, const std::string& dir, std::string& error,
                    const ExtractLimits& limits) {
    const std::string& reserved = limits.reserved;
    std::unique_ptr<archive, decltype(&archive_read_free)> a(archive_read_new(), archive_read_free);
    if (!a) {
        error = "archive reader unavailable";
        return false;
    }
    // Only what our packages are: tar, optionally gzip-compressed.
    archive_read_support_filter_gzip(a.get());
    archive_read_support_format_tar(a.get());
    if (archive_read_open_filename(a.get(), archivePath.c_str(), 64 * 1024) != ARCHIVE_OK) {
        error = std::string("not a package archive: ") + archive_error_string(a.get());
        return false;
    }
    int64_t total = 0;
    int entries = 0;
    std::vector<std::string> steps;
    std::vector<char> buf;
    archive_entry* e = nullptr;
    for (;;) {
        int r = archive_read_next_header(a.get(), &e);
        if (r == ARCHIVE_EOF) break;
        if (r != ARCHIVE_OK && r != ARCHIVE_WARN) {
            error = std::string("broken archive: ") + archive_error_string(a.get());
            return false;
        }
        // Counted before the entry is looked at, so folders count too. With a limit of 2, the
        // third entry fails.
        if (++entries > limits.maxEntries) {
            error = "archive has more than " + std::to_string(limits.maxEntries) + " entries";
            return false;
        }
        const char* raw = archive_entry_pathname(e);
        const std::string name = raw ? raw : "";
        if (!raw || !Steps(name, steps) || (!reserved.empty() && !steps.empty() && steps[0] == reserved)) {
            error = "entry \"" + name + "\" would land outside the package folder";
            return false;
        }
        // A link could point out of the folder, and a later entry could then be written through
        // it.
        if (archive_entry_hardlink(e) || archive_entry_symlink(e)) {
            error = "entry \"" + name + "\" is a link";
            return false;
        }
        const mode_t type = archive_entry_filetype(e);
        if (type == AE_IFDIR) {
            // An entry "./" has no steps, so nothing is made for it and it is accepted.
            if (!MakeDirs(dir, steps, steps.size(), error)) return false;
            continue;
        }
        // A file whose name leaves no steps, such as ".", has no place to go.
        if (type != AE_IFREG || steps.empty()) {
            error = "entry \"" + name + "\" is not a file or a folder";
            return false;
        }
        // Refuses by the announced size before the file is made. With a limit of 100 and 70 bytes
        // already written, an entry of 40 exceeds the remaining 30. Subtracting keeps a huge size
        // from overflowing a sum.
        if (archive_entry_size_is_set(e) && archive_entry_size(e) > limits.maxTotalBytes - total) {
            error = "archive unpacks to more than " + std::to_string(limits.maxTotalBytes) + " bytes";
            return false;
        }
        // An archive may hold a file without an entry for its folder, so the parents are made
        // here.
        if (!MakeDirs(dir, steps, steps.size() - 1, error)) return false;
        std::string path = dir;
        for (const auto& s : steps) path += "/" + s;
        // O_EXCL: a second entry of the same name, or anything already there,
        // is never written through.
        FdCloser out{open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)};
        if (out.fd < 0) {
            error = "cannot write " + path + ": " + ErrnoText();
            return false;
        }
        for (;;) {
            const void* block = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            int d = archive_read_data_block(a.get(), &block, &size, &offset);
            if (d == ARCHIVE_EOF) break;
            if (d != ARCHIVE_OK && d != ARCHIVE_WARN) {
                error = "broken entry \"" + name + "\": " + archive_error_string(a.get());
                return false;
            }
            // The data delivered is counted as well, because an entry need not announce its size.
            if (offset < 0 || static_cast<int64_t>(size) > limits.maxTotalBytes - total) {
                error = "archive unpacks to more than " + std::to_string(limits.maxTotalBytes) + " bytes";
                return false;
            }
            total += static_cast<int64_t>(size);
            const char* p = static_cast<const char*>(block);
            size_t left = size;
            off_t at = static_cast<off_t>(offset);
            while (left > 0) {
                // Written at the block's own offset, so gaps between the blocks of a sparse file
                // become holes. A short write goes on from where it stopped.
                ssize_t w = pwrite(out.fd, p, left, at);
                if (w < 0 && errno == EINTR) continue;
                // Zero counts as a failure too, or the loop could spin without progress.
                if (w <= 0) {
                    error = "cannot write " + path + ": " + ErrnoText();
                    return false;
                }
                p += w;
                at += w;
                left -= static_cast<size_t>(w);
            }
        }
        // Brings out write errors that pwrite did not report; FdCloser ignores the result of
        // close, so they would be lost there.
        if (fsync(out.fd) != 0) {
            error = "cannot write " + path + ": " + ErrnoText();
            return false;
        }
    }
    return true;
}

}  // namespace tv::packages
