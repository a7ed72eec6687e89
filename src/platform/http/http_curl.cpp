// libcurl multi backend. Everything runs inside Poll() on the main thread:
// curl_multi_perform never blocks (name lookups use curl's own resolver), and
// no user code runs inside a curl callback. Those callbacks only record bytes
// and counters; progress and completion are handed out after perform returns,
// where Send, Cancel and CancelOwner are all safe to call.
#include <curl/curl.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>

#include "platform/http/http.h"
#include "platform/log.h"

namespace tv {
namespace {

constexpr long kMaxRedirects = 5;
constexpr long kUploadBuffer = 1L << 20;  // screenshots are a few MiB: fewer, larger sends

// One request from Send() to its completion callback. It sits behind a unique_ptr so that its
// address stays fixed while it moves between the map and the graveyard: curl keeps raw pointers to
// it, to errbuf and to a Post body. It owns the easy handle, the MIME tree, the header list and
// the file descriptor.
struct Transfer {
    HttpId id = 0;
    Owner owner = nullptr;
    HttpRequest req;
    std::function<void(const HttpResponse&)> done;

    CURL* easy = nullptr;
    bool attached = false;  // added to the multi handle
    curl_mime* mime = nullptr;
    curl_slist* headers = nullptr;
    char errbuf[CURL_ERROR_SIZE] = {};

    std::vector<uint8_t> body;
    int fd = -1;
    bool toFile = false;  // decided at the first body byte
    // Set once toFile has been decided, so later chunks of the body go the same way.
    bool routed = false;
    std::string failure;  // our own error, set before or during the transfer

    bool finished = false;
    CURLcode result = CURLE_OK;

    // Written by curl's progress callback, read after perform.
    curl_off_t dlNow = 0, dlTotal = 0, ulNow = 0, ulTotal = 0;
    // What the caller was last told. An unknown total is -1, so starting from -2 keeps the first
    // report from passing for a repeat.
    int64_t lastDone = -1, lastTotal = -2;

    // The easy handle must already be off the multi handle, which Detach() sees to. It goes before
    // the MIME tree and the header list because it still refers to them.
    ~Transfer() {
        if (fd >= 0) close(fd);
        if (easy) curl_easy_cleanup(easy);
        if (mime) curl_mime_free(mime);
        if (headers) curl_slist_free_all(headers);
    }
};

std::string ErrnoText() { return std::strerror(errno); }

// Opens without O_TRUNC because the bytes before resumeFrom must survive. With resumeFrom 1000, a
// 1200-byte file is cut to 1000 and writing goes on from there, while an 800-byte one is an error;
// with 0 an old file is emptied. On failure the reason is in t.failure, and a descriptor already
// opened stays in t.fd for Finish() or the destructor to close.
bool OpenBodyFile(Transfer& t) {
    const std::string& path = t.req.bodyFile;
    t.fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (t.fd < 0) {
        t.failure = "could not open " + path + ": " + ErrnoText();
        return false;
    }
    struct stat st {};
    if (fstat(t.fd, &st) != 0) {
        t.failure = "could not open " + path + ": " + ErrnoText();
        return false;
    }
    // Whatever lies past the resume point is stale (an earlier attempt that
    // got further than what the caller trusts): cut it so the range fits.
    if (st.st_size < t.req.resumeFrom) {
        t.failure = "cannot resume " + path + ": it holds only " + std::to_string(st.st_size) + " bytes";
        return false;
    }
    if (ftruncate(t.fd, t.req.resumeFrom) != 0 || lseek(t.fd, t.req.resumeFrom, SEEK_SET) < 0) {
        t.failure = "could not prepare " + path + ": " + ErrnoText();
        return false;
    }
    return true;
}

// Returning CURL_WRITEFUNC_ERROR makes curl abort the transfer with a general write error; the
// precise reason waits in t.failure, which Finish() prefers.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (!t.routed) {
        // An error page must never land in (or truncate) the caller's file.
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        t.toFile = !t.req.bodyFile.empty() && status < 400;
        t.routed = true;
        if (t.toFile && !OpenBodyFile(t)) return CURL_WRITEFUNC_ERROR;
    }
    if (!t.toFile) {
        t.body.insert(t.body.end(), data, data + n);
        return n;
    }
    size_t left = n;
    while (left > 0) {
        // write() may take only part of the chunk: when 4 of 10 bytes are written, left becomes 6
        // and the next call starts at data + 4.
        ssize_t w = write(t.fd, data + (n - left), left);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            t.failure = "could not write " + t.req.bodyFile + ": " + ErrnoText();
            return CURL_WRITEFUNC_ERROR;
        }
        left -= static_cast<size_t>(w);
    }
    return n;
}

