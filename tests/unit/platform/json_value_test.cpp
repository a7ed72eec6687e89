/*
 * Pins down how loosely typed server values are read, using tables of JSON text and expected
 * results. Most rows pass through Wrap, which parses the text as member "v", and then through one
 * jv reader, whose answer is compared with an optional that is empty when the value must be
 * refused. Two tests run the other way, from number to text. The last ones cover nesting depth:
 * tv::ParseJson and the frame reader must refuse the same texts, and the object and array readers
 * must refuse them when they arrive inside a string member.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/json/value.h"
#include "platform/net/engineio.h"
#include "platform/log.h"

namespace {

// Each row is the JSON text of one member value as the server may send it;
// the test wraps it as {"v": <value>} and reads "v".
Json Wrap(const std::string& valueText) { return Json::parse("{\"v\":" + valueText + "}"); }

// Many rows hold values a reader must refuse, so logging is silenced around each test. The quiet
// switch is set through a free function and outlives the fixture object, which is why TearDown
// turns it back off for tests that follow.
class ValueReading : public ::testing::Test {
protected:
    void SetUp() override { tv::log::SetQuiet(true); }
    void TearDown() override { tv::log::SetQuiet(false); }
};

// The value is raw JSON text, so a string row carries its own quotes: 3000 is a number, "3000" in
// quotes a string. An expected std::nullopt means the reader must give nothing rather than a
// default.
template <typename T>
struct Case {
    const char* value;
    std::optional<T> expected;
};

// Trimming works on the decoded text and stops at the first other character at each end. The third
// row decodes to ""say "hi""", loses two quotes in front and three behind, and keeps the inner
// one: say "hi. A JSON null that is present reads as the text null, unlike an absent member.
TEST_F(ValueReading, TextHasEveryDoubleQuoteTrimmedFromBothEnds) {
    const Case<std::string> cases[] = {
        {R"("hello")", "hello"},
        {R"("\"hello\"")", "hello"},
        {R"("\"\"say \"hi\"\"\"")", "say \"hi"},
        {R"("")", ""},
        {"3000", "3000"},
        {"12.5", "12.5"},
        {"true", "true"},
        {"null", "null"},
        {R"({"a":"b"})", R"({"a":"b"})"},
    };
    for (const auto& c : cases) EXPECT_EQ(jv::Str(Wrap(c.value), "v"), c.expected) << c.value;
}

// A fraction is accepted when it is whole, so 12.0 gives 12, but 12.5 is refused rather than
// truncated. 2147483648 is one past the largest int32_t and must give nothing instead of wrapping.
TEST_F(ValueReading, IntsArriveAsNumbersOrStrings) {
    const Case<int32_t> cases[] = {
        {"3000", 3000},
        {R"("3000")", 3000},
        {R"("\"3000\"")", 3000},
        {"-42", -42},
        {R"(" 7 ")", 7},
        {"12.0", 12},
        {"2147483647", 2147483647},
        {"12.5", std::nullopt},
        {"2147483648", std::nullopt},
        {R"("abc")", std::nullopt},
        {R"("")", std::nullopt},
        {"true", std::nullopt},
        {"null", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(jv::Int(Wrap(c.value), "v"), c.expected) << c.value;
}

TEST_F(ValueReading, BoolsIgnoreLetterCase) {
    const Case<bool> cases[] = {
        {"true", true},        {"false", false},           {R"("true")", true}, {R"("TRUE")", true},
        {R"("False")", false}, {R"("yes")", std::nullopt}, {"1", std::nullopt}, {"null", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(jv::Bool(Wrap(c.value), "v"), c.expected) << c.value;
}

// A float near 1.2 million has steps of 0.125, so 1234567.89 would come back as 1234567.875. The
// comparison is exact, so the value has to stay a double all the way.
TEST_F(ValueReading, MoneyKeepsCentsAboveAMillion) {
    const Case<double> cases[] = {
        {"1234567.89", 1234567.89},
        {R"("1234567.89")", 1234567.89},
        {"98765432.1", 98765432.1},
        {"500", 500.0},
        {R"("-0.5")", -0.5},
        {R"("1,000")", std::nullopt},
        {R"("0x10")", std::nullopt},
        {R"("inf")", std::nullopt},
        {R"("")", std::nullopt},
        // Every other spelling reads as strtod reads it.
        {"0.1", 0.1},
        {R"("5.")", 5.0},
        {R"(".5")", 0.5},
        {R"("+2.5")", 2.5},
        {R"(" 7.25 ")", 7.25},
        {"1e3", 1000.0},
        {R"("1e999")", std::nullopt},
        {"123456789012345678901234567890.5", 123456789012345678901234567890.5},
        {R"("0.00000000000000000000000000000000000001")", 1e-38},
    };
    for (const auto& c : cases) EXPECT_EQ(jv::Money(Wrap(c.value), "v"), c.expected) << c.value;
    EXPECT_EQ(jv::Float(Wrap(R"("2.5")"), "v"), 2.5f);
    EXPECT_EQ(jv::Float(Wrap(R"("1e39")"), "v"), std::nullopt);  // beyond a float
}

TEST_F(ValueReading, N2GroupsThousandsWithTwoDecimals) {
    const struct {
        double v;
        const char* text;
    } cases[] = {
        {0, "0.00"},
        {1234.5, "1,234.50"},
        {1234567.89, "1,234,567.89"},
        {-1234567.891, "-1,234,567.89"},
        {-0.004, "0.00"},
        {999.995, "1,000.00"},
        // Past the range where cents fit a 64-bit integer.
        {1e17, "100,000,000,000,000,000.00"},
        {1e15 + 0.5, "1,000,000,000,000,000.50"},
    };
    for (const auto& c : cases) EXPECT_EQ(jv::FormatN2(c.v), c.text) << c.v;
}

TEST_F(ValueReading, MissingMemberOrNonObjectGivesNothing) {
    const Json data = Json::parse(R"({"present":1})");
    EXPECT_EQ(jv::Str(data, "absent", "test"), std::nullopt);
    EXPECT_EQ(jv::Int(data, "absent"), std::nullopt);
    EXPECT_EQ(jv::Bool(data, "absent"), std::nullopt);
    EXPECT_EQ(jv::Money(data, "absent"), std::nullopt);
    EXPECT_EQ(jv::Obj(data, "absent"), std::nullopt);
    // Here the whole document is an array, and below it a bare string, so the member lookup itself
    // must cope with a non-object.
    EXPECT_EQ(jv::Int(Json::parse("[1,2]"), "present"), std::nullopt);
    EXPECT_EQ(jv::Str(Json::parse(R"("text")"), "present"), std::nullopt);

    EXPECT_EQ(jv::StrOr(data, "absent", "x"), "x");
    EXPECT_EQ(jv::IntOr(data, "absent", 9), 9);
    EXPECT_EQ(jv::MoneyOr(data, "absent", 2.5), 2.5);
    EXPECT_TRUE(jv::BoolOr(data, "absent", true));
    // The fallback must not replace a value that is there.
    EXPECT_EQ(jv::IntOr(data, "present", 9), 1);
}

TEST_F(ValueReading, ObjectsAndListsMayArriveAsJsonText) {
    const Json expectedObj = Json::parse(R"({"a":1,"b":"x"})");
    EXPECT_EQ(jv::Obj(Wrap(R"({"a":1,"b":"x"})"), "v"), expectedObj);
    EXPECT_EQ(jv::Obj(Wrap(R"("{\"a\":1,\"b\":\"x\"}")"), "v"), expectedObj);
    EXPECT_EQ(jv::Obj(Wrap(R"("not json")"), "v"), std::nullopt);
    // Valid JSON of the wrong container kind is refused, just like text that does not parse.
    EXPECT_EQ(jv::Obj(Wrap("[1,2]"), "v"), std::nullopt);

    EXPECT_EQ(jv::Arr(Wrap("[1,2]"), "v"), Json::parse("[1,2]"));
    EXPECT_EQ(jv::Arr(Wrap(R"("[1,2]")"), "v"), Json::parse("[1,2]"));
    EXPECT_EQ(jv::Arr(Wrap(R"({"a":1})"), "v"), std::nullopt);
}

// Widened to double, 0.1f is about 0.100000001490116, so the expected text is the shortest that
// still identifies the float.
TEST_F(ValueReading, ShortestFloatTextReadsBackToTheSameFloat) {
    const struct {
        float v;
        const char* text;
    } cases[] = {{0.1f, "0.1"},    {1.5f, "1.5"}, {2.0f, "2"}, {1.01f, "1.01"}, {16777216.0f, "16777216"},
                 {-3.25f, "-3.25"}};
    for (const auto& c : cases) EXPECT_EQ(jv::ShortestFloat(c.v), c.text);
}

// Puts inner inside the deepest pair: depth 2 with "1" gives [[1]], and without it [[]].
std::string Nested(int depth, const char* inner = "") {
    return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonDepth, TextsNestedPastTheLimitAreMalformedWhateverTheirSize) {
    // The real depth is one. The escaped quote between the two runs must not end the string, or
    // the braces after it would count as nesting.
    const std::string bracketsInText = "[\"" + std::string(5000, '[') + "\\\"" + std::string(5000, '{') + "\"]";
    const struct {
        const char* name;
        std::string text;
        bool parses;
    } cases[] = {
        {"at the limit", Nested(tv::kMaxJsonDepth), true},
        {"one past", Nested(tv::kMaxJsonDepth + 1), false},
        {"objects and arrays", "{\"a\":" + Nested(tv::kMaxJsonDepth - 1) + "}", true},
        {"objects one past", "{\"a\":" + Nested(tv::kMaxJsonDepth) + "}", false},
        {"side by side", "[" + Nested(tv::kMaxJsonDepth - 1) + "," + Nested(tv::kMaxJsonDepth - 1) + "]", true},
        {"brackets inside a text", bracketsInText, true},
        {"100k deep", Nested(100000), false},
        {"100k deep, unclosed", std::string(100000, '['), false},
        {"200k deep objects",
         [] {
             std::string t;
             for (int i = 0; i < 200000; ++i) t += "{\"a\":";
             return t + "1" + std::string(200000, '}');
         }(),
         false},
        {"not JSON", "{\"a\":", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Json j = tv::ParseJson(c.text);
        // A refused text shows up as a discarded value, not as an exception.
        EXPECT_EQ(!j.is_discarded(), c.parses);
        // What does parse is safe to copy and print.
        if (!j.is_discarded()) {
            EXPECT_EQ(tv::ParseJson(Json(j).dump()), j);
        }
        // The frame reader keeps the same limit.
        EXPECT_EQ(tv::net::eio::ParseJson(c.text).has_value(), c.parses);
    }
}

TEST_F(ValueReading, AMemberHoldingJsonNestedPastTheLimitIsNoObject) {
    // The "ok" text is one object around limit - 1 arrays, exactly at the limit. Both texts are
    // plain strings in data, so their nesting first matters when Obj parses them.
    Json data = {{"ok", "{\"a\":" + Nested(tv::kMaxJsonDepth - 1) + "}"}, {"deep", "{\"a\":" + Nested(60000) + "}"}};
    EXPECT_TRUE(jv::Obj(data, "ok").has_value());
    EXPECT_EQ(jv::Obj(data, "deep"), std::nullopt);
    EXPECT_EQ(jv::Arr(Json{{"v", Nested(60000)}}, "v"), std::nullopt);
}

}  // namespace
