#pragma once
// HTTP seam: asynchronous requests polled from the main loop. Progress and
// completion callbacks run on the main thread inside Poll(), never inside
// Send(). A request dies with its owner (an owner id, platform/owner.h, so a
// later object at the same address never receives it): CancelOwner(owner)
// drops every pending request of it without calling back. Callbacks may Send, Cancel and
// CancelOwner freely, their own request included.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/owner.h"

namespace tv {

struct HttpResponse {
    int status = 0;     // HTTP status; 0 when the transfer failed
    std::string error;  // non-empty on transport error or status >= 400
    std::vector<uint8_t> body;
    int64_t contentLength = -1;  // from the headers (HEAD), -1 unknown
    bool ok() const { return error.empty(); }
    std::string text() const { return std::string(body.begin(), body.end()); }
};

// Bytes sent for a multipart POST, bytes received otherwise. A resumed
// download counts from resumeFrom, so done/total is the whole file's share.
// done never goes backwards; a successful request ends with done == total.
struct HttpProgress {
    int64_t done = 0;
    int64_t total = -1;  // -1 unknown
};

struct MultipartFile {
    std::string field;     // form field name
    std::string fileName;  // name sent for the file part
    std::string contentType = "application/octet-stream";
    std::vector<uint8_t> data;
};

struct HttpRequest {
    enum class Method { Get, Head, PostMultipart, Post } method = Method::Get;
    std::string url;
    std::string body;  // Post: sent as it is; name its type in headers ("Content-Type: ...")
    std::vector<std::pair<std::string, std::string>> formFields;  // multipart text parts
    std::vector<MultipartFile> files;
    std::vector<std::string> headers;  // "Name: value"
    // Non-empty: stream a successful body to this file instead of memory
    // (an error status's body still arrives in memory and leaves the file
    // alone). The file is written from resumeFrom on: it is cut to that
    // length and the rest is asked for with a Range header; a server that
    // ignores the range fails the request rather than corrupt the file.
    std::string bodyFile;
    int64_t resumeFrom = 0;
    double timeoutSeconds = 30;  // whole transfer; <= 0: no limit
    // A PEM bundle trusted in addition to the system's CAs (a private or test
    // CA). Certificates are always verified.
    std::string caFile;
    std::function<void(const HttpProgress&)> onProgress;
};

using HttpId = uint64_t;

class Http {
public:
    virtual ~Http() = default;
    // Only http:// and https:// addresses are fetched; anything else completes
    // with an error on the next Poll().
    virtual HttpId Send(Owner owner, HttpRequest req, std::function<void(const HttpResponse&)> done) = 0;
    virtual void Cancel(HttpId id) = 0;
    virtual void CancelOwner(Owner owner) = 0;
    virtual void Poll() = 0;
    virtual size_t Pending() const = 0;
};

// libcurl multi backend (http_curl.cpp).
std::unique_ptr<Http> MakeCurlHttp();

bool IsHttpUrl(const std::string& url);

}  // namespace tv
