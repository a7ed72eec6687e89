// Server data read in place: the indexed text must read every value exactly as
// the tree does, and its dump (what the receive log line shows) must be the
// tree's dump, secrets hidden.
#include <gtest/gtest.h>

#include <string>

#include "platform/json/doc.h"
#include "platform/json/value.h"
#include "platform/log.h"

namespace {

// The || binds tighter than the conditional, so either key gives Stars. The choice rests on the
// key alone; the mask never sees the value.
jv::Mask Secret(std::string_view k) { return k == "token_id" || k == "otp" ? jv::Mask::Stars : jv::Mask::Keep; }

// Without a mask function the value is written unmasked. A whole Doc can be passed as well as a
// part of one, and is then dumped from its current root.
std::string Dump(const jv::Ref& r, jv::MaskFn secret = nullptr) {
    std::string out;
    r.AppendDump(out, secret);
    return out;
}

// The quiet setting outlives a single test, so it is switched back off afterwards, even when the
// test fails.
class JsonDoc : public ::testing::Test {
protected:
    void SetUp() override { tv::log::SetQuiet(true); }
    void TearDown() override { tv::log::SetQuiet(false); }
};

TEST_F(JsonDoc, ReadsEveryValueAsTheTreeDoes) {
    // Each member is a case where two readers could part ways: numbers and booleans inside
    // strings, a negative zero, an exponent, an integer too long for 64 bits, quotes within a
    // string, a surrogate pair, JSON held as text, and a key with spaces that belong to it.
    const std::string text =
        R"({"s":"DT100","n":"3000","i":42,"neg":-7,"z":-0,"d":213377.5,"e":1E2,"big":123456789012345678901234,)"
        R"("b":true,"bs":"TRUE","q":"\"quoted\"","esc":"a\"b\\c\/d\u00e9\ud83d\ude00\n","nul":null,)"
        R"("obj":{"k":[1,2.50,"x"]},"arr":[],"txt":"{\"a\":1}","  sp  " : 1 })";
    auto doc = jv::Doc::Parse(text);
    ASSERT_TRUE(doc);
    const Json tree = Json::parse(text);
    // Every getter is asked about every key, whatever its type, so the two must also agree on
    // values that do not convert.
    for (auto it = tree.begin(); it != tree.end(); ++it) {
        SCOPED_TRACE(it.key());
        const std::string& k = it.key();
        EXPECT_EQ(jv::Str(*doc, k), jv::Str(tree, k));
        EXPECT_EQ(jv::Int(*doc, k), jv::Int(tree, k));
        EXPECT_EQ(jv::Bool(*doc, k), jv::Bool(tree, k));
        EXPECT_EQ(jv::Money(*doc, k), jv::Money(tree, k));
        EXPECT_EQ(jv::Float(*doc, k), jv::Float(tree, k));
        EXPECT_EQ(jv::Obj(*doc, k), jv::Obj(tree, k));
        EXPECT_EQ(jv::Arr(*doc, k), jv::Arr(tree, k));
        EXPECT_EQ(doc->Root().Member(k).ToJson(), *it);
    }
    EXPECT_EQ(doc->Tree(), tree);
    // Equal dumps need the same member order and the same spelling of numbers, so 1E2 and 2.50
    // must come out as the tree prints them, however they were written.
    EXPECT_EQ(Dump(*doc), tree.dump());
    EXPECT_EQ(doc->Root().size(), tree.size());
    EXPECT_FALSE(jv::Member(*doc, "absent"));
    EXPECT_EQ(jv::IntOr(*doc, "absent", 5), 5);
    EXPECT_EQ(jv::StrOr(*doc, "esc"), "a\"b\\c/d\u00e9\U0001F600\n");
    // Twenty-four digits do not fit an integer, so the result is empty instead of a wrapped or
    // clipped number.
    EXPECT_EQ(jv::Int(*doc, "big"), std::nullopt);
    EXPECT_EQ(jv::Money(*doc, "d"), 213377.5);
    // Members of something that is not an object are absent, never a crash.
    EXPECT_FALSE(doc->Root().Member("obj").Member("k").Member("x"));
    // The array holds three values, so 2 is the last index; index 3 gives an absent value and does
    // not read past the end.
    EXPECT_EQ(doc->Root().Member("obj").Member("k").At(2).String(), "x");
    EXPECT_FALSE(doc->Root().Member("obj").Member("k").At(3));
}

