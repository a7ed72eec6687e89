/*
 * Escapes text byte by byte, so a two-byte UTF-8 character becomes two percent groups, and strips
 * trailing slashes until none is left, which can leave an empty string.
 */
#include "platform/http/url.h"

#include <cctype>

namespace tv {

std::string UrlEncode(const std::string& s) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string TrimSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace tv
