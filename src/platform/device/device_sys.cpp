// The desktop (Linux) device.
#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <openssl/rand.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/device/device.h"
#include "platform/log.h"
#include "platform/net/engineio.h"
#include "platform/prefs/prefs.h"

// posix_spawnp takes the environment as an argument; handing this on gives xdg-open the client's
// own variables.
extern char** environ;

namespace tv {
namespace {

// 32 bytes make 64 hex digits. IsDeviceId measures against this too, so another value would make
// it reject the ids already kept on disk, and those devices would get new ones.
constexpr size_t kIdBytes = 32;
constexpr const char* kIdFile = "device-id";

// Strips whitespace and NUL bytes from both ends, so "ab\n" gives "ab". The casts to unsigned char
// matter: std::isspace is undefined for negative char values.
std::string Trimmed(std::string s) {
    auto blank = [](unsigned char c) { return std::isspace(c) || c == 0; };
    while (!s.empty() && blank(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && blank(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

std::string ReadSmallFile(const std::string& path) {
    // Reads 4096 bytes at most. A missing file and a blank one both give "", so a caller that must
    // tell them apart has to look at the file itself, as ComputeId does.
    std::ifstream f(path, std::ios::binary);
    if (!f) return {};
    std::string s;
    s.resize(4096);
    f.read(s.data(), static_cast<std::streamsize>(s.size()));
    s.resize(static_cast<size_t>(f.gcount()));
    return Trimmed(s);
}

std::string Hex(const unsigned char* p, size_t n) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // High half first: 0xAF becomes "af". The digits are lower case because IsDeviceId accepts
        // no others.
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

bool IsDeviceId(const std::string& s) {
    return s.size() == kIdBytes * 2 &&
           std::all_of(s.begin(), s.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::string RandomId() {
    unsigned char raw[kIdBytes];
    // On failure the buffer holds nothing usable, so the result is empty and ComputeId gives up
    // instead of keeping a predictable id.
    if (RAND_bytes(raw, sizeof raw) != 1) return {};
    return Hex(raw, sizeof raw);
}

// Ours: the text now stands at the path. Theirs: a file was already there and was left alone, so
// the caller should read that one. Failed: the text was not placed.
enum class Placed { Ours, Theirs, Failed };

// Writes `text` to `path` through a private temporary file (mode 0600).
// `replace` false: an existing file wins, so two clients starting at once
// agree on one id.
Placed PlaceFile(const std::string& path, const std::string& text, bool replace) {
    // The temporary file sits beside its target because link() and rename() work only within one
    // file system. mkostemp writes the final name over the X's, so it needs a string of its own.
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return Placed::Failed;
    // A short write counts as a failure. The data is synced before the file gets its real name, so
    // a crash should not leave that name on an empty file.
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    // close() comes first in the condition so that the descriptor is released even when the write
    // failed.
    ok = close(fd) == 0 && ok;
    Placed placed = ok ? Placed::Ours : Placed::Failed;
    if (ok && !replace) {
        // link() refuses an existing target in one atomic step, where rename() would silently
        // replace another client's id.
        if (link(tmp.c_str(), path.c_str()) != 0) {
            // A file system without hard links: take the rename's small race.
            if (errno == EEXIST)
                placed = Placed::Theirs;
            else
                placed = rename(tmp.c_str(), path.c_str()) == 0 ? Placed::Ours : Placed::Failed;
        }
    } else if (ok && rename(tmp.c_str(), path.c_str()) != 0) {
        placed = Placed::Failed;
    }
    unlink(tmp.c_str());  // after link(); after a rename it is gone already
    return placed;
}

// A server on this machine is reached through the loopback interface alone.
bool IsLoopbackAddress(const std::string& url) {
    auto ep = net::eio::ParseUrl(url);
    // An address that does not parse counts as remote, so an interface other than loopback is
    // still required.
    if (!ep) return false;
    std::string host = ep->host;
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    // Accepts ::1 and also IPv4 loopback in its mapped form, ::ffff:127.x.x.x, whose first IPv4
    // byte is at index 12.
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
    return false;
}

bool IsOpenableUrl(const std::string& url) {
    std::string lower(url.size(), '\0');
    std::transform(url.begin(), url.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool scheme = (lower.rfind("http://", 0) == 0 && lower.size() > 7) ||
                        (lower.rfind("https://", 0) == 0 && lower.size() > 8) ||
                        (lower.rfind("mailto:", 0) == 0 && lower.size() > 7);
    // A real address has no blanks or control characters; refusing them keeps
    // the opener's own argument handling out of play.
    const bool clean = std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
    return scheme && clean;
}

// Each hook is optional and is tested before use. The object also remembers the id, whether the
// server is local, and the xdg-open processes not yet collected.
class SystemDevice final : public Device {
public:
    SystemDevice(DeviceHooks hooks, SystemDeviceOptions options)
        : hooks_(std::move(hooks)), options_(std::move(options)) {}

    ~SystemDevice() override { ReapChildren(); }

    bool NetworkReachable() override {
        // Finished xdg-open processes are collected whenever this or OpenUrl is called, so they do
        // not pile up as zombies. The call does not wait for one still running.
        ReapChildren();
        if (const char* fake = std::getenv("TAVORIN_FAKE_OFFLINE"); fake && std::string(fake) == "1") return false;
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0) return false;
        bool up = false;
        for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
            const unsigned flags = a->ifa_flags;
            // One interface that is up and running is enough. With loopback alone the answer is
            // false, until SetServerAddress has been given an address such as "localhost".
            up = (flags & IFF_UP) && (flags & IFF_RUNNING) && (!(flags & IFF_LOOPBACK) || localServer_);
        }
        freeifaddrs(list);
        return up;
    }

    void SetServerAddress(const std::string& url) override { localServer_ = IsLoopbackAddress(url); }

    std::string UniqueId() override {
        // Kept after the first success, so an id that could not be stored still stays the same for
        // the run. An empty result is not kept, and the next call tries again.
        if (id_.empty()) id_ = ComputeId();
        return id_;
    }

    std::string Model() override {
        // The product name comes from the firmware tables; where it is missing or blank, the
        // system name and architecture stand in, such as "Linux x86_64".
        std::string product = ReadSmallFile("/sys/devices/virtual/dmi/id/product_name");
        if (!product.empty()) return product;
        utsname u{};
        if (uname(&u) == 0) return std::string(u.sysname) + " " + u.machine;
        return "Linux";
    }

    std::string KindName() override { return "Desktop"; }
    bool IsIOS() override { return false; }
    bool IsAndroid() override { return false; }

    void SetKeepAwake(bool on) override {
        // Without a window there is no screen to keep lit.
        if (hooks_.keepAwake) hooks_.keepAwake(on);
    }

    bool OpenUrl(const std::string& url) override {
        ReapChildren();
        if (!IsOpenableUrl(url)) {
            log::Line("device: refused to open a link that is not http, https or mailto");
            return false;
        }
        if (hooks_.openUrl) return hooks_.openUrl(url);
        // Never through a shell: the address is one argument of its own.
        std::string prog = "xdg-open";
        std::string arg = url;
        char* argv[] = {prog.data(), arg.data(), nullptr};
        pid_t pid = -1;
        // The error is the return value, not errno. Success means that the opener started, not
        // that the link was opened.
        if (int err = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ); err != 0) {
            log::Line("device: could not start xdg-open");
            return false;
        }
        children_.push_back(pid);
        return true;
    }

    void SetClipboard(const std::string& text) override {
        // This hook and `clipboard` should be given together: with only one of them, text is
        // stored in one place and read from another.
        if (hooks_.setClipboard)
            hooks_.setClipboard(text);
        else
            clip_ = text;
    }

    std::string Clipboard() override { return hooks_.clipboard ? hooks_.clipboard() : clip_; }

private:
    // Random, made once and kept beside the preferences. Nothing on the
    // machine that other users or programs can read (such as the machine id)
    // goes into it, and machines cloned from one image get ids of their own.
    std::string ComputeId() {
        std::string dir = options_.stateDir;
        if (dir.empty()) {
            std::string prefs = Prefs::DefaultPath();
            auto slash = prefs.find_last_of('/');
            dir = slash == std::string::npos ? "." : prefs.substr(0, slash);
        }
        const std::string file = dir + "/" + kIdFile;
        const std::string kept = ReadSmallFile(file);
        if (IsDeviceId(kept)) return kept;
        struct stat st {};
        // ReadSmallFile gives "" for a missing file and for an unreadable one, and this tells them
        // apart. lstat also sees a dangling symbolic link, which would make link() fail with
        // EEXIST.
        const bool damaged = lstat(file.c_str(), &st) == 0;
        std::string id = RandomId();
        if (id.empty()) {
            log::Line("device: no random source, the device has no id");
            return {};
        }
        std::string partial;
        // Makes each folder along the path in turn: "/a/b" gives "/a", then "/a/b". Errors are
        // ignored because most folders exist already; a real failure shows up when PlaceFile
        // cannot create its file.
        for (size_t pos = 0; pos != std::string::npos;) {
            pos = dir.find('/', pos + 1);
            partial = dir.substr(0, pos);
            if (!partial.empty()) mkdir(partial.c_str(), 0700);
        }
        // A damaged file is replaced; a missing one is created unless another
        // client got there first.
        if (damaged) log::Line("device: " + file + " holds no device id; the device gets a new one");
        switch (PlaceFile(file, id + "\n", damaged)) {
            case Placed::Ours: break;
            case Placed::Theirs:
                // Taking the other client's id keeps both on the same one. link() gives the name
                // only to a finished file, so there is no half-written id to read.
                if (std::string theirs = ReadSmallFile(file); IsDeviceId(theirs)) return theirs;
                break;
            case Placed::Failed:
                log::Line("device: could not keep the device id in " + file + "; it lasts for this run only");
                break;
        }
        return id;
    }

    void ReapChildren() {
        // waitpid returns 0 only while the child is running. A pid means it has been collected and
        // -1 that there is nothing to wait for; both leave the list.
        std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
    }

    DeviceHooks hooks_;
    SystemDeviceOptions options_;
    std::string id_;
    bool localServer_ = false;
    std::string clip_;
    std::vector<pid_t> children_;
};

}  // namespace

std::unique_ptr<Device> MakeSystemDevice(DeviceHooks hooks, SystemDeviceOptions options) {
    return std::make_unique<SystemDevice>(std::move(hooks), std::move(options));
}

}  // namespace tv
