#include "platform/prefs/prefs.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/log.h"

namespace tv {
namespace {

std::string ErrnoText() { return std::strerror(errno); }

std::string DirOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// mkdir -p; directories we create are private, the store holds a phone number.
bool MakeDirs(const std::string& dir) {
    if (dir.empty() || dir == "." || dir == "/") return true;
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    if (!MakeDirs(DirOf(dir))) return false;
    return mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult ReadFile(const std::string& path, std::string& out) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    char buf[8192];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int e = errno;
            close(fd);
            errno = e;
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return ReadResult::Ok;
}

}  // namespace

Prefs::Prefs(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) Load();
}

void Prefs::Load() {
    std::string text;
    switch (ReadFile(path_, text)) {
        case ReadResult::Missing: return;  // first run
        case ReadResult::Failed:
            log::Line("prefs: could not read " + path_ + ": " + ErrnoText() + "; starting with empty preferences");
            damaged_ = true;
            return;
        case ReadResult::Ok: break;
    }
    Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        const char* why = parsed.is_discarded() ? "not valid JSON" : "not a JSON object";
        log::Line("prefs: " + path_ + " is damaged (" + why + "); starting with empty preferences");
        damaged_ = true;
        return;
    }
    data_ = std::move(parsed);
}

bool Prefs::HasKey(const std::string& key) const { return data_.contains(key); }

int Prefs::GetInt(const std::string& key, int fallback) const {
    auto it = data_.find(key);
    if (it == data_.end()) return fallback;
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        return v <= static_cast<uint64_t>(INT_MAX) ? static_cast<int>(v) : fallback;
    }
    if (it->is_number_integer()) {
        auto v = it->get<int64_t>();
        return v >= INT_MIN && v <= INT_MAX ? static_cast<int>(v) : fallback;
    }
    return fallback;
}

std::string Prefs::GetString(const std::string& key, const std::string& fallback) const {
    auto it = data_.find(key);
    if (it == data_.end() || !it->is_string()) return fallback;
    return it->get<std::string>();
}

void Prefs::SetInt(const std::string& key, int value) {
    auto it = data_.find(key);
    if (it != data_.end() && it->is_number_integer() && *it == Json(value)) return;
    data_[key] = value;
    Save();
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    auto it = data_.find(key);
    if (it != data_.end() && it->is_string() && it->get_ref<const std::string&>() == value) return;
    data_[key] = value;
    Save();
}

void Prefs::DeleteKey(const std::string& key) {
    if (data_.erase(key) > 0) Save();
}

void Prefs::DeleteAll() {
    // Always written: a log-out must also replace a damaged file left from start-up.
    data_ = Json::object();
    Save();
}

bool Prefs::Save() {
    if (path_.empty()) return true;
    // Text from the server may carry invalid UTF-8; it must not stop the write.
    std::string text = data_.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    const std::string dir = DirOf(path_);
    if (!MakeDirs(dir)) {
        log::Line("prefs: could not create " + dir + ": " + ErrnoText());
        return false;
    }
    std::string tmp = path_ + ".tmp-XXXXXX";
    int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        log::Line("prefs: could not write " + path_ + ": " + ErrnoText());
        return false;
    }
    bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    std::string err = ok ? "" : ErrnoText();
    if (close(fd) != 0 && ok) {
        ok = false;
        err = ErrnoText();
    }
    if (ok && damaged_) {
        const std::string keep = path_ + ".damaged";
        if (rename(path_.c_str(), keep.c_str()) == 0) log::Line("prefs: kept the damaged file as " + keep);
    }
    if (ok && rename(tmp.c_str(), path_.c_str()) != 0) {
        ok = false;
        err = ErrnoText();
    }
    if (!ok) {
        unlink(tmp.c_str());
        log::Line("prefs: could not write " + path_ + ": " + err);
        return false;
    }
    // The rename is durable only once the directory entry is on disk.
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    damaged_ = false;
    return true;
}

std::string Prefs::DefaultPath() {
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // The base directory rules ignore relative values.
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        std::string h = home && home[0] ? home : "";
        if (h.empty()) {
            if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) h = pw->pw_dir;
        }
        if (h.empty()) return "tavorin-prefs.json";
        base = h + "/.config";
    }
    return base + "/tavorin/prefs.json";
}

}  // namespace tv
