#pragma once
// Texts the machine shows as the server sends them ("as received"). A text
// is read by the value-reading rule; an object, a list or null where a text
// belongs is no text to show: absent, with a log line.
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/value.h"
#include "platform/log.h"

namespace slot_data {

inline std::optional<std::string> Shown(const Json& obj, std::string_view key, std::string_view where) {
    const Json* m = jv::Member(obj, key);
    if (m && (m->is_object() || m->is_array() || m->is_null())) {
        tv::log::Line(std::string(where) + ": \"" + std::string(key) + "\" is no text");
        return std::nullopt;
    }
    return jv::Str(obj, key, where);
}

}  // namespace slot_data
