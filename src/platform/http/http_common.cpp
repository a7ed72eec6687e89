#include <cctype>
#include <string>

#include "platform/http/http.h"

namespace tv {

bool IsHttpUrl(const std::string& url) {
    auto startsWith = [&](const char* scheme) {
        size_t n = std::char_traits<char>::length(scheme);
        if (url.size() <= n) return false;  // a scheme alone names no host
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

}  // namespace tv
