/*
 * Reads typed values out of server data, given either as a Json tree or as a Ref into an indexed
 * text, and formats numbers for output. A reader finds the member, turns it into text without
 * surrounding quotes, and hands that text to a strict parser, so 5 and "5" read the same. TreeForm
 * and RefForm hide the difference between the two sources from the shared templates, and the
 * public overloads only pick a form and a parser. Readers that take a `where` log a missing or
 * unreadable member and return nullopt; the ones ending in Or return the fallback and log nothing.
 */
#include "platform/json/value.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/log.h"

namespace jv {

// Removes every double quote at both ends, not just one pair: ""12" gives 12. Quotes further in
// stay, and text made only of quotes gives an empty string because the second loop stops at b.
std::string TrimQuotes(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && s[b] == '"') ++b;
    while (e > b && s[e - 1] == '"') --e;
    return std::string(s.substr(b, e - b));
}

// A string is taken from its stored content, since dump() would add quotes and escapes. Other
// values go through dump(), so a floating-point 12 arrives at the parsers as "12.0", which is why
// IntText has a second step.
std::string Text(const Json& v) {
    if (v.is_string()) return TrimQuotes(v.get_ref<const std::string&>());
    if (v.is_null()) return "null";
    return TrimQuotes(v.dump());
}

// Drops spaces and tabs only; a line break at either end stays and makes the parsers below refuse
// the text. The result points into the caller's text.
static std::string_view Strip(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Accepts true and false in any letter case. Numbers such as "1" are refused, not read as true.
std::optional<bool> ParseBool(std::string_view s) {
    s = Strip(s);
    std::string low(s);
    std::transform(low.begin(), low.end(), low.begin(), [](unsigned char c) { return std::tolower(c); });
    if (low == "true") return true;
    if (low == "false") return false;
    return std::nullopt;
}

template <typename T>
static std::optional<T> ParseIntegral(std::string_view s) {
    s = Strip(s);
    // from_chars does not accept a leading plus sign, so it is taken off first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    T out{};
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text must be used up: "12.0" stops at the point and "12abc" at the a, and both are
    // refused. A value outside T's range is reported through ec and refused too.
    if (ec != std::errc() || p != s.data() + s.size() || s.empty()) return std::nullopt;
    return out;
}

std::optional<int32_t> ParseInt(std::string_view s) { return ParseIntegral<int32_t>(s); }
std::optional<int64_t> ParseInt64(std::string_view s) { return ParseIntegral<int64_t>(s); }

namespace {
// Digits with at most one point inside, perhaps a minus: what the server
// sends. Up to this length such a number is neither beyond a double nor too
// small for one, so it converts in place the way strtod would.
bool IsPlainNumberText(std::string_view s) {
    constexpr std::size_t kLongest = 40;
    std::size_t i = !s.empty() && s.front() == '-' ? 1 : 0;
    if (s.size() > kLongest || i == s.size()) return false;
    bool digitBefore = false, point = false, digitAfter = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            (point ? digitAfter : digitBefore) = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    // A digit is needed before the point, and after it when there is one. "12." and ".5" therefore
    // return false here and take the strtod path in ParseDouble, which does read them.
    return digitBefore && (!point || digitAfter);
}
}  // namespace

std::optional<double> ParseDouble(std::string_view s) {
    s = Strip(s);
    if (s.empty()) return std::nullopt;
    if (IsPlainNumberText(s)) {
        // Correctly rounded, as strtod is: the same double.
        double v = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return v;
    }
    // strtod needs a terminated string, which a view does not promise, so the slower path works on
    // a copy.
    std::string buf(s);
    char* end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would otherwise
    // refuse a good number.
    errno = 0;
    double v = std::strtod(buf.c_str(), &end);
    // Refuses leftover characters and numbers out of a double's range, such as "1e400".
    if (end != buf.c_str() + buf.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    // strtod accepts hex and "inf"/"nan"; the server never sends those.
    for (char c : buf)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    return v;
}

std::optional<float> ParseFloat(std::string_view s) {
    auto d = ParseDouble(s);
    // Beyond the float range the conversion is undefined, not infinity.
    if (!d || std::fabs(*d) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*d);
}

// Returns a pointer into `obj`, or nullptr when it is not an object or lacks the key. The pointer
// must not be used after `obj` is changed or destroyed. A member holding JSON null is present, so
// it is not nullptr.
const Json* Member(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    if (it == obj.end()) return nullptr;
    return &*it;
}

Ref Member(const Ref& obj, std::string_view key) { return obj.Member(key); }

// `what` brings its own leading space: key "price", what " missing" and where "order" give "value
// price missing in order".
static void Missing(std::string_view where, std::string_view key, const char* what) {
    std::string line = "value ";
    line += key;
    line += what;
    if (!where.empty()) {
        line += " in ";
        line += where;
    }
    tv::log::Line(line);
}

// The readers below are written once for both forms of server data: a tree
// (Json) and an indexed text (Ref). Each form gives its member and the
// member's text under the value-reading rule.
namespace {
struct TreeForm {
    using M = const Json*;
    static M Find(const Json& obj, std::string_view key) { return Member(obj, key); }
    static std::string TextOf(M m) { return Text(*m); }
    // The view points into `scratch`, so the caller must keep that string alive and unchanged
    // while it uses the view.
    static std::string_view ViewOf(M m, std::string& scratch) {
        scratch = Text(*m);
        return scratch;
    }
    // The member is already a tree, so it is handed back in place and the scratch value stays
    // unused.
    static const Json* AsTree(M m, Json&) { return m; }
    static std::optional<std::string> StringOf(M m) {
        if (!m->is_string()) return std::nullopt;
        return m->get_ref<const std::string&>();
    }
};
struct RefForm {
    using M = Ref;
    static M Find(const Ref& obj, std::string_view key) { return obj.Member(key); }
    static std::string TextOf(M m) { return m.Text(); }
    // The same text, read in place when it is there as it is.
    static std::string_view ViewOf(M m, std::string& scratch) { return m.TextView(scratch); }
    static const Json* AsTree(M m, Json& scratch) {
        scratch = m.ToJson();
        return &scratch;
    }
    static std::optional<std::string> StringOf(M m) {
        if (!m.is_string()) return std::nullopt;
        return m.String();
    }
};

// Gives nullopt for a number with a fraction: "12.5" is refused here, while IntOrOf cuts it to 12.
// The bound is checked before the cast, because casting a double outside int32_t is undefined.
std::optional<int32_t> IntText(std::string_view s) {
    // A whole number written as 12.0 still reads as 12.
    if (auto i = ParseInt(s)) return i;
    if (auto d = ParseDouble(s); d && std::floor(*d) == *d && std::fabs(*d) < 2147483648.0)
        return std::optional<int32_t>(static_cast<int32_t>(*d));
    return std::optional<int32_t>();
}

// T cannot be deduced from `parse`, so callers name it. A member that is there but does not parse,
// JSON null included, is logged as unreadable rather than missing.
template <typename Form, typename Obj, typename T, typename F>
std::optional<T> Read(const Obj& obj, std::string_view key, std::string_view where, F parse) {
    auto m = Form::Find(obj, key);
    if (!m) {
        Missing(where, key, " missing");
        return std::nullopt;
    }
    // Must outlive the parse call, since the view may point into it; `parse` returns a value and
    // keeps no view.
    std::string scratch;
    std::optional<T> v = parse(Form::ViewOf(m, scratch));
    if (!v) Missing(where, key, " unreadable");
    return v;
}

template <typename Form, typename Obj>
std::optional<std::string> StrOf(const Obj& obj, std::string_view key, std::string_view where) {
    auto m = Form::Find(obj, key);
    if (!m) {
        Missing(where, key, " missing");
        return std::nullopt;
    }
    return Form::TextOf(m);
}

// Takes the member as it is when it has the wanted kind, else tries a string whose content is
// itself JSON: both [1,2] and "[1,2]" give a list. The result is a copy, independent of `obj`.
template <typename Form, typename Obj>
std::optional<Json> Structured(const Obj& obj, std::string_view key, std::string_view where, bool wantObject) {
    auto m = Form::Find(obj, key);
    if (!m) {
        Missing(where, key, " missing");
        return std::nullopt;
    }
    auto ok = [&](const Json& j) { return wantObject ? j.is_object() : j.is_array(); };
    Json scratch;
    if (const Json* tree = Form::AsTree(m, scratch); ok(*tree)) return *tree;
    if (auto text = Form::StringOf(m)) {
        // The inner text is outside input of its own, so it goes through ParseJson and its nesting
        // limit; text that is not JSON comes back discarded and ends in the log line below.
        Json parsed = tv::ParseJson(*text);
        if (!parsed.is_discarded() && ok(parsed)) return parsed;
    }
    Missing(where, key, wantObject ? " is not an object" : " is not a list");
    return std::nullopt;
}

template <typename Form, typename Obj>
int32_t IntOrOf(const Obj& obj, std::string_view key, int32_t fallback) {
    auto m = Form::Find(obj, key);
    if (!m) return fallback;
    std::string scratch;
    std::string_view s = Form::ViewOf(m, scratch);
    if (auto i = ParseInt(s)) return *i;
    // Drops the fraction towards zero: "12.7" gives 12 and "-12.7" gives -12. Numbers too large
    // for int32_t give the fallback.
    if (auto d = ParseDouble(s); d && std::fabs(*d) < 2147483648.0) return static_cast<int32_t>(*d);
    return fallback;
}
}  // namespace

std::optional<std::string> Str(const Json& obj, std::string_view key, std::string_view where) {
    return StrOf<TreeForm>(obj, key, where);
}
std::optional<bool> Bool(const Json& obj, std::string_view key, std::string_view where) {
    return Read<TreeForm, Json, bool>(obj, key, where, [](std::string_view s) { return ParseBool(s); });
}
std::optional<int32_t> Int(const Json& obj, std::string_view key, std::string_view where) {
    return Read<TreeForm, Json, int32_t>(obj, key, where, IntText);
}
std::optional<float> Float(const Json& obj, std::string_view key, std::string_view where) {
    return Read<TreeForm, Json, float>(obj, key, where, [](std::string_view s) { return ParseFloat(s); });
}
std::optional<double> Money(const Json& obj, std::string_view key, std::string_view where) {
    return Read<TreeForm, Json, double>(obj, key, where, [](std::string_view s) { return ParseDouble(s); });
}
std::optional<Json> Obj(const Json& obj, std::string_view key, std::string_view where) {
    return Structured<TreeForm>(obj, key, where, true);
}
std::optional<Json> Arr(const Json& obj, std::string_view key, std::string_view where) {
    return Structured<TreeForm>(obj, key, where, false);
}
// The fallback serves only an absent member. One holding JSON null gives the text "null", and an
// empty string stays empty.
std::string StrOr(const Json& obj, std::string_view key, std::string fallback) {
    auto m = TreeForm::Find(obj, key);
    return m ? TreeForm::TextOf(m) : fallback;
}
int32_t IntOr(const Json& obj, std::string_view key, int32_t fallback) { return IntOrOf<TreeForm>(obj, key, fallback); }
// Here the fallback covers both an absent member and one whose text is not a number.
double MoneyOr(const Json& obj, std::string_view key, double fallback) {
    auto m = TreeForm::Find(obj, key);
    if (!m) return fallback;
    return ParseDouble(TreeForm::TextOf(m)).value_or(fallback);
}
bool BoolOr(const Json& obj, std::string_view key, bool fallback) {
    auto m = TreeForm::Find(obj, key);
    if (!m) return fallback;
    return ParseBool(TreeForm::TextOf(m)).value_or(fallback);
}

// From here on the same readers for indexed text. The number and bool readers parse through
// ViewOf, so a value that stands in the document as it is gets read without a copy.
std::optional<std::string> Str(const Ref& obj, std::string_view key, std::string_view where) {
    return StrOf<RefForm>(obj, key, where);
}
std::optional<bool> Bool(const Ref& obj, std::string_view key, std::string_view where) {
    return Read<RefForm, Ref, bool>(obj, key, where, [](std::string_view s) { return ParseBool(s); });
}
std::optional<int32_t> Int(const Ref& obj, std::string_view key, std::string_view where) {
    return Read<RefForm, Ref, int32_t>(obj, key, where, IntText);
}
std::optional<float> Float(const Ref& obj, std::string_view key, std::string_view where) {
    return Read<RefForm, Ref, float>(obj, key, where, [](std::string_view s) { return ParseFloat(s); });
}
std::optional<double> Money(const Ref& obj, std::string_view key, std::string_view where) {
    return Read<RefForm, Ref, double>(obj, key, where, [](std::string_view s) { return ParseDouble(s); });
}
std::optional<Json> Obj(const Ref& obj, std::string_view key, std::string_view where) {
    return Structured<RefForm>(obj, key, where, true);
}
std::optional<Json> Arr(const Ref& obj, std::string_view key, std::string_view where) {
    return Structured<RefForm>(obj, key, where, false);
}
std::string StrOr(const Ref& obj, std::string_view key, std::string fallback) {
    auto m = RefForm::Find(obj, key);
    return m ? RefForm::TextOf(m) : fallback;
}
int32_t IntOr(const Ref& obj, std::string_view key, int32_t fallback) { return IntOrOf<RefForm>(obj, key, fallback); }
double MoneyOr(const Ref& obj, std::string_view key, double fallback) {
    auto m = RefForm::Find(obj, key);
    if (!m) return fallback;
    std::string scratch;
    return ParseDouble(RefForm::ViewOf(m, scratch)).value_or(fallback);
}
bool BoolOr(const Ref& obj, std::string_view key, bool fallback) {
    auto m = RefForm::Find(obj, key);
    if (!m) return fallback;
    std::string scratch;
    return ParseBool(RefForm::ViewOf(m, scratch)).value_or(fallback);
}

// Two decimals with commas between thousands: 1234567.5 becomes 123456750 cents, then "1,234,567"
// and ".50". Infinity and NaN give "0.00".
std::string FormatN2(double v) {
    if (!std::isfinite(v)) return "0.00";
    bool neg = v < 0;
    double a = std::fabs(v);
    // Round half away from zero at two decimals, as the display format does.
    std::string digits;
    int frac = 0;
    if (a < 1e15) {
        // llround rounds halves away from zero: 0.125 is 12.5 cents and gives 13. Working on the
        // absolute value treats both signs alike.
        long long cents = static_cast<long long>(std::llround(a * 100.0));
        digits = std::to_string(cents / 100);
        frac = static_cast<int>(cents % 100);
    } else {
        // a * 100 no longer fits the cents in a long long (and overflows it
        // past 9.2e16): take the whole part as printed, cents from the rest.
        double whole = std::floor(a);
        frac = static_cast<int>(std::llround((a - whole) * 100.0));
        if (frac == 100) whole += 1, frac = 0;
        // The largest double has 309 digits before the point, so the buffer holds any whole part
        // and its terminator.
        char wbuf[320];
        std::snprintf(wbuf, sizeof wbuf, "%.0f", whole);
        digits = wbuf;
    }
    std::string grouped;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        grouped += digits[i];
        // Digits still to come after this one; a comma follows when they form full groups of
        // three. For "1234567" that is after the 1 (6 left) and the 4 (3 left), and never after
        // the last digit.
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) grouped += ',';
    }
    char buf[8];
    std::snprintf(buf, sizeof buf, ".%02d", frac);
    // The minus is dropped when the rounded amount is zero, so -0.004 shows as "0.00" and not
    // "-0.00".
    return (neg && (digits != "0" || frac != 0) ? "-" : "") + grouped + buf;
}

std::string ShortestFloat(float v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return "0";
    // to_chars writes no terminator, so the string is built from the range up to `p`.
    return std::string(buf, p);
}

}  // namespace jv
