/*
 * Checks how a line of mixed scripts is cut into runs, ordered for the screen, cleaned of bad
 * UTF-8 and wrapped to a width. Layout gives runs in text order as byte ranges, and `visual` lists
 * their indexes from left to right. Shown joins the two into one string, so the tables can compare
 * script, direction, order and text at once. NotoLike stands in for the fonts where a test needs
 * characters to be missing from some of them.
 */
#include "platform/render/text_runs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using tv::text::Layout;
using tv::text::Line;
using tv::text::Script;

// Runs as they appear on screen, left to right: `Deva"कुल "` with a '<' for
// those shaped right to left.
std::string Shown(const std::string& s, const Line& line) {
    // Only the order comes from `visual`; begin and end are byte offsets into s, so substr cuts
    // UTF-8 text correctly. The space between two runs is added here, while spaces of the text
    // stay inside the quotes.
    std::string out;
    for (int i : line.visual) {
        const auto& r = line.runs[i];
        if (!out.empty()) out += ' ';
        out += tv::text::ScriptTag(r.script);
        if (r.rtl()) out += '<';
        out += '"' + s.substr(r.begin, r.end - r.begin) + '"';
    }
    return out;
}

// The Indic Noto fonts lack '$', '&' and '@'; Noto Sans Arabic lacks most ASCII punctuation.
bool NotoLike(Script s, char32_t c) {
    // The Arabic block is decided first, because the Latin line below accepts whatever is left.
    // For Arabic, the range from ',' to ':' takes in '-', '.', '/' and the digits, but '?' and '$'
    // are missing.
    if (c >= 0x600 && c <= 0x6ff) return s == Script::Arabic;
    if (s == Script::Latin) return true;
    if (s == Script::Arabic) return c == ' ' || c == '!' || (c >= ',' && c <= ':');
    return c != '$' && c != '&' && c != '@';
}

// `shown` is in the format of Shown; `rtl` is the paragraph direction the text should get by
// itself.
struct Case {
    const char* name;
    std::string text;
    bool rtl;
    std::string shown;
};

// The first strong character sets the paragraph direction, and digits are not strong: "100 اردو"
// is right to left, while "Win اردو 500" is left to right because of "Win".
TEST(TextRuns, SplitsScriptsAndOrdersThemForDisplay) {
    const Case cases[] = {
        {"english", "Play Now", false, R"x(Latn"Play Now")x"},
        {"hindi conjuncts stay one run", "क्षत्रिय खेलें", false, R"x(Deva"क्षत्रिय खेलें")x"},
        {"english then hindi", "Bet करें", false, R"x(Latn"Bet " Deva"करें")x"},
        {"hindi then english then hindi", "अभी Roulette खेलें", false, R"x(Deva"अभी " Latn"Roulette " Deva"खेलें")x"},
        {"digits join the indic run", "कुल 500", false, R"x(Deva"कुल 500")x"},
        {"marathi punctuation", "मराठी: खेळा!", false, R"x(Deva"मराठी: खेळा!")x"},
        {"leading bracket takes the next run", "(हिन्दी)", false, R"x(Deva"(हिन्दी)")x"},
        {"danda stays in bengali", "টাকা ৫০০।", false, R"x(Beng"টাকা ৫০০।")x"},
        {"telugu", "ఆడండి 100", false, R"x(Telu"ఆడండి 100")x"},
        {"number only", "12,500.00", false, R"x(Latn"12,500.00")x"},
        {"urdu", "کھیلیں", true, R"x(Arab<"کھیلیں")x"},
        {"urdu words keep one run", "اردو زبان", true, R"x(Arab<"اردو زبان")x"},
        {"urdu amount reads left to right at the left end", "کل رقم: ₹500", true, R"x(Latn"₹500" Arab<"کل رقم: ")x"},
        {"urdu digits", "۵۰۰ روپے", true, R"x(Arab<" روپے" Arab"۵۰۰")x"},
        {"english word inside urdu", "اردو Roulette کھیلیں", true, R"x(Arab<" کھیلیں" Latn"Roulette" Arab<"اردو ")x"},
        {"urdu inside english", "Language: اردو", false, R"x(Latn"Language: " Arab<"اردو")x"},
        {"number before urdu is not strong", "100 اردو", true, R"x(Arab<" اردو" Latn"100")x"},
        {"urdu then number in english paragraph", "Win اردو 500", false, R"x(Latn"Win " Latn"500" Arab<"اردو ")x"},
        {"all six languages", "English हिन्दी বাংলা తెలుగు اردو", false,
         R"x(Latn"English " Deva"हिन्दी " Beng"বাংলা " Telu"తెలుగు " Arab<"اردو")x"},
    };
    for (const auto& c : cases) {
        Line line = Layout(c.text);
        EXPECT_EQ(line.rtl, c.rtl) << c.name;
        EXPECT_EQ(Shown(c.text, line), c.shown) << c.name;
    }
}

