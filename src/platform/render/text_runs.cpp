/*
 * Turns a line of UTF-8 into runs of one script and one bidi level, plus their order on screen,
 * and separately wraps paragraphs by measured width. Layout picks the paragraph direction with
 * IsRtl and hands over to LayoutInParagraph, which decodes and classifies the text into a Ch
 * array. Later passes refine that array in a fixed order: marks, numbers, levels, fonts, then runs
 * and visual order. Each pass relies on the classes left by the ones before it. Run offsets are
 * byte positions in the input.
 */
#include "platform/render/text_runs.h"

#include <algorithm>

namespace tv::text {

namespace {

constexpr char32_t kReplacement = 0xfffd;

// Decodes one code point at `i`; invalid input yields U+FFFD for one byte.
char32_t Decode(std::string_view s, size_t i, size_t& len) {
    // Goes through unsigned char because plain char may be signed, which would break the
    // comparisons and masks below.
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    len = 1;
    if (c < 0x80) return c;
    int n;
    char32_t cp, min;
    if ((c & 0xe0) == 0xc0) {
        n = 1, cp = c & 0x1f, min = 0x80;
    } else if ((c & 0xf0) == 0xe0) {
        n = 2, cp = c & 0x0f, min = 0x800;
    } else if ((c & 0xf8) == 0xf0) {
        n = 3, cp = c & 0x07, min = 0x10000;
    } else {
        return kReplacement;
    }
    // The last continuation byte sits at i + n, so that index itself must be inside the text.
    if (i + n >= s.size()) return kReplacement;
    for (int k = 1; k <= n; ++k) {
        unsigned char cc = b(i + k);
        if ((cc & 0xc0) != 0x80) return kReplacement;
        cp = (cp << 6) | (cc & 0x3f);
    }
    // The minimum catches overlong forms: the bytes c0 80 decode to 0, which is below 0x80 and so
    // is refused.
    if (cp < min || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return kReplacement;
    // Set only on success. Every failure above leaves len at 1, so the caller advances one byte
    // and tries again from there.
    len = n + 1;
    return cp;
}

enum class Cls : uint8_t { Strong, Number, NumSep, NumTerm, Neutral, Mark };

struct Ch {
    char32_t cp;
    size_t begin, end;
    Cls cls;
    Script script;
    bool r = false;  // strong or resolved direction is right to left
    uint8_t level = 0;
    bool assigned = false;
};

bool In(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool IsArabicBlock(char32_t c) {
    return In(c, 0x0600, 0x06ff) || In(c, 0x0750, 0x077f) || In(c, 0x08a0, 0x08ff) || In(c, 0xfb50, 0xfdff) ||
           In(c, 0xfe70, 0xfeff);
}

// The order of the tests matters: the marks and the two dandas lie inside or beside wider ranges,
// and the first match returns. Digits and punctuation start out as Latin, but only a strong
// character keeps its script for certain; the font passes may change the others.
void Classify(char32_t c, Cls& cls, Script& script) {
    script = Script::Latin;
    if (c >= '0' && c <= '9') {
        cls = Cls::Number;
        return;
    }
    if (c < 0x80) {
        bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (letter) {
            cls = Cls::Strong;
        } else if (c == ',' || c == '.' || c == ':' || c == '/' || c == '+' || c == '-') {
            cls = Cls::NumSep;
        } else if (c == '#' || c == '$' || c == '%') {
            cls = Cls::NumTerm;
        } else {
            cls = Cls::Neutral;
        }
        return;
    }
    if (c == 0x200c || c == 0x200d || In(c, 0x0300, 0x036f) || In(c, 0x1ab0, 0x1aff) || In(c, 0x1dc0, 0x1dff) ||
        In(c, 0x20d0, 0x20ff) || In(c, 0xfe00, 0xfe0f) || In(c, 0xfe20, 0xfe2f)) {
        cls = Cls::Mark;
        return;
    }
    // The dandas are shared by the Indic scripts; each of their fonts has them.
    if (c == 0x0964 || c == 0x0965) {
        cls = Cls::Neutral;
        return;
    }
    if (In(c, 0x0900, 0x097f) || In(c, 0xa8e0, 0xa8ff) || In(c, 0x1cd0, 0x1cff)) {
        cls = Cls::Strong, script = Script::Devanagari;
        return;
    }
    if (In(c, 0x0980, 0x09ff)) {
        cls = Cls::Strong, script = Script::Bengali;
        return;
    }
    if (In(c, 0x0c00, 0x0c7f)) {
        cls = Cls::Strong, script = Script::Telugu;
        return;
    }
    if (IsArabicBlock(c)) {
        // Arabic-Indic digits are numbers, not strong letters, so they get an even level and read
        // left to right even inside Arabic text.
        script = Script::Arabic;
        if (In(c, 0x0660, 0x0669) || In(c, 0x06f0, 0x06f9))
            cls = Cls::Number;
        else if (c == 0x060c || c == 0x066b || c == 0x066c)
            cls = Cls::NumSep;
        else if (c == 0x066a)
            cls = Cls::NumTerm;
        else
            cls = Cls::Strong;
        return;
    }
    if (In(c, 0x00a2, 0x00a5) || c == 0x00b0 || c == 0x00b1 || In(c, 0x2030, 0x2034) || In(c, 0x20a0, 0x20cf)) {
        cls = Cls::NumTerm;
        return;
    }
    if (c == 0x2212) {
        cls = Cls::NumSep;
        return;
    }
    bool neutral = In(c, 0x0080, 0x00bf) || c == 0x00d7 || c == 0x00f7 || In(c, 0x2000, 0x206f) ||
                   In(c, 0x2070, 0x209f) || In(c, 0x2100, 0x2bff) || In(c, 0x2e00, 0x2e7f) || In(c, 0x3000, 0x303f) ||
                   In(c, 0xfe10, 0xfe6f) || In(c, 0xff00, 0xff0f) || In(c, 0xfff0, 0xffff) || In(c, 0x1f000, 0x1faff);
    // Everything else (Latin letters, and scripts we carry no font for) is
    // drawn with the Latin font, left to right.
    cls = neutral ? Cls::Neutral : Cls::Strong;
}

// Used when the caller gives no coverage function: a character from the Arabic blocks needs the
// Arabic font, and anything else is assumed to be in each font.
bool DefaultCovers(Script s, char32_t c) {
    bool arabicOnly = IsArabicBlock(c);
    return s == Script::Arabic || !arabicOnly;
}

std::vector<Ch> Decompose(std::string_view s) {
    std::vector<Ch> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t len;
        char32_t cp = Decode(s, i, len);
        // Offsets are kept per code point so that runs can later be cut at character boundaries of
        // the original bytes.
        Ch ch{cp, i, i + len, Cls::Neutral, Script::Latin};
        Classify(cp, ch.cls, ch.script);
        out.push_back(ch);
        i += len;
    }
    return out;
}

}  // namespace

const char* ScriptTag(Script s) {
    switch (s) {
        case Script::Latin: return "Latn";
        case Script::Devanagari: return "Deva";
        case Script::Bengali: return "Beng";
        case Script::Telugu: return "Telu";
        case Script::Arabic: return "Arab";
    }
    return "Latn";
}

const char* ScriptName(Script s) {
    switch (s) {
        case Script::Latin: return "Latin";
        case Script::Devanagari: return "Devanagari";
        case Script::Bengali: return "Bengali";
        case Script::Telugu: return "Telugu";
        case Script::Arabic: return "Arabic";
    }
    return "Latin";
}

std::string Sanitize(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t len;
        char32_t cp = Decode(s, i, len);
        // A length of 1 tells a bad byte from a U+FFFD really present in the text, which is three
        // bytes long and is copied as it stands.
        if (cp == kReplacement && len == 1)
            out += "\xef\xbf\xbd";
        else
            out.append(s.substr(i, len));
        i += len;
    }
    return out;
}

bool IsRtl(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        size_t len;
        char32_t cp = Decode(utf8, i, len);
        Cls cls;
        Script sc;
        Classify(cp, cls, sc);
        // Digits, punctuation and marks are skipped, so "50 " followed by Urdu still counts as
        // right to left. Text without a strong letter is left to right.
        if (cls == Cls::Strong) return sc == Script::Arabic;
        i += len;
    }
    return false;
}

