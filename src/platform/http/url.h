#pragma once
// Pieces of URLs the clients of outside services build.
#include <string>

namespace tv {

// Percent-encodes a text for a URL's query (RFC 3986 unreserved kept).
std::string UrlEncode(const std::string& s);
// A base URL without its trailing slashes, so paths join with one.
std::string TrimSlash(std::string s);

}  // namespace tv
