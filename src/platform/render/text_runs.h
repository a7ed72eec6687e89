#pragma once
// Splitting a line of UTF-8 into pieces that one font can shape in one
// direction, and the order those pieces take on screen.
//
// The labels mix scripts ("Bet करें", Urdu with amounts in it), while a font
// covers one script and a shaper takes one direction per call. A run is a
// stretch of one script and one direction; digits, spaces and punctuation
// join a neighbouring run whose font can draw them. Direction follows a
// reduced form of the Unicode bidirectional algorithm: the first strong
// letter sets the paragraph, numbers always read left to right, neutrals take
// the direction of the letters around them, and runs are reordered by level.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tv::text {

// Hindi, Nepali and Marathi share Devanagari; Urdu is written in Arabic script.
enum class Script : uint8_t { Latin, Devanagari, Bengali, Telugu, Arabic };
inline constexpr int kScriptCount = 5;

// ISO 15924 tag the shaper expects ("Latn", "Deva", "Beng", "Telu", "Arab").
const char* ScriptTag(Script s);
const char* ScriptName(Script s);

struct Run {
    size_t begin = 0, end = 0;  // byte range in the line
    Script script = Script::Latin;
    uint8_t level = 0;  // bidi level: odd reads right to left
    bool rtl() const { return level & 1; }
    bool operator==(const Run&) const = default;
};

struct Line {
    bool rtl = false;         // paragraph direction
    std::vector<Run> runs;    // in reading order
    std::vector<int> visual;  // indices into `runs`, left to right on screen
};

// Whether the font used for a script can draw a shared character (digit,
// space, punctuation). Empty: every font draws every shared character except
// the Arabic-only ones.
using Coverage = std::function<bool(Script, char32_t)>;

// The paragraph reads right to left when its first letter is Arabic script.
bool IsRtl(std::string_view utf8);
Line Layout(std::string_view utf8, const Coverage& covers = {});
Line LayoutInParagraph(std::string_view utf8, bool rtlParagraph, const Coverage& covers = {});

// Invalid sequences (stray continuation bytes, overlong forms, surrogates)
// become U+FFFD so every later step sees well-formed text.
std::string Sanitize(std::string_view utf8);

// Greedy word wrap of one paragraph (no '\n' inside). Returns the byte ranges
// of the lines, without the spaces at the breaks. `measure(begin, end)` is the
// width of a piece; a word wider than the line stays whole on its own line.
std::vector<std::pair<size_t, size_t>> Wrap(std::string_view utf8, float maxWidth,
                                            const std::function<float(size_t, size_t)>& measure);

}  // namespace tv::text
