#pragma once
// JSON types used across the client. Members keep their insertion order so
// requests go out on the wire exactly in the order they are built.
#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;