// Newer counters overwrite older ones, so a running request gets at most one report per Poll()
// however often curl calls this. Returning 0 lets the transfer go on.
int OnProgress(void* user, curl_off_t dlTotal, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    auto& t = *static_cast<Transfer*>(user);
    t.dlTotal = dlTotal;
    t.dlNow = dlNow;
    t.ulTotal = ulTotal;
    t.ulNow = ulNow;
    return 0;
}

// The system's trust store as built into libcurl, asked once.
struct CaDefaults {
    std::string caInfo, caPath;
};
// The strings curl returns belong to the handle, so they are copied before it is cleaned up. One
// that curl cannot name stays empty, and SetCa() picks its method by which of the two is set.
const CaDefaults& SystemCa() {
    static CaDefaults d = [] {
        CaDefaults out;
        if (CURL* e = curl_easy_init()) {
            char* p = nullptr;
            if (curl_easy_getinfo(e, CURLINFO_CAINFO, &p) == CURLE_OK && p) out.caInfo = p;
            p = nullptr;
            if (curl_easy_getinfo(e, CURLINFO_CAPATH, &p) == CURLE_OK && p) out.caPath = p;
            curl_easy_cleanup(e);
        }
        return out;
    }();
    return d;
}

bool ReadText(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    out.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    return true;
}

// Runs all requests on one multi handle. Send() stores them in transfers_; Poll() drives curl,
// collects the ids of ended ones in ready_ and then hands out their responses. Ids are queued
// rather than pointers because a callback may cancel a request that still waits its turn; a failed
// lookup then means it is gone.
class CurlHttp final : public Http {
public:
    CurlHttp() {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
    }

    // Order matters: easy handles leave the multi handle before either is cleaned up, and the
    // transfers go before joinedCa_, whose text curl reads without a copy. Left to member
    // destruction, joinedCa_ would go first, being declared last.
    ~CurlHttp() override {
        for (auto& [id, t] : transfers_) Detach(*t);
        transfers_.clear();
        graveyard_.clear();
        curl_multi_cleanup(multi_);
    }

    // Returns an id even for a request that could not be started: that one is queued as finished,
    // so its error takes the same way through Poll() and Finish() as a failed transfer's.
    HttpId Send(Owner owner, HttpRequest req, std::function<void(const HttpResponse&)> done) override {
        auto t = std::make_unique<Transfer>();
        t->id = nextId_++;
        t->owner = owner;
        t->req = std::move(req);
        t->done = std::move(done);
        const HttpId id = t->id;
        if (!IsHttpUrl(t->req.url)) {
            t->failure = "unsupported address: only http and https are fetched";
        } else if (!Start(*t) && t->failure.empty()) {
            // Start() leaves its own reason where it has one; this covers a curl call that failed
            // without any.
            t->failure = "could not start the request";
        }
        if (!t->failure.empty()) {
            // Reported from the next Poll(): callers may rely on Send returning first.
            t->finished = true;
            ready_.push_back(id);
        }
        transfers_.emplace(id, std::move(t));
        return id;
    }

