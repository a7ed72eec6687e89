#include "platform/json/json.h"

namespace tv {
namespace {

// The deepest bracket nesting outside strings, stopping early past `limit`.
// For the valid prefix of any text this is exactly the nesting the parser
// would build; beyond the first syntax error the parser refuses anyway.
bool NestsWithin(std::string_view text, int limit) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '[':
            case '{':
                if (++depth > limit) return false;
                break;
            case ']':
            case '}': --depth; break;
            default: break;
        }
    }
    return true;
}

}  // namespace

Json ParseJson(std::string_view text) {
    if (!NestsWithin(text, kMaxJsonDepth)) return Json(Json::value_t::discarded);
    // nlohmann's parser keeps its own stack, so the parse itself is safe at
    // any depth; the check above keeps what it builds safe to use.
    return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

}  // namespace tv