TEST_F(JsonDoc, NumbersPrintAsTheTreePrintsThem) {
    // Besides small, large and exponent forms, the list stands on the edges of the integer types:
    // 18446744073709551615 is the largest unsigned 64-bit value and -9223372036854775808 the
    // smallest signed one, each followed by its neighbour just outside. 9007199254740993 is 2^53 +
    // 1, which a double cannot hold, so it shows up any integer that passes through one.
    const char* numbers[] = {"0.1",
                             "0.0001",
                             "0.00001",
                             "-0.5",
                             "1.50",
                             "2.0",
                             "1234567.5",
                             "123456789012345.6",
                             "12345678901234.5",
                             "1e5",
                             "-1.5E-7",
                             "0.30000000000000004",
                             "9007199254740993",
                             "-0",
                             "18446744073709551615",
                             "18446744073709551616",
                             "99999999999999999999",
                             "10000000000000000000",
                             "-9223372036854775808",
                             "-9223372036854775809",
                             "-10000000000000000000"};
    for (const char* n : numbers) {
        SCOPED_TRACE(n);
        const std::string text = std::string("[") + n + "]";
        auto doc = jv::Doc::Parse(text);
        ASSERT_TRUE(doc);
        const Json tree = Json::parse(text);
        EXPECT_EQ(Dump(*doc), tree.dump());
        EXPECT_EQ(doc->Root().At(0).Text(), jv::Text(tree[0]));
        EXPECT_EQ(doc->Tree(), tree);
    }
}

TEST_F(JsonDoc, ARepeatedKeyKeepsItsPlaceAndTakesTheLastValue) {
    // Here "a" comes first as 1 and again after "b" as an object. The object has three members,
    // not four, and "a" is dumped ahead of "b" with the later value. The inner "x" follows the
    // same rule and reads 2.
    const std::string text = R"({"a":1,"b":{"token_id":"t"},"a":{"otp":"123"},"c":[{"x":1,"x":2}]})";
    auto doc = jv::Doc::Parse(text);
    ASSERT_TRUE(doc);
    const Json tree = Json::parse(text);
    EXPECT_EQ(doc->Tree(), tree);
    EXPECT_EQ(Dump(*doc), tree.dump());
    EXPECT_EQ(doc->Root().size(), 3u);
    EXPECT_EQ(Dump(doc->Root().Member("a")), R"({"otp":"123"})");
    EXPECT_EQ(jv::Int(doc->Root().Member("c").At(0), "x"), 2);
    // Masking has to follow the value that won: the otp sits in the second "a" but is printed in
    // the first one's place.
    EXPECT_EQ(Dump(*doc, Secret), R"({"a":{"otp":"***"},"b":{"token_id":"***"},"c":[{"x":2}]})");
}

TEST_F(JsonDoc, RefusesWhatTheTreeParserRefuses) {
    const std::string deep(jv::kMaxDepth + 1, '[');
    const char* bad[] = {
        "",
        "{",
        R"({"a" 1})",
        "[1,]",
        "01",
        "1.",
        "-",
        "1e",
        "tru",
        "nul",
        R"("\x")",
        "\"\x01\"",
        "\"\xc0\xaf\"",
        "1e999",
        R"("\ud800")",
        "[1] 2",
        "{\"a\":1,}",
        "\"\xed\xa0\x80\"",
    };
    for (const char* t : bad) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(jv::Doc::Parse(t));
    }
    // The brackets are balanced, so depth alone is the reason for refusal. Exactly kMaxDepth
    // levels are still accepted, as the next check shows.
    EXPECT_FALSE(jv::Doc::Parse(deep + std::string(jv::kMaxDepth + 1, ']')));
    const std::string ok(jv::kMaxDepth, '[');
    EXPECT_TRUE(jv::Doc::Parse(ok + std::string(jv::kMaxDepth, ']')));
    EXPECT_TRUE(jv::Doc::Parse(" 1e-400 "));  // underflow reads as zero, as the tree reads it
}

