/*
 * Feeds short JSON texts to Parse and compares what comes back. The result converts to bool: when
 * true, its value is the root of a tree read with Find, AsArray and the typed accessors; when
 * false, its error holds a position and a message. The accepting tests check values, types and
 * positions, while the refusing ones check the exact place and a fragment of the message. Both
 * sides meet at the nesting limit, where kMaxDepth brackets must parse and one more must fail.
 */
#include "platform/json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ark::json::Parse;
using ark::json::Position;
using ark::json::Type;

TEST(JsonReader, ReadsEveryKindOfValue) {
    // The raw string hands the escapes to the parser undecoded, and its line break is part of the
    // JSON, so "s" sits on the second line.
    const auto result = Parse(R"({"n": null, "t": true, "f": false, "i": -12, "x": 2.5e1,
 "s": "a\"b\\c\/\n\u00e9\ud83d\ude00", "a": [1, [], {}], "o": {"k": "v"}})");
    // The streamed operands are evaluated only when the check fails, so error is dereferenced only
    // when there is one.
    ASSERT_TRUE(result) << result.error->ToString();
    const auto& v = result.value;
    EXPECT_TRUE(v.Find("n")->isNull());
    EXPECT_EQ(v.Find("t")->AsBool(), true);
    EXPECT_EQ(v.Find("f")->AsBool(), false);
    EXPECT_EQ(v.Find("i")->AsInteger(), -12);
    EXPECT_EQ(v.Find("x")->AsNumber(), 25.0);
    EXPECT_EQ(*v.Find("s")->AsString(), "a\"b\\c/\n\xC3\xA9\xF0\x9F\x98\x80");
    ASSERT_EQ(v.Find("a")->AsArray()->size(), 3u);
    EXPECT_EQ(v.Find("a")->AsArray()->at(1).type(), Type::Array);
    EXPECT_EQ(*v.Find("o")->Find("k")->AsString(), "v");
    // Members keep the order of the text, and positions point at the value's first character.
    EXPECT_EQ(v.AsObject()->front().key, "n");
    // The second line has a space, "s" in columns 2 to 4, the colon in 5 and a space in 6, so the
    // value's opening quote is in column 7.
    EXPECT_EQ(v.Find("s")->position(), (Position{2, 7}));
    EXPECT_EQ(v.Find("missing"), nullptr);
    EXPECT_EQ(v.Find("i")->Find("k"), nullptr);  // Find on a non-object is harmless
}

TEST(JsonReader, AccessorsOfTheWrongTypeGiveNothing) {
    const auto result = Parse(R"(["text", 2.5, 1e2, 9007199254740993])");
    ASSERT_TRUE(result);
    const auto& a = *result.value.AsArray();
    EXPECT_EQ(a[0].AsNumber(), std::nullopt);
    EXPECT_EQ(a[0].AsArray(), nullptr);
    EXPECT_EQ(a[1].AsString(), nullptr);
    EXPECT_EQ(a[1].AsInteger(), std::nullopt);  // not whole
    EXPECT_EQ(a[2].AsInteger(), 100);           // whole, though written with an exponent
    // The number is 2^53 + 1, which has no double of its own and would round to 9007199254740992;
    // the accessor gives nothing rather than that neighbour.
    EXPECT_EQ(a[3].AsInteger(), std::nullopt);  // beyond what a double holds exactly
}

TEST(JsonReader, AcceptsTheEdgesOfTheGrammar) {
    const char* const accepted[] = {
        "0",
        "-0",
        "0.0e+0",
        "1E-2",
        "  \t\r\n[ ]\n",
        "\xEF\xBB\xBF{}",
        "\"\"",
        "1e-400",
        "\"\xE2\x82\xAC\xF4\x8F\xBF\xBF\"",  // a three-byte and the highest four-byte character
    };
    for (const char* text : accepted) {
        const auto result = Parse(text);
        EXPECT_TRUE(result) << text << " -> " << result.error->ToString();
    }
    EXPECT_EQ(Parse("1e-400").value.AsNumber(), 0.0);  // underflow reads as zero
}