Line Layout(std::string_view utf8, const Coverage& covers) { return LayoutInParagraph(utf8, IsRtl(utf8), covers); }

Line LayoutInParagraph(std::string_view utf8, bool rtlParagraph, const Coverage& coversIn) {
    Line line;
    line.rtl = rtlParagraph;
    std::vector<Ch> ch = Decompose(utf8);
    const size_t n = ch.size();
    if (!n) return line;
    auto covers = [&](Script s, char32_t c) { return coversIn ? coversIn(s, c) : DefaultCovers(s, c); };

    // Marks belong to what they sit on.
    for (size_t i = 0; i < n; ++i)
        if (ch[i].cls == Cls::Mark) {
            if (i == 0) {
                ch[i].cls = Cls::Neutral;
            } else {
                // The previous entry has already been resolved, so a chain of marks all takes the
                // class and script of the base character. A mark at the very start has no base and
                // becomes neutral.
                ch[i].cls = ch[i - 1].cls;
                ch[i].script = ch[i - 1].script;
            }
        }
    // A single separator between digits and the currency/percent signs next
    // to them are part of the number ("1,000.50", "₹500", "50%").
    for (size_t i = 1; i + 1 < n; ++i)
        if (ch[i].cls == Cls::NumSep && ch[i - 1].cls == Cls::Number && ch[i + 1].cls == Cls::Number) {
            // Both neighbours must be numbers at this moment, so in "1,,0" neither comma joins and
            // the digits stay two separate numbers.
            ch[i].cls = Cls::Number;
            ch[i].script = ch[i - 1].script;
        }
    for (size_t i = 0; i < n;) {
        if (ch[i].cls != Cls::NumTerm) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && ch[j].cls == Cls::NumTerm) ++j;
        // The number before the signs wins over the one after. In "₹500" there is none before, so
        // the sign takes the class and script of the '5'.
        const Ch* num = (i > 0 && ch[i - 1].cls == Cls::Number) ? &ch[i - 1]
                        : (j < n && ch[j].cls == Cls::Number)   ? &ch[j]
                                                                : nullptr;
        for (size_t k = i; k < j; ++k) {
            ch[k].cls = num ? Cls::Number : Cls::Neutral;
            if (num) ch[k].script = num->script;
        }
        i = j;
    }
    for (auto& c : ch)
        if (c.cls == Cls::NumSep || c.cls == Cls::NumTerm) c.cls = Cls::Neutral;

    // In a right-to-left paragraph the base level is 1, and left-to-right text needs the next even
    // level, 2, to be nested inside it.
    const uint8_t ltrLevel = rtlParagraph ? 2 : 0;
    // Strong letters; numbers read left to right but, after right-to-left
    // letters, count as right to left for the neutrals around them.
    bool lastStrongR = rtlParagraph;
    std::vector<bool> numberInR(n, false);
    for (size_t i = 0; i < n; ++i) {
        Ch& c = ch[i];
        if (c.cls == Cls::Strong) {
            c.r = c.script == Script::Arabic;
            c.level = c.r ? 1 : ltrLevel;
            lastStrongR = c.r;
        } else if (c.cls == Cls::Number) {
            numberInR[i] = lastStrongR;
            // The level stays even so the digits read left to right, but r follows the last strong
            // letter, which is what the neutral pass looks at.
            c.r = lastStrongR;
            // After Arabic letters in a left-to-right paragraph the number gets level 2, which
            // keeps it inside the surrounding level 1 stretch when runs are reordered.
            c.level = lastStrongR ? 2 : ltrLevel;
        }
    }
    // Neutrals between two sides of one direction take it; otherwise the
    // paragraph's.
    for (size_t i = 0; i < n;) {
        if (ch[i].cls != Cls::Neutral) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < n && ch[j].cls == Cls::Neutral) ++j;
        // The ends of the line count as having the paragraph's direction, so a closing full stop
        // in an Urdu paragraph stays with the paragraph even after a Latin word.
        bool before = i == 0 ? rtlParagraph : ch[i - 1].r;
        bool after = j == n ? rtlParagraph : ch[j].r;
        bool r = before == after ? before : rtlParagraph;
        for (size_t k = i; k < j; ++k) {
            ch[k].r = r;
            ch[k].level = r ? 1 : ltrLevel;
        }
        i = j;
    }

    // Fonts: letters use their script's; shared characters join the run
    // before them, or else the one after, when that font can draw them.
    auto fallback = [&](char32_t c) {
        // Latin is asked first, and it is also the answer when no font covers the character.
        for (Script s : {Script::Latin, Script::Arabic, Script::Devanagari, Script::Bengali, Script::Telugu})
            if (covers(s, c)) return s;
        return Script::Latin;
    };
    for (size_t i = 0; i < n; ++i) {
        Ch& c = ch[i];
        if (c.cls == Cls::Strong) {
            c.assigned = true;
            continue;
        }
        // A character is left for the backward pass when it opens the line, starts a new level or
        // follows another that is still waiting. Joining across levels would gain nothing, since a
        // run cannot span two levels.
        if (i == 0 || ch[i - 1].level != c.level || !ch[i - 1].assigned) continue;
        Script prev = ch[i - 1].script;
        c.script = covers(prev, c.cp) ? prev : fallback(c.cp);
        c.assigned = true;
    }
    // Goes from the end so that a whole string of waiting characters can take its script from the
    // letter after it, one passing it to the next.
    for (size_t i = n; i-- > 0;) {
        Ch& c = ch[i];
        if (c.assigned) continue;
        bool next = i + 1 < n && ch[i + 1].level == c.level && covers(ch[i + 1].script, c.cp);
        c.script = next ? ch[i + 1].script : fallback(c.cp);
        c.assigned = true;
    }

    for (const Ch& c : ch) {
        // Script and level must both match: the first decides the font, the second the direction
        // and the place in the visual order.
        if (!line.runs.empty() && line.runs.back().script == c.script && line.runs.back().level == c.level) {
            line.runs.back().end = c.end;
        } else {
            line.runs.push_back({c.begin, c.end, c.script, c.level});
        }
    }

    // Reverse every stretch at or above each odd level, highest first.
    line.visual.resize(line.runs.size());
    uint8_t maxLevel = 0;
    for (size_t i = 0; i < line.runs.size(); ++i) {
        line.visual[i] = static_cast<int>(i);
        maxLevel = std::max(maxLevel, line.runs[i].level);
    }
    // With levels 1, 2, 2, 1 the order 0 1 2 3 becomes 0 2 1 3 at level 2 and then 3 1 2 0 at
    // level 1. The outer runs have swapped, while the two inner ones still read left to right.
    for (int lvl = maxLevel; lvl >= 1; --lvl) {
        for (size_t i = 0; i < line.visual.size();) {
            if (line.runs[line.visual[i]].level < lvl) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < line.visual.size() && line.runs[line.visual[j]].level >= lvl) ++j;
            std::reverse(line.visual.begin() + i, line.visual.begin() + j);
            i = j;
        }
    }
    return line;
}