TEST_F(JsonDoc, DumpHidesSecretsButKeepsEmptyOnes) {
    // An empty otp stays empty, so the log still tells a missing secret from a hidden one. The
    // number 1234 becomes the string "***". The value of "name" decodes to token_id but is kept,
    // because masks go by key and not by value.
    auto doc = jv::Doc::Parse(
        R"({"en":"LOGIN","data":{"token_id":"abc","otp":"","list":[{"otp":1234}],"name":"tok\u0065n_id"}})");
    ASSERT_TRUE(doc);
    EXPECT_EQ(Dump(*doc, Secret), R"({"en":"LOGIN","data":{"token_id":"***","otp":"","list":[{"otp":"***"}],)"
                                  R"("name":"token_id"}})");
    // A key written with escapes is still recognised.
    auto escaped = jv::Doc::Parse(R"({"tok\u0065n_id":"abc"})");
    ASSERT_TRUE(escaped);
    EXPECT_EQ(Dump(*escaped, Secret), R"({"token_id":"***"})");
}

// Stars gives the same three stars whatever the length, while LastFour keeps the length and the
// end: "123456" becomes "**3456".
jv::Mask PayoutMask(std::string_view k) {
    if (k == "otp") return jv::Mask::Stars;
    return k == "acct" ? jv::Mask::LastFour : jv::Mask::Keep;
}

TEST_F(JsonDoc, MaskedDumpIsTheSameWhateverTheTextLooksLike) {
    // The number 12345678 is masked like a string and comes out quoted, as "****5678". An "acct"
    // that holds an object is not masked itself; its members are judged by their own keys.
    const std::string want =
        R"({"acct":"*****6789","n":{"acct":"****5678","otp":"***"},"l":[{"acct":{"x":1}}],"s":"12"})";
    // Compact, spaced, escaped and with a repeated key: four ways through the writer.
    const char* texts[] = {
        R"({"acct":"123456789","n":{"acct":12345678,"otp":"1"},"l":[{"acct":{"x":1}}],"s":"12"})",
        R"({ "acct" : "123456789", "n" : { "acct" : 12345678, "otp" : "1" }, "l" : [ { "acct" : { "x" : 1 } } ], "s" : "12" })",
        R"({"acct":"12345\u0036789","n":{"acct":12345678,"otp":"1"},"l":[{"acct":{"x":1}}],"s":"\u00312"})",
        R"({"acct":"123456789","n":{"acct":1,"otp":"1","acct":12345678},"l":[{"acct":{"x":1}}],"s":"12"})",
    };
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        auto doc = jv::Doc::Parse(t);
        ASSERT_TRUE(doc);
        EXPECT_EQ(Dump(*doc, PayoutMask), want);
    }
}

TEST_F(JsonDoc, APartDumpedAfterTheWholeIsMaskedAsTheWholeWas) {
    // The receive line dumps the envelope, the dispatcher's line its data.
    auto doc = jv::Doc::Parse(R"({"en":"A","data":{"x":{"otp":"1"},"y":{"n":1}}})");
    ASSERT_TRUE(doc);
    const jv::Ref data = doc->Root().Member("data");
    // The order matters: the whole is dumped first and its parts after it, so nothing kept from
    // the first dump may change how a part is masked. Part "y" has nothing to hide while "x" has,
    // and each must come out right by itself.
    EXPECT_EQ(Dump(*doc, Secret), R"({"en":"A","data":{"x":{"otp":"***"},"y":{"n":1}}})");
    EXPECT_EQ(Dump(data, Secret), R"({"x":{"otp":"***"},"y":{"n":1}})");
    EXPECT_EQ(Dump(data.Member("y"), Secret), R"({"n":1})");
    EXPECT_EQ(Dump(data.Member("x"), Secret), R"({"otp":"***"})");
    // Nothing to mask under one mask says nothing of another.
    EXPECT_EQ(Dump(data, PayoutMask), R"({"x":{"otp":"***"},"y":{"n":1}})");
    auto plain = jv::Doc::Parse(R"({"en":"B","data":{"acct":"123456","otp":"2"}})");
    ASSERT_TRUE(plain);
    // With every key kept, compact text comes back unchanged. The same document must still be
    // masked when the next dump asks with another function.
    EXPECT_EQ(Dump(*plain, [](std::string_view) { return jv::Mask::Keep; }), plain->text());
    EXPECT_EQ(Dump(plain->Root().Member("data"), PayoutMask), R"({"acct":"**3456","otp":"***"})");
    // A new text in the same storage is looked at afresh.
    jv::Doc reused;
    // The first text has nothing to mask and the second has the same shape with an otp in it, so a
    // finding left over from the first would print the secret.
    ASSERT_TRUE(reused.Assign(R"({"data":{"n":1}})"));
    EXPECT_EQ(Dump(reused, Secret), R"({"data":{"n":1}})");
    ASSERT_TRUE(reused.Assign(R"({"data":{"otp":"9"}})"));
    EXPECT_EQ(Dump(reused.Root().Member("data"), Secret), R"({"otp":"***"})");
}

