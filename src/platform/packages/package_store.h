#pragma once
// The downloadable game packages on this device: the server's catalogue
// (key -> archive address, size, SHA-256), the cache folder they are
// installed in, and their downloads.
//
// A download streams the archive into a partial file (resumed with a range
// after a cut), checks its size and hash against the catalogue, unpacks it
// into a fresh folder and only then swaps that folder into place together
// with a marker holding the hash. A package is present when its folder has
// that marker; a failed, cut or tampered download never leaves a folder that
// counts as present, and can simply be started again.
//
// Everything runs on the main thread through the HTTP seam. A question the
// store can answer from what it holds (a loaded catalogue) is answered at
// once, inside the call.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/http/http.h"

namespace tv {

struct PackageEntry {
    std::string key;
    std::string url;     // http(s) address of the archive
    int64_t size = 0;    // bytes of the archive
    std::string sha256;  // lower-case hex
    std::string scene;   // the scene whose assets it carries (may be empty)
};

// A download's handle, shared by everyone who asked for the same key while
// it runs.
class PackageDownload {
public:
    enum class Status { Running, Succeeded, Failed };
    const std::string& key() const { return key_; }
    Status status() const { return status_; }
    bool IsDone() const { return status_ != Status::Running; }
    // Share of the archive's bytes on the device, 0..1.
    float PercentComplete() const { return progress_; }
    const std::string& error() const { return error_; }
    // Bytes kept from an earlier attempt that was cut, not fetched again.
    int64_t resumedFrom() const { return resumeFrom_; }

private:
    friend class PackageStore;
    std::string key_;
    Status status_ = Status::Running;
    float progress_ = 0;
    std::string error_;
    HttpId http_ = 0;
    int64_t resumeFrom_ = 0;
};
using PackageHandle = std::shared_ptr<const PackageDownload>;

class PackageStore {
public:
    struct Options {
        std::string cacheDir;                     // empty: DefaultCacheDir()
        std::function<std::string()> catalogUrl;  // asked at each fetch (the base address comes from discovery)
        double transferTimeoutSeconds = 900;      // a whole archive on a slow phone link
    };

    explicit PackageStore(Options options);
    ~PackageStore();
    PackageStore(const PackageStore&) = delete;
    PackageStore& operator=(const PackageStore&) = delete;

    // $XDG_CACHE_HOME/tavorin/packages, else ~/.cache/tavorin/packages.
    static std::string DefaultCacheDir();
    const std::string& cacheDir() const { return dir_; }

    // ---- catalogue ----
    // Calls back once a catalogue is loaded (at once when one already is); a
    // failed fetch is tried again by the next caller. Destroying the
    // subscription drops the callback.
    [[nodiscard]] Subscription FetchCatalog(std::function<void(bool ok)> done);
    bool HasCatalog() const { return catalogLoaded_; }
    const PackageEntry* Find(const std::string& key) const;
    // Loads a catalogue from its JSON text; bad entries are logged and left
    // out. False when the text is not a catalogue at all.
    bool SetCatalog(const std::string& jsonText, std::string* error = nullptr);

    // ---- what is on the device ----
    // Bytes still to download for `key`: 0 when the installed copy is the
    // catalogue's, else the archive's size. `valid` is false when the key
    // is not in the catalogue or there is no catalogue.
    [[nodiscard]] Subscription GetDownloadSize(const std::string& key,
                                               std::function<void(bool valid, int64_t bytes)> done);
    // A verified copy of `key` (any version) is installed.
    bool IsInstalled(const std::string& key) const;
    // ...and it is the version the catalogue lists.
    bool IsCurrent(const std::string& key) const;
    // The installed folder (holding images/, sounds/), "" when absent.
    std::string InstalledRoot(const std::string& key) const;

    // ---- downloads ----
    // Starts (or joins) the download of `key`. The handle reports progress and
    // ends Succeeded once the package is installed and current.
    PackageHandle Download(const std::string& key);
    bool IsDownloading(const std::string& key) const { return running_.count(key) > 0; }

    // Name of the marker file in an installed package folder.
    static constexpr const char* kMarker = ".tavorin-package";

private:
    using Op = std::shared_ptr<PackageDownload>;
    struct Waiters;

    OwnerId owner_;  // what its requests belong to

    std::string PackageDir(const std::string& key) const;
    std::string PartialPath(const PackageEntry& e) const;
    std::string InstalledHash(const std::string& key) const;
    void StartFetch();
    void CatalogAnswer(const HttpResponse& r);
    void Begin(const Op& op);
    void Transfer(const Op& op, const PackageEntry& e);
    void Transferred(const Op& op, const PackageEntry& e, const HttpResponse& r);
    bool Verify(const PackageEntry& e, std::string& error) const;
    void VerifyAndInstall(const Op& op, const PackageEntry& e);
    void InstallAndFinish(const Op& op, const PackageEntry& e);
    bool Install(const PackageEntry& e, const std::string& archive, std::string& error);
    void Finish(const Op& op, bool ok, const std::string& error = {});

    std::string dir_;
    Options options_;
    std::map<std::string, PackageEntry> catalog_;
    bool catalogLoaded_ = false;
    HttpId catalogHttp_ = 0;
    std::shared_ptr<Waiters> waiters_;
    std::map<std::string, Op> running_;
};

}  // namespace tv
