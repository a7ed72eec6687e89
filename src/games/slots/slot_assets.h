#pragma once
// Where the Slots scene finds its pictures and sounds: the machine is built
// into the client, so they sit in the client's own asset folders
// (images/slots, sounds). A symbol's picture is named after the symbol the
// server sends ("cherry" -> "slots/cherry.svg"); its glowing picture and its
// blurred strip picture carry the same name in their folders.
#include <array>
#include <string>
#include <string_view>

namespace slot_assets {

// Every symbol of the machine, as the server names them.
inline constexpr std::array<const char*, 10> kSymbols = {"cherry", "lemon", "orange", "grapes", "watermelon",
                                                         "bell",   "bar",   "seven",  "wild",   "scatter"};

inline std::string Picture(std::string_view name) { return "slots/" + std::string(name); }
inline std::string Symbol(std::string_view symbol) { return "slots/" + std::string(symbol) + ".svg"; }
inline std::string Glow(std::string_view symbol) { return "slots/glow/" + std::string(symbol) + ".svg"; }
inline std::string Blur(std::string_view symbol) { return "slots/blur/" + std::string(symbol) + ".svg"; }
// "slots/glow/bell.svg" -> "bell": the name a picture is known by.
inline std::string NameOf(std::string_view asset) {
    const size_t slash = asset.find_last_of('/');
    std::string_view file = slash == std::string_view::npos ? asset : asset.substr(slash + 1);
    return std::string(file.substr(0, file.find('.')));
}

}  // namespace slot_assets
