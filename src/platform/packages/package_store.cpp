/*
 * Downloads game packages over HTTP, checks them against a JSON catalogue and installs them in a
 * cache folder. A download runs from Download to Begin, with a catalogue fetch between them when
 * none is loaded, then through Transfer, Transferred, VerifyAndInstall and Install, and ends in
 * Finish. Callbacks and downloads that need the catalogue wait in a shared Waiters block until
 * CatalogAnswer releases them. What is installed is read back from a marker file in the package
 * folder, not kept in memory, so unfinished work can sit in .partial and .staging without
 * counting.
 */
#include "platform/packages/package_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/json/json.h"
#include "platform/log.h"
#include "platform/packages/asset_path.h"
#include "platform/packages/package_archive.h"
#include "platform/services.h"
#include "platform/user_dirs.h"

namespace tv {

namespace fs = std::filesystem;

namespace {

// Larger than any game package; a catalogue claiming more is not believed.
constexpr int64_t kMaxArchiveBytes = int64_t{2} << 30;

// Upper-case digits are refused, so a hash must go through Lower first; after that, hashes can be
// compared as plain strings.
bool IsHex64(const std::string& s) {
    if (s.size() != 64) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string Lower(std::string s) {
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A missing file and an empty one both give "", so a caller cannot tell them apart.
std::string ReadSmall(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return {};
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// Gives -1 for a missing path or anything but a regular file, which keeps "no part yet" apart from
// an empty part of 0 bytes.
int64_t FileSize(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<int64_t>(st.st_size);
}

// O_EXCL makes this fail on an existing name instead of overwriting it. A short write counts as
// failure, and the text is on disk before true is returned.
bool WriteDurably(const std::string& path, const std::string& text) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
    // close stands first in the condition so that it runs even when the write or the sync has
    // failed; otherwise the descriptor would leak.
    ok = close(fd) == 0 && ok;
    return ok;
}

// Syncing a file does not cover its name in the folder, so new names and renames need this as
// well. It is best effort: a failure is not reported.
void SyncDir(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// The error_code form does not throw, and a path that does not exist is no error, so callers need
// not check first.
void Remove(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

std::string Bytes(int64_t bytes) { return std::to_string(bytes) + " bytes"; }

}  // namespace

// Held by shared_ptr so that a Subscription can keep a weak reference: one destroyed after the
// store finds nothing to erase and does no harm.
struct PackageStore::Waiters {
    uint64_t next = 1;
    std::vector<std::pair<uint64_t, std::function<void(bool)>>> list;
    std::vector<Op> ops;  // downloads waiting for the catalogue
};

// dir_ is declared before options_ in the class, so options.cacheDir is still intact when it is
// read here; swapping the two members would read a moved-from string.
PackageStore::PackageStore(Options options)
    : dir_(options.cacheDir.empty() ? DefaultCacheDir() : options.cacheDir),
      options_(std::move(options)),
      waiters_(std::make_shared<Waiters>()) {
    // Left by a run that stopped half-way through an install: never counted
    // as present, so it only takes room.
    Remove(dir_ + "/.staging");
}

// The request callbacks capture a bare this, so they must be cancelled before the members go away.
PackageStore::~PackageStore() { HttpClient().CancelOwner(owner_); }

std::string PackageStore::DefaultCacheDir() {
    const std::string cache = UserCacheDir();
    if (!cache.empty()) return cache + "/packages";
    return (fs::temp_directory_path() / "tavorin-packages").string();
}

// ---- catalogue ------------------------------------------------------------

Subscription PackageStore::FetchCatalog(std::function<void(bool ok)> done) {
    if (catalogLoaded_) {
        done(true);
        return {};
    }
    // The callback is queued before StartFetch because that can answer inside the call, when there
    // is no usable address or no client. Queued later, it would miss that answer.
    const uint64_t id = waiters_->next++;
    waiters_->list.emplace_back(id, std::move(done));
    std::weak_ptr<Waiters> weak = waiters_;
    Subscription sub([weak, id] {
        if (auto w = weak.lock()) std::erase_if(w->list, [id](const auto& p) { return p.first == id; });
    });
    // A nonzero id means a fetch is already under way; its answer will serve this caller too.
    if (!catalogHttp_) StartFetch();
    return sub;
}

void PackageStore::StartFetch() {
    const std::string url = options_.catalogUrl ? options_.catalogUrl() : std::string();
    if (!IsHttpUrl(url)) {
        log::Line("packages: no catalogue address yet (\"" + url + "\")");
        // A made-up failed response takes the same path as a real one, so those waiting are told
        // instead of being left hanging.
        HttpResponse none;
        none.error = "no catalogue address";
        CatalogAnswer(none);
        return;
    }
    HttpRequest req;
    req.url = url;
    req.timeoutSeconds = 30;
    catalogHttp_ = HttpClient().Send(owner_, std::move(req), [this](const HttpResponse& r) {
        // Cleared before the answer is handed out, so that a callback asking again can start a new
        // fetch instead of waiting on this finished one.
        catalogHttp_ = 0;
        CatalogAnswer(r);
    });
    // The seam refuses without a request id only when no client is installed.
    if (!catalogHttp_) {
        HttpResponse none;
        none.error = "no HTTP client";
        CatalogAnswer(none);
    }
}

void PackageStore::CatalogAnswer(const HttpResponse& r) {
    bool ok = false;
    if (!r.ok()) {
        log::Line("packages: catalogue not loaded: " + r.error);
    } else {
        std::string error;
        ok = SetCatalog(r.text(), &error);
        if (!ok) log::Line("packages: catalogue refused: " + error);
    }
    // Callbacks may ask again (and start a new fetch): walk what was waiting.
    auto list = std::move(waiters_->list);
    auto ops = std::move(waiters_->ops);
    // A moved-from vector is only guaranteed to be valid, not empty, so both are cleared before
    // callbacks can add to them.
    waiters_->list.clear();
    waiters_->ops.clear();
    for (auto& [id, fn] : list)
        if (fn) fn(ok);
    for (auto& op : ops) {
        if (ok)
            Begin(op);
        else
            Finish(op, false, "the package list could not be loaded: " + (r.ok() ? "bad answer" : r.error));
    }
}

bool PackageStore::SetCatalog(const std::string& jsonText, std::string* error) {
    Json j = ParseJson(jsonText);
    if (j.is_discarded() || !j.is_object() || !j.contains("packages") || !j["packages"].is_object()) {
        if (error) *error = "not a package catalogue";
        return false;
    }
    // Entries are gathered aside and put in place at the end, so a refused text leaves the earlier
    // catalogue as it was.
    std::map<std::string, PackageEntry> out;
    for (auto& [key, v] : j["packages"].items()) {
        PackageEntry e;
        e.key = key;
        std::string why;
        if (!ValidPackageKey(key)) {
            why = "bad key";
        } else if (!v.is_object()) {
            why = "not an object";
        } else {
            // A field that is missing or of the wrong type keeps its default and is caught by the
            // checks below: without a size, e.size stays 0 and the entry is left out as "bad
            // size". Only the scene may be absent.
            if (v.contains("url") && v["url"].is_string()) e.url = v["url"].get<std::string>();
            if (v.contains("size") && v["size"].is_number_integer()) e.size = v["size"].get<int64_t>();
            if (v.contains("sha256") && v["sha256"].is_string()) e.sha256 = Lower(v["sha256"].get<std::string>());
            if (v.contains("scene") && v["scene"].is_string()) e.scene = v["scene"].get<std::string>();
            if (!IsHttpUrl(e.url))
                why = "address is not http(s)";
            else if (e.size <= 0 || e.size > kMaxArchiveBytes)
                why = "bad size";
            else if (!IsHex64(e.sha256))
                why = "bad sha256";
        }
        if (!why.empty()) {
            log::Line("packages: catalogue entry \"" + key.substr(0, 64) + "\" left out: " + why);
            continue;
        }
        out[key] = std::move(e);
    }
    // This invalidates pointers that Find gave out earlier; code that outlives the call must copy
    // the entry, as Begin does.
    catalog_ = std::move(out);
    catalogLoaded_ = true;
    return true;
}

const PackageEntry* PackageStore::Find(const std::string& key) const {
    auto it = catalog_.find(key);
    return it == catalog_.end() ? nullptr : &it->second;
}

// ---- on the device --------------------------------------------------------

std::string PackageStore::PackageDir(const std::string& key) const { return dir_ + "/" + key; }

// The hash is part of the name, so a republished package gets a new part file and bytes of two
// versions are not joined by a resume.
std::string PackageStore::PartialPath(const PackageEntry& e) const {
    return dir_ + "/.partial/" + e.key + "-" + e.sha256 + ".part";
}

// Reads the marker from disk on each call. The key inside must match the folder's, and the hash
// must be well formed; otherwise the package counts as absent and "" comes back.
std::string PackageStore::InstalledHash(const std::string& key) const {
    if (!ValidPackageKey(key)) return {};
    Json m = ParseJson(ReadSmall(PackageDir(key) + "/" + kMarker));
    if (m.is_discarded() || !m.is_object() || m.value("key", "") != key) return {};
    std::string sha = m.value("sha256", "");
    return IsHex64(sha) ? sha : std::string();
}

bool PackageStore::IsInstalled(const std::string& key) const { return !InstalledHash(key).empty(); }

bool PackageStore::IsCurrent(const std::string& key) const {
    const PackageEntry* e = Find(key);
    // An absent package gives "", which cannot equal a listed hash because SetCatalog admits only
    // 64-digit ones.
    return e && InstalledHash(key) == e->sha256;
}

std::string PackageStore::InstalledRoot(const std::string& key) const {
    return IsInstalled(key) ? PackageDir(key) : std::string();
}

Subscription PackageStore::GetDownloadSize(const std::string& key,
                                           std::function<void(bool valid, int64_t bytes)> done) {
    return FetchCatalog([this, key, done = std::move(done)](bool ok) {
        const PackageEntry* e = ok ? Find(key) : nullptr;
        if (!e) {
            done(false, 0);
            return;
        }
        // Bytes already in a part file are not subtracted: with 400 of 1000 bytes on disk this
        // still reports 1000.
        done(true, IsCurrent(key) ? 0 : e->size);
    });
}

// ---- downloads ------------------------------------------------------------

PackageHandle PackageStore::Download(const std::string& key) {
    if (auto it = running_.find(key); it != running_.end()) return it->second;
    auto op = std::make_shared<PackageDownload>();
    op->key_ = key;
    // Registered before anything can fail, so that Finish finds the entry and removes it. The
    // handle may therefore be done already when it is returned.
    running_[key] = op;
    if (!ValidPackageKey(key)) {
        Finish(op, false, "not a package key");
    } else if (catalogLoaded_) {
        Begin(op);
    } else {
        waiters_->ops.push_back(op);
        if (!catalogHttp_) StartFetch();
    }
    return op;
}

void PackageStore::Begin(const Op& op) {
    const PackageEntry* found = Find(op->key_);
    if (!found) {
        Finish(op, false, "the server has no package \"" + op->key_ + "\"");
        return;
    }
    if (IsCurrent(op->key_)) {
        Finish(op, true);
        return;
    }
    // A copy, since the download outlives this call and a newly loaded catalogue would free the
    // entry found points to.
    const PackageEntry e = *found;
    std::error_code ec;
    fs::create_directories(dir_ + "/.partial", ec);
    if (ec) {
        Finish(op, false, "cannot use the cache folder " + dir_ + ": " + ec.message());
        return;
    }
    // Parts of other versions of this package can never be resumed.
    const std::string part = PartialPath(e);
    for (const auto& f : fs::directory_iterator(dir_ + "/.partial", ec)) {
        const std::string name = f.path().filename().string();
        if (name.starts_with(e.key + "-") && f.path().string() != part) Remove(f.path().string());
    }
    const int64_t have = FileSize(part);
    if (have == e.size) {
        // Complete already: the last run stopped before unpacking.
        std::string error;
        // Verify is called directly, not through VerifyAndInstall, because a bad part left from an
        // earlier run should lead to a fresh transfer, not to a failed download.
        if (Verify(e, error)) {
            InstallAndFinish(op, e);
            return;
        }
        log::Line("package " + e.key + ": downloaded part dropped: " + error);
    }
    // For a listed size of 1000, a part of 1000 that failed the check or one of 1200 is removed
    // and the transfer starts at 0; a part of 400 stays and is resumed.
    if (have >= e.size) Remove(part);
    Transfer(op, e);
}

void PackageStore::Transfer(const Op& op, const PackageEntry& e) {
    const std::string part = PartialPath(e);
    // FileSize gives -1 when there is no part, which becomes 0 here. With 400 of 1000 bytes
    // present, progress starts at 0.4.
    op->resumeFrom_ = std::max<int64_t>(0, FileSize(part));
    op->progress_ = static_cast<float>(static_cast<double>(op->resumeFrom_) / e.size);
    log::Line("package " + e.key + ": downloading " + Bytes(e.size) + " from " + e.url +
              (op->resumeFrom_ > 0 ? " (resuming at " + std::to_string(op->resumeFrom_) + ")" : ""));
    HttpRequest req;
    req.url = e.url;
    req.bodyFile = part;
    req.resumeFrom = op->resumeFrom_;
    req.timeoutSeconds = options_.transferTimeoutSeconds;
    // The callbacks hold the handle weakly and look it up each time, so a request does not keep a
    // download alive by itself.
    std::weak_ptr<PackageDownload> weak = op;
    const int64_t size = e.size;
    req.onProgress = [this, weak, size, part](const HttpProgress& p) {
        auto o = weak.lock();
        if (!o || o->IsDone()) return;
        if (p.done > size) {
            // More than the catalogue promised: stop before it fills the disk.
            HttpClient().Cancel(o->http_);
            o->http_ = 0;
            Remove(part);
            Finish(o, false, "the archive is larger than the " + Bytes(size) + " listed");
            return;
        }
        // Taking the larger value keeps the reported progress from going backwards.
        o->progress_ = std::max(o->progress_, static_cast<float>(static_cast<double>(p.done) / size));
    };
    // The entry is captured by value, so the archive is checked against what was listed when the
    // transfer began, even if the catalogue has changed since.
    op->http_ = HttpClient().Send(owner_, std::move(req), [this, weak, e](const HttpResponse& r) {
        if (auto o = weak.lock()) Transferred(o, e, r);
    });
    if (!op->http_) Finish(op, false, "no HTTP client");
}

void PackageStore::Transferred(const Op& op, const PackageEntry& e, const HttpResponse& r) {
    op->http_ = 0;
    if (op->IsDone()) return;
    const std::string part = PartialPath(e);
    // After a resume at 400, a part that has grown to 700 is kept for the next attempt, while one
    // still at 400 is removed.
    if (!r.ok()) {
        // A resume that brought nothing (a server without ranges, a part that
        // no longer fits) starts from the beginning next time.
        if (op->resumeFrom_ > 0 && FileSize(part) <= op->resumeFrom_) Remove(part);
        Finish(op, false, "download failed: " + r.error);
        return;
    }
    VerifyAndInstall(op, e);
}

bool PackageStore::Verify(const PackageEntry& e, std::string& error) const {
    const std::string part = PartialPath(e);
    const int64_t got = FileSize(part);
    // The size is compared first because it costs one stat, while the hash has to read the whole
    // archive.
    if (got != e.size) {
        error = "the archive has " + Bytes(got) + ", the list says " + Bytes(e.size);
        return false;
    }
    std::string sha = packages::Sha256File(part, &error);
    if (sha.empty()) return false;
    if (sha != e.sha256) {
        error = "the archive's sha256 " + sha + " is not the listed " + e.sha256;
        return false;
    }
    return true;
}

void PackageStore::VerifyAndInstall(const Op& op, const PackageEntry& e) {
    std::string error;
    if (!Verify(e, error)) {
        // Never resumed: the bytes are wrong somewhere.
        Remove(PartialPath(e));
        Finish(op, false, error);
        return;
    }
    InstallAndFinish(op, e);
}

void PackageStore::InstallAndFinish(const Op& op, const PackageEntry& e) {
    const std::string part = PartialPath(e);
    std::string error;
    const bool ok = Install(e, part, error);
    // A part that unpacks badly would only be refused again.
    Remove(part);
    Finish(op, ok, error);
}

bool PackageStore::Install(const PackageEntry& e, const std::string& archive, std::string& error) {
    std::error_code ec;
    fs::create_directories(dir_ + "/.staging", ec);
    // mkdtemp replaces the X's in this string, so afterwards it names the real folder. Staging
    // lies under dir_ because rename works only within one file system.
    std::string staging = dir_ + "/.staging/" + e.key + "-XXXXXX";
    if (ec || !mkdtemp(staging.data())) {
        error = "cannot unpack into " + dir_ + ": " + (ec ? ec.message() : std::strerror(errno));
        return false;
    }
    packages::ExtractLimits limits;
    // Keeps the archive from bringing its own marker, since that file is what declares a package
    // installed.
    limits.reserved = kMarker;
    if (!packages::ExtractArchive(archive, staging, error, limits)) {
        error = "archive refused: " + error;
        Remove(staging);
        return false;
    }
    Json marker = Json::object();
    marker["key"] = e.key;
    marker["sha256"] = e.sha256;
    marker["size"] = e.size;
    marker["scene"] = e.scene;
    // Written only after unpacking succeeded, so a folder with a marker has been unpacked in full.
    if (!WriteDurably(staging + "/" + kMarker, marker.dump() + "\n")) {
        error = "cannot write the package marker: " + std::string(std::strerror(errno));
        Remove(staging);
        return false;
    }
    SyncDir(staging);
    const std::string live = PackageDir(e.key);
    // The folder and its marker appear in one step. An older copy is swapped
    // out in the same step where the system can, so the game never sees a
    // half of either.
    if (renameat2(AT_FDCWD, staging.c_str(), AT_FDCWD, live.c_str(), RENAME_EXCHANGE) == 0) {
        Remove(staging);  // now the old copy
    } else if (errno == ENOENT && rename(staging.c_str(), live.c_str()) == 0) {
        // nothing was installed before
    } else {
        // Reached when the exchange did not work, for instance on a file system without it. rename
        // cannot replace a folder that has contents, so the old copy is moved aside first.
        const std::string old = staging + ".old";
        if (rename(live.c_str(), old.c_str()) != 0 && errno != ENOENT) {
            error = "cannot replace " + live + ": " + std::strerror(errno);
            Remove(staging);
            return false;
        }
        if (rename(staging.c_str(), live.c_str()) != 0) {
            error = "cannot install " + live + ": " + std::strerror(errno);
            Remove(staging);
            return false;
        }
        Remove(old);
    }
    SyncDir(dir_);
    return true;
}

// A second call for the same download does nothing, so the first outcome stands. Callers must pass
// their own pointer, not the one stored in running_: that one is erased here while op is still
// used for the log line.
void PackageStore::Finish(const Op& op, bool ok, const std::string& error) {
    if (op->IsDone()) return;
    op->status_ = ok ? PackageDownload::Status::Succeeded : PackageDownload::Status::Failed;
    op->error_ = error;
    if (ok) op->progress_ = 1;
    // Whatever went wrong (a cut, bytes that do not match, an archive larger
    // than listed or refused on unpacking), the list may be what is stale: a
    // server that republished its packages. The next attempt asks for it anew.
    if (!ok) catalogLoaded_ = false;
    // Once erased, the next Download of this key starts a new operation; those who hold the old
    // handle can still read its result.
    if (auto it = running_.find(op->key_); it != running_.end() && it->second == op) running_.erase(it);
    log::Line("package " + op->key_ + (ok ? ": installed in " + PackageDir(op->key_) : ": failed: " + error));
}

}  // namespace tv