    // An unknown or already completed id is ignored. A cancelled id may remain in ready_, where
    // Poll() skips it. Outside Poll() the erase destroys the transfer at once, which is why it is
    // detached first.
    void Cancel(HttpId id) override {
        auto it = transfers_.find(id);
        if (it == transfers_.end()) return;
        Detach(*it->second);
        // A callback of this very request may be running: keep its storage
        // alive until Poll() has unwound.
        if (inPoll_) graveyard_.push_back(std::move(it->second));
        transfers_.erase(it);
    }

    void CancelOwner(Owner owner) override {
        // Cancel() erases from transfers_, so the ids are gathered before the first one is
        // dropped.
        std::vector<HttpId> ids;
        for (auto& [id, t] : transfers_)
            if (t->owner == owner) ids.push_back(id);
        for (HttpId id : ids) Cancel(id);
    }

    size_t Pending() const override { return transfers_.size(); }

    void Poll() override {
        if (inPoll_) return;  // a callback that polls must not re-enter perform
        inPoll_ = true;

        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            // Start() stored the Transfer's address as the private pointer, which leads from
            // curl's handle back to our record.
            curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
            if (!t) continue;
            t->finished = true;
            // Read before Detach(), because removing the handle makes msg invalid.
            t->result = msg->data.result;
            Detach(*t);
            ready_.push_back(t->id);
        }

        // Progress of running transfers. Callbacks may add or drop requests,
        // so walk a snapshot and look every id up again.
        std::vector<HttpId> ids;
        for (auto& [id, t] : transfers_)
            if (!t->finished && t->req.onProgress) ids.push_back(id);
        for (HttpId id : ids) {
            auto it = transfers_.find(id);
            if (it != transfers_.end()) ReportProgress(*it->second, false);
        }

        std::vector<HttpId> finished;
        // Swapped out first: a request that fails in Send() during a completion callback enters
        // the emptied ready_ and waits for the next Poll(), so a callback that keeps resending
        // cannot hold this loop forever.
        finished.swap(ready_);
        for (HttpId id : finished) {
            auto it = transfers_.find(id);
            if (it == transfers_.end()) continue;  // cancelled meanwhile
            HttpResponse res = Finish(*it->second);
            if (res.ok() && it->second->req.onProgress) {
                ReportProgress(*it->second, true);
                it = transfers_.find(id);
                if (it == transfers_.end()) continue;  // cancelled by its own progress callback
            }
            // Taken out of the map before the callback, so Pending() no longer counts it and a
            // Cancel() or CancelOwner() from inside finds nothing to drop. The local pointer keeps
            // the callback and its captures alive while they run.
            std::unique_ptr<Transfer> t = std::move(it->second);
            transfers_.erase(it);
            if (t->done) t->done(res);
            graveyard_.push_back(std::move(t));
        }

        graveyard_.clear();
        inPoll_ = false;
    }