// With one unit per character and a width of 5, "aa bb cc" gives the ranges 0-5 and 6-8: the
// second word just fits, the third does not, and the space at 5 belongs to neither line.
std::vector<std::pair<size_t, size_t>> Wrap(std::string_view s, float maxWidth,
                                            const std::function<float(size_t, size_t)>& measure) {
    std::vector<std::pair<size_t, size_t>> lines;
    if (s.empty()) return lines;
    auto isSpace = [&](size_t i) { return s[i] == ' ' || s[i] == '\t'; };
    size_t start = 0;    // start of the current line
    size_t lineEnd = 0;  // end of the last word that fits on it
    size_t i = 0;
    while (i < s.size()) {
        // The next word begins at i (or spaces at the start of the paragraph).
        size_t wordEnd = i;
        while (wordEnd < s.size() && isSpace(wordEnd)) ++wordEnd;
        while (wordEnd < s.size() && !isSpace(wordEnd)) ++wordEnd;
        // The first test means a line already holds a word. Without it a word wider than the line
        // would be refused again and again, and the loop would not advance.
        if (lineEnd > start && measure(start, wordEnd) > maxWidth) {
            lines.push_back({start, lineEnd});
            start = i;
            while (start < s.size() && isSpace(start)) ++start;
            // Making the new line empty lets the next round accept the pending word whatever its
            // width; i has not moved, so no word is lost.
            lineEnd = start;
            // Only spaces were left, so no further line is opened for them.
            if (start >= s.size()) break;
            continue;  // measure the word again on its own line
        }
        lineEnd = wordEnd;
        i = wordEnd;
    }
    if (lineEnd > start || lines.empty()) lines.push_back({start, std::max(start, lineEnd)});
    return lines;
}

}  // namespace tv::text
