/*
 * Checks the text helpers of GS: the grouping of amounts and the checks on mobile numbers,
 * one-time codes and e-mail addresses. Each test runs a table of inputs through one static call,
 * so no scene, session or fixture is needed. A wrong row is reported with its input and the loop
 * goes on to the next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/log.h"
#include "session/state.h"

namespace {

struct FormatCase {
    const char* input;
    const char* expected;
};

// "99.995" shows the order of steps: rounding first carries it to 100.00, then the zero decimals
// are dropped, which leaves "100". "2.005" has to be rounded from its text, because the nearest
// double lies just below it and would round down to 2.00.
TEST(GsFormat, IndianFormatGroupsThreeThenPairsAndDropsZeroDecimals) {
    const FormatCase cases[] = {
        {"1000", "1,000"},
        {"123456.5", "1,23,456.50"},
        {"100000.00", "1,00,000"},
        {"0", "0"},
        {"999", "999"},
        {"12345678", "1,23,45,678"},
        {"1234567890123", "12,34,56,78,90,123"},
        // Far beyond a double's exact range: every digit and paisa survives.
        {"12345678901234567.25", "12,34,56,78,90,12,34,567.25"},
        {"0.5", "0.50"},
        {".75", "0.75"},
        {"2500.05", "2,500.05"},
        // Two decimals, rounded half away from zero on the decimal digits.
        {"2.005", "2.01"},
        {"99.994", "99.99"},
        {"99.995", "100"},
        {"999999.999", "10,00,000"},
        {"-123456.5", "-1,23,456.50"},
        {"-1000", "-1,000"},
        {"-0.001", "0"},
        {"+42", "42"},
        {" 1500 ", "1,500"},
        {"1,000.5", "1,000.50"},
        {"007", "7"},
    };
    for (const auto& c : cases) EXPECT_EQ(GS::GetIndianFormat(c.input), c.expected) << "input \"" << c.input << '"';
}

// Blanks around a number are accepted, but a blank inside it, as in "12 34", makes the whole text
// not a number. Exponents are refused too.
TEST(GsFormat, IndianFormatTextThatIsNotANumberComesBackUnchanged) {
    tv::log::SetQuiet(true);
    for (const char* input : {"", "abc", "12a", "1.2.3", ".", "-", "1e5", "₹100", "12 34"})
        EXPECT_EQ(GS::GetIndianFormat(input), input) << "input \"" << input << '"';
    // The log setting is global, so it is put back for later tests. EXPECT_EQ does not leave the
    // function on a failure, so this line is still reached.
    tv::log::SetQuiet(false);
}

struct CheckCase {
    std::string text;
    bool expected;
};

TEST(GsFormat, MobileNumberIsExactlyTenAsciiDigits) {
    const CheckCase cases[] = {
        {"9876543210", true},
        {"0000000000", true},
        {"98765432101", false},
        {"987654321", false},
        {"98765 43210", false},
        {"987654321a", false},
        {"+919876543210", false},
        {"9876543210\n", false},
        {"\u096F\u096E\u096D\u096C\u096B\u096A\u0969\u0968\u0967\u0966", false},  // Devanagari digits
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(GS::IsMobileNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(GsFormat, OtpIsExactlySixDigits) {
    const CheckCase cases[] = {
        {"123456", true},  {"000000", true},  {"12345", false}, {"1234567", false},
        {"12 456", false}, {"12345a", false}, {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(GS::IsValidOtp(c.text), c.expected) << '"' << c.text << '"';
}

TEST(GsFormat, EmailFollowsTheAccountFormPattern) {
    const CheckCase cases[] = {
        {"ravi@example.com", true},
        {"ravi.kumar@mail.example.in", true},
        {"a@example.com", true},
        {"ab_c-d@example.co", true},
        {"ravi@192.168.1.20", true},
        {"ravi@example.info", true},
        {"ravi@example", false},
        {"ravi@example.museum", false},  // last label limited to 2-4 letters
        {"ravi@x.com", false},           // a one-letter label does not pass
        {"ravi@256.1.1.1", false},
        {"ravi@@example.com", false},
        {"ravi example.com", false},
        {".ravi@example.com", false},
        {"", false},
        // A pasted wall of text is refused, not matched into a stack overflow.
        {std::string(50000, 'a') + "@example.com", false},
    };
    // The message is cut to 40 characters so that a failure on the 50,012-character row stays
    // readable.
    for (const auto& c : cases) EXPECT_EQ(GS::IsValidEmail(c.text), c.expected) << '"' << c.text.substr(0, 40) << '"';
}

}  // namespace
