// The desktop (Linux) device.
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/device/device.h"
#include "platform/log.h"
#include "platform/prefs/prefs.h"

extern char** environ;

namespace tv {
namespace {

// Mixed into the hash so our id cannot be matched with another program's
// use of the same machine id.
constexpr const char* kIdSalt = "tavorin-device-id/v1\n";

std::string Trimmed(std::string s) {
    auto blank = [](unsigned char c) { return std::isspace(c) || c == 0; };
    while (!s.empty() && blank(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && blank(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

std::string ReadSmallFile(const std::string& path) {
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
        out += digits[p[i] >> 4];
        out += digits[p[i] & 15];
    }
    return out;
}

bool IsHexId(const std::string& s) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(c); });
}

std::string RandomId() {
    unsigned char raw[16];
    if (RAND_bytes(raw, sizeof raw) != 1) return {};
    return Hex(raw, sizeof raw);
}

bool WriteFileAtomically(const std::string& path, const std::string& text) {
    std::string tmp = path + ".tmp-XXXXXX";
    int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) unlink(tmp.c_str());
    return ok;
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

class SystemDevice final : public Device {
public:
    SystemDevice(DeviceHooks hooks, SystemDeviceOptions options)
        : hooks_(std::move(hooks)), options_(std::move(options)) {}

    ~SystemDevice() override { ReapChildren(); }

    bool NetworkReachable() override {
        ReapChildren();
        if (const char* fake = std::getenv("TAVORIN_FAKE_OFFLINE"); fake && std::string(fake) == "1") return false;
        ifaddrs* list = nullptr;
        if (getifaddrs(&list) != 0) return false;
        bool up = false;
        for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
            const unsigned flags = a->ifa_flags;
            up = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
        }
        freeifaddrs(list);
        return up;
    }

    std::string UniqueId() override {
        if (id_.empty()) id_ = ComputeId();
        return id_;
    }

    std::string Model() override {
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
        if (int err = posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv, environ); err != 0) {
            log::Line("device: could not start xdg-open");
            return false;
        }
        children_.push_back(pid);
        return true;
    }

    void SetClipboard(const std::string& text) override {
        if (hooks_.setClipboard)
            hooks_.setClipboard(text);
        else
            clip_ = text;
    }

    std::string Clipboard() override { return hooks_.clipboard ? hooks_.clipboard() : clip_; }

private:
    std::string ComputeId() {
        std::string raw = ReadSmallFile(options_.machineIdFile);
        if (raw.empty()) raw = StoredRandomId();
        const std::string input = kIdSalt + raw;
        unsigned char md[EVP_MAX_MD_SIZE];
        unsigned int len = 0;
        if (EVP_Digest(input.data(), input.size(), md, &len, EVP_sha256(), nullptr) != 1) {
            log::Line("device: could not hash the device id");
            return {};
        }
        return Hex(md, len);
    }

    // Machines without a machine id (some containers) get a random one that
    // is kept beside the preferences, so the id stays stable across runs.
    std::string StoredRandomId() {
        std::string dir = options_.stateDir;
        if (dir.empty()) {
            std::string prefs = Prefs::DefaultPath();
            auto slash = prefs.find_last_of('/');
            dir = slash == std::string::npos ? "." : prefs.substr(0, slash);
        }
        const std::string file = dir + "/device-id";
        std::string id = ReadSmallFile(file);
        if (IsHexId(id)) return id;
        id = RandomId();
        if (id.empty()) return "no-random-source";
        std::string partial;
        for (size_t pos = 0; pos != std::string::npos;) {
            pos = dir.find('/', pos + 1);
            partial = dir.substr(0, pos);
            if (!partial.empty()) mkdir(partial.c_str(), 0700);
        }
        if (!WriteFileAtomically(file, id + "\n"))
            log::Line("device: could not keep the device id in " + file + "; it lasts for this run only");
        return id;
    }

    void ReapChildren() {
        std::erase_if(children_, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
    }

    DeviceHooks hooks_;
    SystemDeviceOptions options_;
    std::string id_;
    std::string clip_;
    std::vector<pid_t> children_;
};

}  // namespace

std::unique_ptr<Device> MakeSystemDevice(DeviceHooks hooks, SystemDeviceOptions options) {
    return std::make_unique<SystemDevice>(std::move(hooks), std::move(options));
}

}  // namespace tv
