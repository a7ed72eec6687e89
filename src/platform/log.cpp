#include "platform/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <vector>

namespace tv::log {
namespace {

// A frame that logs more than this writes it out at once rather than
// holding megabytes until the frame ends.
constexpr std::size_t kFlushAtBytes = 256u << 10;
// The file's blocks are reserved this far ahead of what is written: a write
// into reserved blocks costs the kernel less than one that makes the file
// grow as it goes. What is left unused is given back when the file is closed.
constexpr std::size_t kReserveStep = 1u << 20;

void WriteAll(int fd, const char* p, std::size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;  // a log that cannot be written is not worth stopping for
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
}

struct Sink {
    std::mutex mu;
    std::string pending;
    std::string path;
    int fd = -1;
    std::size_t fileBytes = 0;
    std::size_t reserved = 0;  // bytes of the file's blocks reserved from its start
    bool reserveWorks = true;  // not every file system can reserve
    std::size_t maxBytes = kDefaultMaxFileBytes;
    int kept = kDefaultKeptFiles;
    bool echo = false;
    bool quiet = false;

    void OpenLocked() {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        // A log from an older build may have been made readable by all; the
        // lines name players and rounds, so it is the user's alone.
        if (fd >= 0) ::fchmod(fd, 0600);
        struct stat st {};
        fileBytes = (fd >= 0 && ::fstat(fd, &st) == 0) ? static_cast<std::size_t>(st.st_size) : 0;
        reserved = fileBytes;
    }

    void CloseLocked() {
        if (fd >= 0) {
            GiveBackLocked();
            ::close(fd);
        }
        fd = -1;
        reserved = 0;
    }

    void ReserveLocked(std::size_t needed) {
#ifdef __linux__
        if (!reserveWorks || needed <= reserved) return;
        std::size_t upTo = std::min(maxBytes, (needed / kReserveStep + 1) * kReserveStep);
        if (upTo <= reserved) return;
        if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, static_cast<off_t>(reserved), static_cast<off_t>(upTo - reserved)) ==
            0) {
            reserved = upTo;
        } else {
            reserveWorks = false;  // the writes go on unreserved
        }
#else
        (void)needed;
#endif
    }

    // Cutting the file to its own size frees the reserved blocks past it.
    // The size is the file's, not what we count: a write that failed (a full
    // disk) must not leave zeros behind it.
    void GiveBackLocked() {
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && reserved > static_cast<std::size_t>(st.st_size)) {
            if (::ftruncate(fd, st.st_size) != 0) {
                // Nothing lost: the blocks stay reserved until the file goes.
            }
        }
        reserved = 0;
    }

    void RotateLocked() {
        CloseLocked();
        if (kept <= 0) {
            ::unlink(path.c_str());
        } else {
            for (int i = kept; i >= 1; --i) {
                std::string from = i == 1 ? path : path + "." + std::to_string(i - 1);
                ::rename(from.c_str(), (path + "." + std::to_string(i)).c_str());
            }
        }
        OpenLocked();
    }

    void FlushLocked() {
        if (pending.empty()) return;
        if (fd >= 0) {
            if (fileBytes > 0 && fileBytes + pending.size() > maxBytes) RotateLocked();
            if (fd >= 0) {
                ReserveLocked(fileBytes + pending.size());
                WriteAll(fd, pending.data(), pending.size());
                fileBytes += pending.size();
            }
        }
        if (!quiet && (echo || path.empty())) WriteAll(STDERR_FILENO, pending.data(), pending.size());
        pending.clear();
        // A burst must not pin its buffer for the rest of the run.
        if (pending.capacity() > 4 * kFlushAtBytes) pending.shrink_to_fit();
    }

    void Append(std::string_view text) {
        std::lock_guard lock(mu);
        pending.append(text);
        pending.push_back('\n');
        if (pending.size() >= kFlushAtBytes) FlushLocked();
    }
};

// Never destroyed, so a line logged by another static's destructor still
// has somewhere to go; what is pending at exit is written then.
Sink& TheSink() {
    static Sink* s = [] {
        auto* sink = new Sink;
        std::atexit([] {
            Flush();
            Sink& s = TheSink();
            std::lock_guard lock(s.mu);
            s.GiveBackLocked();
        });
        return sink;
    }();
    return *s;
}

// Entries may nest (building a line can log another); each level has its
// own text, reused from line to line.
thread_local std::vector<std::string> entryTexts;
thread_local std::size_t entryDepth = 0;

}  // namespace

Entry::Entry() {
    if (entryTexts.size() <= entryDepth) entryTexts.resize(entryDepth + 1);
    text_ = &entryTexts[entryDepth++];
    text_->clear();
}

Entry::~Entry() {
    TheSink().Append(*text_);
    --entryDepth;
}

void Line(std::string_view text) { TheSink().Append(text); }

void SetFile(const std::string& path, std::size_t maxBytes, int keptFiles) {
    Sink& s = TheSink();
    std::lock_guard lock(s.mu);
    s.FlushLocked();
    s.CloseLocked();
    s.path = path;
    s.maxBytes = maxBytes;
    s.kept = keptFiles;
    if (!path.empty()) s.OpenLocked();
}

void SetEcho(bool toStderr) {
    Sink& s = TheSink();
    std::lock_guard lock(s.mu);
    s.echo = toStderr;
}

void SetQuiet(bool quiet) {
    Sink& s = TheSink();
    std::lock_guard lock(s.mu);
    s.FlushLocked();
    s.quiet = quiet;
}

void Flush() {
    Sink& s = TheSink();
    std::lock_guard lock(s.mu);
    s.FlushLocked();
}

void AppendNowText(std::string& out) {
    // Every line of a busy second shows the same text: format it once.
    thread_local std::time_t shownFor = -1;
    thread_local char shown[64];
    thread_local std::size_t shownLen = 0;
    std::time_t t;
#ifdef CLOCK_REALTIME_COARSE
    // Whole seconds are shown: the coarse clock, read without asking the
    // hardware, is exact enough and much cheaper on a line per event.
    timespec ts{};
    clock_gettime(CLOCK_REALTIME_COARSE, &ts);
    t = ts.tv_sec;
#else
    t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
#endif
    if (t != shownFor) {
        std::tm tm{};
        localtime_r(&t, &tm);
        shownLen = std::strftime(shown, sizeof shown, "%d-%m-%Y %H:%M:%S", &tm);
        shownFor = t;
    }
    out.append(shown, shownLen);
}

std::string NowText() {
    std::string out;
    AppendNowText(out);
    return out;
}

}  // namespace tv::log