TEST_F(JsonDoc, TextIsReadInPlaceWhenItStandsThereAsItIs) {
    auto doc = jv::Doc::Parse(R"({"en":"DRAGON_TIGER_BET_INFO","q":"\"hb\"","n":12.5,"e":1E2,"b":false,"o":{"a":1}})");
    ASSERT_TRUE(doc);
    const std::string_view text = doc->text();
    // Tells whether a view points into the document's own text, by address and not by content.
    auto inText = [&](std::string_view v) { return v.data() >= text.data() && v.data() < text.data() + text.size(); };
    // Text that cannot be shown in place may be built here, so a view is good only until the next
    // call that uses the same scratch.
    std::string scratch;
    const jv::Ref root = doc->Root();
    for (const char* key : {"en", "q", "n", "e", "b", "o"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(root.Member(key).TextView(scratch), root.Member(key).Text());
    }
    EXPECT_TRUE(inText(root.Member("en").TextView(scratch)));
    EXPECT_TRUE(inText(root.Member("n").TextView(scratch)));
    // The stored text is "hb" with escaped quotes around it, which stands nowhere in the document
    // in its final form.
    EXPECT_FALSE(inText(root.Member("q").TextView(scratch))) << "escapes decoded and quotes trimmed";
    EXPECT_EQ(root.Member("absent").TextView(scratch), "");
}

TEST_F(JsonDoc, ASubValueCanBeTheRoot) {
    auto doc = jv::Doc::Parse(R"(["res",{"en":"X","data":{"seq":7}}])");
    ASSERT_TRUE(doc);
    // From here on, reads and Tree start at the second array element, and "res" is no longer
    // reached through them.
    doc->SetRoot(doc->Root().At(1));
    EXPECT_EQ(jv::StrOr(*doc, "en"), "X");
    EXPECT_EQ(doc->Tree(), Json::parse(R"({"en":"X","data":{"seq":7}})"));
    // The chosen root has to survive the move: "data" is found only from the inner object, not
    // from the array.
    jv::Doc moved = std::move(*doc);
    EXPECT_EQ(jv::Int(moved.Root().Member("data"), "seq"), 7);
    EXPECT_TRUE(jv::Doc().Root().is_null());
    // The byte 0xff is not valid UTF-8, so it is replaced by U+FFFD and does not make the
    // conversion fail.
    EXPECT_EQ(jv::Doc::FromJson(Json{{"a", "\xff"}}).Tree(), Json::parse(R"({"a":"\ufffd"})"));
}

}  // namespace

namespace {

TEST(JsonDocReuse, EachTextReadsAloneInReusedStorage) {
    jv::Doc doc;
    // Longer and deeper than the texts that follow, so anything left behind in the storage would
    // show up in them.
    ASSERT_TRUE(doc.Assign(R"({"en":"LONG_EVENT_NAME","data":{"seq":1,"list":[1,2,3,{"deep":"x"}]}})"));
    // The root is moved, and the tree built below, to give the document state that the next Assign
    // must drop.
    doc.SetRoot(doc.Root().Member("data"));
    EXPECT_EQ(jv::Int(doc, "seq"), 1);
    (void)doc.Tree();
    ASSERT_TRUE(doc.Assign(R"({"en":"hb"})"));  // root, tree and index start again
    EXPECT_EQ(jv::StrOr(doc, "en"), "hb");
    EXPECT_FALSE(doc.Root().Member("data"));
    EXPECT_EQ(doc.Tree(), Json::parse(R"({"en":"hb"})"));
    // A failed Assign leaves a null root, not the previous text, and the document can be assigned
    // again afterwards.
    EXPECT_FALSE(doc.Assign(R"({"en":)"));
    EXPECT_TRUE(doc.Root().is_null());
    ASSERT_TRUE(doc.Assign("[true]"));
    EXPECT_EQ(doc.Tree(), Json::parse("[true]"));
}

}  // namespace
