#pragma once
// HTTP seam: asynchronous requests polled from the main loop. Completion
// callbacks run on the main thread inside Poll(). A request dies with its
// owner: Cancel(owner) drops every pending request of it without calling back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {

struct HttpResponse {
    int status = 0;          // HTTP status; 0 when the transfer failed
    std::string error;       // non-empty on transport error or status >= 400
    std::vector<uint8_t> body;
    int64_t contentLength = -1;  // from the headers (HEAD), -1 unknown
    bool ok() const { return error.empty(); }
    std::string text() const { return std::string(body.begin(), body.end()); }
};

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
    enum class Method { Get, Head, PostMultipart } method = Method::Get;
    std::string url;
    std::vector<std::pair<std::string, std::string>> formFields;  // multipart text parts
    std::vector<MultipartFile> files;
    std::vector<std::string> headers;  // "Name: value"
    std::string bodyFile;  // non-empty: stream the body to this file instead of memory
    int64_t resumeFrom = 0;  // Range start for resuming into bodyFile
    double timeoutSeconds = 30;
    std::string caFile;   // extra CA bundle (tests)
    std::function<void(const HttpProgress&)> onProgress;
};

using HttpId = uint64_t;

class Http {
public:
    virtual ~Http() = default;
    // Only http:// and https:// addresses are fetched; anything else completes
    // with an error on the next Poll().
    virtual HttpId Send(const void* owner, HttpRequest req, std::function<void(const HttpResponse&)> done) = 0;
    virtual void Cancel(HttpId id) = 0;
    virtual void CancelOwner(const void* owner) = 0;
    virtual void Poll() = 0;
    virtual size_t Pending() const = 0;
};

// libcurl multi backend (http_curl.cpp).
std::unique_ptr<Http> MakeCurlHttp();

bool IsHttpUrl(const std::string& url);

}  // namespace tv
