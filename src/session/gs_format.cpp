// Money formatting and input validators of GS. Kept apart from state.cpp
// because they are pure text functions with no platform behind them.
#include <regex>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "session/state.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool AllDigits(const std::string& text, size_t count) {
    if (text.size() != count) return false;
    for (char c : text)
        if (!IsDigit(c)) return false;
    return true;
}

// A decimal amount as its digits: sign, integer digits (no separators),
// fraction digits. Accepts what the server and our own labels write: blanks
// around, a leading sign, "," group separators in the integer part, an
// optional fraction after ".".
struct Decimal {
    bool negative = false;
    std::string whole;
    std::string fraction;
};

bool ParseDecimal(std::string_view s, Decimal& out) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) out.negative = s[i++] == '-';
    for (; i < s.size(); ++i) {
        if (IsDigit(s[i]))
            out.whole += s[i];
        else if (s[i] == ',' && !out.whole.empty())
            continue;
        else
            break;
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i) out.fraction += s[i];
    }
    return i == s.size() && !(out.whole.empty() && out.fraction.empty());
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

// 12345678 -> 1,23,45,678: the last three digits, then pairs.
std::string GroupIndian(const std::string& digits) {
    if (digits.size() <= 3) return digits;
    std::string head = digits.substr(0, digits.size() - 3);
    std::string out;
    size_t first = head.size() % 2 == 0 ? 2 : 1;
    out += head.substr(0, first);
    for (size_t i = first; i < head.size(); i += 2) {
        out += ',';
        out += head.substr(i, 2);
    }
    out += ',';
    out += digits.substr(digits.size() - 3);
    return out;
}

}  // namespace

std::string GS::GetIndianFormat(const std::string& amount) {
    Decimal d;
    if (!ParseDecimal(amount, d)) {
        tv::log::Line("GetIndianFormat: \"" + amount + "\" is not a number, shown as it is");
        return amount;
    }
    // Two decimals, rounded half away from zero on the digits themselves so
    // large amounts keep every paisa.
    std::string fraction = d.fraction;
    fraction.resize(3, '0');
    std::string cents = d.whole.empty() ? "0" : d.whole;
    cents += fraction.substr(0, 2);
    if (fraction[2] >= '5') Increment(cents);

    std::string whole = cents.substr(0, cents.size() - 2);
    std::string decimals = cents.substr(cents.size() - 2);
    size_t nz = whole.find_first_not_of('0');
    whole = nz == std::string::npos ? "0" : whole.substr(nz);

    bool zero = whole == "0" && decimals == "00";
    std::string out = d.negative && !zero ? "-" : "";
    out += GroupIndian(whole);
    if (decimals != "00") out += "." + decimals;
    return out;
}

bool GS::IsMobileNumber(const std::string& text) { return AllDigits(text, 10); }

bool GS::IsValidOtp(const std::string& text) { return AllDigits(text, 6); }

bool GS::IsValidEmail(const std::string& text) {
    // No address is longer than 254 characters; refusing longer text up front
    // also keeps the backtracking matcher from running out of stack.
    if (text.size() > 254) return false;
    static const std::regex pattern(
        R"(^(([\w-]+\.)+[\w-]+|([a-zA-Z]{1}|[\w-]{2,}))@((([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])\.([0-1]?[0-9]{1,2}|25[0-5]|2[0-4][0-9])){1}|([a-zA-Z]+[\w-]+\.)+[a-zA-Z]{2,4})$)");
    return std::regex_match(text, pattern);
}
