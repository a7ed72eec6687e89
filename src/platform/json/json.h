#pragma once
// JSON types used across the client. Members keep their insertion order so
// requests go out on the wire exactly in the order they are built.
#include <nlohmann/json.hpp>
#include <string_view>

using Json = nlohmann::ordered_json;

namespace tv {

// Nesting allowed in any JSON the client reads. Our own documents and the
// server's answers nest a handful of levels; copying or printing a value
// recurses once per level, so a text nested thousands deep would run the
// stack out. Deeper input counts as malformed.
inline constexpr int kMaxJsonDepth = 64;

// Parses one JSON document; a discarded value when the text is not JSON or
// nests deeper than kMaxJsonDepth. Every JSON text from outside the process
// (the network, files) goes through this, never through Json::parse.
Json ParseJson(std::string_view text);

}  // namespace tv
