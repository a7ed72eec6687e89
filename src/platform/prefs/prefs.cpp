#include "platform/prefs/prefs.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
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

// Takes the error number as a value: by the time a message is put together
// errno may have been changed by the calls in between.
std::string ErrorText(int err) { return std::strerror(err); }

std::string DirOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// mkdir -p; directories we create are private, the store holds a phone number.
// 0 or the error number.
int MakeDirs(const std::string& dir) {
    if (dir.empty() || dir == "." || dir == "/") return 0;
    struct stat st {};
    if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    if (int err = MakeDirs(DirOf(dir))) return err;
    if (mkdir(dir.c_str(), 0700) == 0) return 0;
    const int err = errno;
    return err == EEXIST && stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : err;
}

// The file a path names once symbolic links in its last part are followed:
// a linked store is written where the link points, and the link stays.
std::string FollowLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
        std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        ssize_t n = readlink(path.c_str(), to.data(), to.size());
        if (n <= 0) break;
        to.resize(static_cast<size_t>(n));
        path = to.front() == '/' ? to : DirOf(path) + "/" + to;
    }
    return path;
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

ReadResult ReadFile(const std::string& path, std::string& out, int& err) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return err == ENOENT ? ReadResult::Missing : ReadResult::Failed;
    }
    char buf[8192];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            err = errno;
            close(fd);
            return ReadResult::Failed;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return ReadResult::Ok;
}

// A write killed half-way leaves its temporary file behind. A write in
// progress (another client on the same store) holds a lock on its file, so
// only abandoned ones are removed.
void RemoveAbandonedTemporaries(const std::string& store) {
    const std::string dir = DirOf(store);
    const std::string prefix = BaseOf(store) + ".tmp-";
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        int fd = openat(dirfd(d), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
            unlinkat(dirfd(d), name.c_str(), 0) == 0)
            log::Line("prefs: removed " + name + ", left by a write that did not finish");
        close(fd);
    }
    closedir(d);
}

}  // namespace

Prefs::Prefs(std::string path) : path_(std::move(path)) {
    if (!path_.empty()) Load();
}

void Prefs::Load() {
    RemoveAbandonedTemporaries(FollowLinks(path_));
    std::string text;
    int err = 0;
    switch (ReadFile(path_, text, err)) {
        case ReadResult::Missing: return;  // first run
        case ReadResult::Failed:
            log::Line("prefs: could not read " + path_ + ": " + ErrorText(err) + "; starting with empty preferences");
            damaged_ = true;
            return;
        case ReadResult::Ok: break;
    }
    Json parsed = ParseJson(text);
    if (parsed.is_discarded() || !parsed.is_object()) {
        const char* why = parsed.is_discarded() ? "not valid JSON, or nested too deep" : "not a JSON object";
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
    const std::string target = FollowLinks(path_);
    const std::string dir = DirOf(target);
    if (int err = MakeDirs(dir)) {
        log::Line("prefs: could not create " + dir + ": " + ErrorText(err));
        return false;
    }
    std::string tmp = target + ".tmp-XXXXXX";
    int fd = mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        log::Line("prefs: could not write " + path_ + ": " + ErrorText(err));
        return false;
    }
    // Marks the file as being written, for the start-up clean-up of another client.
    flock(fd, LOCK_EX);
    bool ok = WriteAll(fd, text) && fsync(fd) == 0;
    int err = ok ? 0 : errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && damaged_) {
        const std::string keep = target + ".damaged";
        if (rename(target.c_str(), keep.c_str()) == 0) log::Line("prefs: kept the damaged file as " + keep);
    }
    if (ok && rename(tmp.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        unlink(tmp.c_str());
        log::Line("prefs: could not write " + path_ + ": " + ErrorText(err));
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