// A character the run's font lacks moves to a Latin run but keeps its place and direction. In
// "کیا?" the '?' becomes Latin yet stays right to left, and in "कुल $500" the digits go along with
// the '$'.
TEST(TextRuns, SharedCharactersGoToAFontThatHasThem) {
    const Case cases[] = {
        {"dollar is not in the devanagari font", "कुल $500", false, R"x(Deva"कुल " Latn"$500")x"},
        {"at sign inside hindi", "मेल a@b", false, R"x(Deva"मेल " Latn"a@b")x"},
        {"question mark after urdu", "کیا?", true, R"x(Latn<"?" Arab<"کیا")x"},
        {"arabic comma inside a number", "۱،۲", true, R"x(Arab"۱،۲")x"},
    };
    for (const auto& c : cases) {
        Line line = Layout(c.text, NotoLike);
        EXPECT_EQ(Shown(c.text, line), c.shown) << c.name;
    }
}

TEST(TextRuns, RunsCoverTheWholeTextInOrder) {
    const std::string s = "Total: कुल ₹1,250 (اردو ۵) তেলুগু తెలుగు!";
    // The direction is forced both ways on the same text: the runs must stay in text order either
    // way, since reordering belongs to `visual` alone.
    for (bool rtl : {false, true}) {
        Line line = LayoutInParagraph(s, rtl, NotoLike);
        // `at` is the byte where the next run has to begin. With no empty run and the last end at
        // s.size(), the runs leave no gap and never overlap.
        size_t at = 0;
        for (const auto& r : line.runs) {
            EXPECT_EQ(r.begin, at);
            EXPECT_LT(r.begin, r.end);
            at = r.end;
        }
        EXPECT_EQ(at, s.size());
        // Sorted, the indexes must read 0, 1, 2 and so on, so no run is drawn twice or skipped
        // between two others.
        std::vector<int> sorted = line.visual;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 0; i < sorted.size(); ++i) EXPECT_EQ(sorted[i], static_cast<int>(i));
    }
    EXPECT_TRUE(Layout("").runs.empty());
}

// Each bad byte becomes its own U+FFFD (EF BF BD), so a three-byte surrogate gives three. A U+FFFD
// already in the text passes unchanged.
TEST(TextRuns, InvalidUtf8BecomesReplacementCharacters) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"ok", "ok"},
        {"a\xff"
         "b",
         "a\xef\xbf\xbd"
         "b"},
        {"\xe0\xa4", "\xef\xbf\xbd\xef\xbf\xbd"},                  // cut short
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                  // overlong '/'
        {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // surrogate
        {"हि\xef\xbf\xbd", "हि\xef\xbf\xbd"},
    };
    for (const auto& c : cases) EXPECT_EQ(tv::text::Sanitize(c.in), c.out) << c.in;
    // Garbage still lays out into runs that cover it.
    Line line = Layout("\xff\xfe\x80 x");
    ASSERT_FALSE(line.runs.empty());
    // Offsets count the bytes given, not the cleaned text: three bad bytes, a space and an x make
    // 5, though three replacement characters would take 9 bytes alone.
    EXPECT_EQ(line.runs.back().end, 5u);
}

TEST(TextRuns, WrapsAtSpacesByMeasuredWidth) {
    // Every byte measures 10, so "aaa bbb" is 70 and fits in 75, while adding " ccc" makes 110 and
    // wraps.
    auto bytes = [](size_t b, size_t e) { return static_cast<float>(e - b) * 10; };
    const struct {
        std::string text;
        float width;
        std::vector<std::string> lines;
    } cases[] = {
        {"aaa bbb ccc", 75, {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", 200, {"aaa bbb ccc"}},
        {"aaa   bbb", 40, {"aaa", "bbb"}},
        {"averyveryverylongword x", 50, {"averyveryverylongword", "x"}},
        {"x averyveryverylongword", 50, {"x", "averyveryverylongword"}},
        {"a b ", 10, {"a", "b"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> got;
        // Wrap returns byte ranges without the spaces at a break, so "aaa   bbb" gives two bare
        // words. A word wider than the line gets a line of its own and is not cut.
        for (auto [b, e] : tv::text::Wrap(c.text, c.width, bytes)) got.push_back(c.text.substr(b, e - b));
        EXPECT_EQ(got, c.lines) << c.text << " @" << c.width;
    }
    EXPECT_TRUE(tv::text::Wrap("", 100, bytes).empty());
}

}  // namespace