private:
    // The flag makes a second call do nothing: Poll() detaches an ended transfer, and a progress
    // callback may still cancel it afterwards.
    void Detach(Transfer& t) {
        if (t.attached) {
            curl_multi_remove_handle(multi_, t.easy);
            t.attached = false;
        }
    }

    // Builds the easy handle and adds it to the multi handle; data moves only once Poll() runs. A
    // false return leaves whatever was made so far in t for the destructor to free.
    bool Start(Transfer& t) {
        const HttpRequest& r = t.req;
        // Checked here so that a resume that cannot work costs no traffic. OpenBodyFile() checks
        // again, since the file can change before the first byte arrives.
        if (!r.bodyFile.empty() && r.resumeFrom > 0) {
            struct stat st {};
            if (stat(r.bodyFile.c_str(), &st) != 0 || st.st_size < r.resumeFrom) {
                t.failure =
                    "cannot resume " + r.bodyFile + ": it holds fewer than " + std::to_string(r.resumeFrom) + " bytes";
                return false;
            }
        }
        t.easy = curl_easy_init();
        if (!t.easy) return false;
        CURL* e = t.easy;
        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errbuf);
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects need their own list: IsHttpUrl() saw only the first address, and a redirect
        // could name another scheme.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects);
        // The first option checks that the chain ends at a trusted CA, the second that the
        // certificate was issued for this host; neither replaces the other.
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Tavorin/" TAVORIN_VERSION);
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        // Rounded to whole milliseconds, so 1.5 seconds gives 1500. Left unset, curl applies no
        // limit to the whole transfer.
        if (r.timeoutSeconds > 0)
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000.0 + 0.5));
        if (r.onProgress) {
            curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
            curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &OnProgress);
            curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
        }
        if (!r.caFile.empty() && !SetCa(t)) return false;

        bool hasExpect = false;
        for (const auto& h : r.headers) {
            t.headers = curl_slist_append(t.headers, h.c_str());
            if (h.size() >= 7 && strncasecmp(h.c_str(), "Expect:", 7) == 0) hasExpect = true;
        }

        switch (r.method) {
            case HttpRequest::Method::Get:
                // curl counts its progress from the resume point, so ReportProgress() adds
                // resumeFrom back.
                if (!r.bodyFile.empty() && r.resumeFrom > 0)
                    curl_easy_setopt(e, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(r.resumeFrom));
                break;
            case HttpRequest::Method::Head: curl_easy_setopt(e, CURLOPT_NOBODY, 1L); break;
            case HttpRequest::Method::PostMultipart: {
                t.mime = curl_mime_init(e);
                for (const auto& [name, value] : r.formFields) {
                    curl_mimepart* part = curl_mime_addpart(t.mime);
                    curl_mime_name(part, name.c_str());
                    curl_mime_data(part, value.data(), value.size());
                }
                for (const auto& f : r.files) {
                    curl_mimepart* part = curl_mime_addpart(t.mime);
                    curl_mime_name(part, f.field.c_str());
                    curl_mime_filename(part, f.fileName.c_str());
                    curl_mime_type(part, f.contentType.c_str());
                    curl_mime_data(part, reinterpret_cast<const char*>(f.data.data()), f.data.size());
                }
                curl_easy_setopt(e, CURLOPT_MIMEPOST, t.mime);
                curl_easy_setopt(e, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBuffer);
                // Waiting for "100 Continue" costs a second with servers that never send it.
                if (!hasExpect) t.headers = curl_slist_append(t.headers, "Expect:");
                break;
            }
            case HttpRequest::Method::Post:
                // curl does not copy this buffer; it points into t.req, which lives as long as the
                // handle. The explicit size lets the body hold zero bytes.
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
                // A name without a value tells curl to leave that header out; an Expect line from
                // the caller is left to stand.
                if (!hasExpect) t.headers = curl_slist_append(t.headers, "Expect:");
                break;
        }
        // Set after the switch because its cases may still append to the list. curl keeps the
        // pointer, so the list is freed only with the transfer.
        if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);

        if (curl_multi_add_handle(multi_, e) != CURLM_OK) return false;
        t.attached = true;
        return true;
    }

    // CURLOPT_CAINFO alone would replace the system bundle. With a CA
    // directory configured, the file is simply added next to it; otherwise
    // the system bundle and the extra one are joined in memory.
    bool SetCa(Transfer& t) {
        const CaDefaults& sys = SystemCa();
        if (!sys.caPath.empty() || sys.caInfo.empty()) {
            curl_easy_setopt(t.easy, CURLOPT_CAINFO, t.req.caFile.c_str());
            if (!sys.caPath.empty()) curl_easy_setopt(t.easy, CURLOPT_CAPATH, sys.caPath.c_str());
            return true;
        }
        // Joined once per path: later requests reuse the text, so a change to the file goes
        // unnoticed while this object lives.
        auto it = joinedCa_.find(t.req.caFile);
        if (it == joinedCa_.end()) {
            std::string system, extra;
            if (!ReadText(t.req.caFile, extra)) {
                t.failure = "could not read CA file " + t.req.caFile;
                return false;
            }
            ReadText(sys.caInfo, system);
            // The line break keeps the two bundles apart when the first does not end in one.
            it = joinedCa_.emplace(t.req.caFile, system + "\n" + extra).first;
        }
        // NOCOPY leaves the text in joinedCa_. Its entries are never erased or changed, and map
        // entries do not move when others are added, so the pointer holds for every transfer.
        curl_blob blob{it->second.data(), it->second.size(), CURL_BLOB_NOCOPY};
        curl_easy_setopt(t.easy, CURLOPT_CAINFO_BLOB, &blob);
        return true;
    }

    // Turns an ended transfer into its response. Our own failure text comes first, then curl's
    // error, and the HTTP status is named only when neither is set.
    HttpResponse Finish(Transfer& t) {
        HttpResponse res;
        if (t.easy) {
            long status = 0;
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
            curl_off_t length = -1;
            curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            res.status = static_cast<int>(status);
            res.contentLength = length;
        }
        if (t.failure.empty() && t.result == CURLE_OK && t.fd < 0 && !t.req.bodyFile.empty() && res.status < 400) {
            // An empty body still means an (empty) file.
            if (!OpenBodyFile(t)) t.result = CURLE_WRITE_ERROR;
        }
        if (t.fd >= 0) {
            // close() can be the first to report a failed write, so its result counts too.
            if (close(t.fd) != 0 && t.failure.empty()) t.failure = "could not write " + t.req.bodyFile;
            t.fd = -1;
        }
        if (!t.failure.empty()) {
            res.error = t.failure;
        } else if (t.result != CURLE_OK) {
            res.error = t.errbuf[0] ? t.errbuf : curl_easy_strerror(t.result);
        } else if (res.status >= 400) {
            res.error = "HTTP " + std::to_string(res.status);
        }
        // A 200 whose transfer broke off is reported with status 0, while a 404 keeps its number.
        if (!res.error.empty() && res.status < 400) res.status = 0;
        res.body = std::move(t.body);
        return res;
    }

    // With resumeFrom 1000, 500 bytes received of the remaining 4000 are reported as 1500 of 5000.
    // Figures equal to the last report are dropped.
    void ReportProgress(Transfer& t, bool final) {
        const bool upload = t.req.method == HttpRequest::Method::PostMultipart;
        const int64_t base = upload ? 0 : t.req.resumeFrom;
        int64_t done = base + static_cast<int64_t>(upload ? t.ulNow : t.dlNow);
        int64_t total = upload ? t.ulTotal : t.dlTotal;
        total = total > 0 ? base + total : -1;
        if (final) {
            curl_off_t moved = 0;
            // The last progress callback may predate the last bytes, so the final count also looks
            // at curl's totals, and total is set equal to it.
            if (t.easy) curl_easy_getinfo(t.easy, upload ? CURLINFO_SIZE_UPLOAD_T : CURLINFO_SIZE_DOWNLOAD_T, &moved);
            done = std::max(done, base + static_cast<int64_t>(moved));
            total = done;
        }
        // A redirect restarts curl's counters; the caller's bar must not.
        done = std::max(done, t.lastDone);
        if (done == t.lastDone && total == t.lastTotal) return;
        if (done == 0 && total < 0 && !final) return;  // nothing learnt yet
        t.lastDone = done;
        t.lastTotal = total;
        // A callback that cancels its own request only moves it to the
        // graveyard, so `t` outlives the call.
        t.req.onProgress(HttpProgress{done, total});
    }

    CURLM* multi_ = nullptr;
    HttpId nextId_ = 1;
    bool inPoll_ = false;
    std::map<HttpId, std::unique_ptr<Transfer>> transfers_;
    std::vector<HttpId> ready_;
    std::vector<std::unique_ptr<Transfer>> graveyard_;
    std::map<std::string, std::string> joinedCa_;
};

}  // namespace

std::unique_ptr<Http> MakeCurlHttp() { return std::make_unique<CurlHttp>(); }

}  // namespace tv