TEST(JsonReader, RefusesMalformedTextWithThePlaceAndTheReason) {
    struct Case {
        // A std::string rather than a char pointer, because one text has a NUL inside it and must
        // keep its full length.
        std::string text;
        Position where;
        const char* reason;  // a part of the message
    };
    // The place is the offending character, not the token before it: in {"a": 1,} it is the
    // closing brace in column 9, not the comma in 8. An error that concerns a whole token points
    // at its start instead, as an unclosed string does at its opening quote and 1e999 at its first
    // digit.
    const Case cases[] = {
        {"", {1, 1}, "empty"},
        {"   \n  ", {2, 3}, "empty"},
        {"{\"a\": 1,}", {1, 9}, "trailing comma"},
        {"[1, 2,]", {1, 7}, "trailing comma"},
        {"[1 2]", {1, 4}, "expected ',' or ']'"},
        {"{\"a\" 1}", {1, 6}, "expected ':'"},
        {"{a: 1}", {1, 2}, "key in double quotes"},
        {"{'a': 1}", {1, 2}, "single quotes"},
        {"['a']", {1, 2}, "single quotes"},
        {"// note\n{}", {1, 1}, "comments"},
        {"{\"a\": 1, \"a\": 2}", {1, 10}, "duplicate key \"a\""},
        {"012", {1, 2}, "leading zeros"},
        {"-", {1, 2}, "digit after '-'"},
        {"1.", {1, 3}, "decimal point"},
        {"1e", {1, 3}, "exponent"},
        {"12ab", {1, 3}, "in a number"},
        {"1e999", {1, 1}, "out of range"},
        {"-1e999", {1, 1}, "out of range"},
        {"tru", {1, 1}, "did you mean true"},
        {"nullx", {1, 5}, "after null"},
        {"NaN", {1, 1}, "expected a value"},
        {"\"abc", {1, 1}, "never closed"},
        {"[\"ab\ncd\"]", {1, 2}, "never closed on its line"},
        {"\"a\tb\"", {1, 3}, "control character 0x09"},
        {std::string("\"a\0b\"", 5), {1, 3}, "control character 0x00"},
        {"\"\\x\"", {1, 3}, "unknown escape"},
        {"\"\\u12G4\"", {1, 6}, "four hex digits"},
        {"\"\\ud800\"", {1, 2}, "followed by a low one"},
        {"\"\\udc00\"", {1, 2}, "low surrogate"},
        {"\"\xC3\"", {1, 2}, "invalid UTF-8"},              // truncated sequence
        {"\"\xC0\xAF\"", {1, 2}, "invalid UTF-8"},          // overlong '/'
        {"\"\xED\xA0\x80\"", {1, 2}, "invalid UTF-8"},      // an encoded surrogate
        {"\"\xF4\x90\x80\x80\"", {1, 2}, "invalid UTF-8"},  // above U+10FFFF
        {"\"\xC3\xA9\" x", {1, 5}, "after the end"},        // columns count characters
        {"{} {}", {1, 4}, "after the end"},
        // Places that lie back from the reader's cursor, after characters of several bytes.
        {"[\"\xC3\xA9\", 1e999]", {1, 7}, "out of range"},
        {"[\"\xC3\xA9\\ud800\"]", {1, 4}, "followed by a low one"},
        {"[1,\n\"\xC3\xA9\xC3\xA9\", tru]", {2, 7}, "did you mean true"},
        {"{\n  \"a\": [1,\n        2,,3]}", {3, 11}, "expected a value"},
        {std::string(ark::json::kMaxDepth + 1, '['), {1, ark::json::kMaxDepth + 1}, "nesting"},
    };
    for (const Case& c : cases) {
        const auto result = Parse(c.text);
        // Ends the whole test at the first text wrongly accepted, since the lines below
        // dereference error.
        ASSERT_FALSE(result) << "accepted: " << c.text;
        EXPECT_TRUE(result.value.isNull());
        EXPECT_EQ(result.error->position, c.where) << c.text << " -> " << result.error->ToString();
        EXPECT_NE(result.error->message.find(c.reason), std::string::npos)
            << c.text << " -> " << result.error->ToString();
    }
}

// One long line, as a minified file has: every value's column is counted afresh from the
// previous one, and a duplicate among thousands of keys is still found.
TEST(JsonReader, PlacesAndDuplicatesAlongALongLine) {
    // Each item with its comma is five bytes but four characters, so item i starts in column 2 + 4
    // * i: item 2999 in 11998, where counting bytes would give 14997.
    std::string array = "[";
    for (int i = 0; i < 3000; ++i) array += "\"\xC3\xA9\",";
    array += "\n 7]";
    const auto parsed = Parse(array);
    ASSERT_TRUE(parsed) << parsed.error->ToString();
    const auto& items = *parsed.value.AsArray();
    for (int i : {0, 1, 2999}) EXPECT_EQ(items[i].position(), (Position{1, 2 + 4 * i})) << i;
    EXPECT_EQ(items.back().position(), (Position{2, 2}));

    std::string object = "{";
    for (int i = 0; i < 3000; ++i) object += "\"k" + std::to_string(i) + "\":0,";
    // The text so far is plain ASCII on one line, so its byte count is also its column count, and
    // the repeated key's quote comes next.
    const size_t column = object.size() + 1;
    object += "\"k1234\":1}";
    const auto duplicate = Parse(object);
    ASSERT_FALSE(duplicate);
    EXPECT_EQ(duplicate.error->position, (Position{1, static_cast<int>(column)}));
    EXPECT_NE(duplicate.error->message.find("duplicate key \"k1234\""), std::string::npos);
}

TEST(JsonReader, DeepButAllowedNestingParses) {
    const int depth = ark::json::kMaxDepth;
    const std::string text = std::string(depth, '[') + std::string(depth, ']');
    EXPECT_TRUE(Parse(text));
}

TEST(JsonReader, ErrorTextNamesLineAndColumn) {
    const auto result = Parse("[\n  1,\n  x]");
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error->ToString(), "line 3, column 3: expected a value, found 'x'");
}

}  // namespace
