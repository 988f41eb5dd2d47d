/*
 * Pins down the JSON text that SaveJson writes and the values it reads, down to single characters
 * and number kinds. Writing escapes everything outside printable ASCII, while reading also accepts
 * raw UTF-8 and white space between tokens. A number's text alone decides whether it becomes an
 * int, a long or a float, so the tests compare kinds as well as values. Bad text raises
 * ParseError, and a value that has no JSON form raises InvalidOperationError.
 */
#include "core/save_data/SaveJson.h"
#include "engine/core/Errors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using PXCore::SaveData::SaveJson;
using PXCore::SaveData::SaveList;
using PXCore::SaveData::SaveMap;
using PXCore::SaveData::SaveValue;

namespace
{
std::string Written(const SaveValue& value)
{
    std::string out;
    SaveJson::Write(value, out);
    return out;
}
} // namespace

TEST(SaveJson, StringsAreEscapedByTheStoreRules)
{
    struct Case
    {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"plain text ~!", "\"plain text ~!\""},
        {"say \"hi\" \\ there", R"("say \"hi\" \\ there")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
        {std::string("nul\0in", 6), R"("nul\u0000in")"},
        {"caf\xC3\xA9 \xE2\x82\xAC", R"("caf\u00e9 \u20ac")"}, // lower-case hex of the UTF-16 code
        {"\xF0\x9F\x98\x80", R"("\ud83d\ude00")"},             // beyond U+FFFF: a surrogate pair
        {"bad \xFF byte \xC3", R"("bad \ufffd byte \ufffd")"}, // not UTF-8
        {"\xED\xA0\x80", R"("\ufffd\ufffd\ufffd")"},           // an encoded surrogate is not UTF-8
        {"/", "\"/\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(SaveValue(c.text)), c.expected) << c.expected;
}

TEST(SaveJson, IntegersAreWrittenWithAllDigitsOtherNumbersAsDoublesWithFifteen)
{
    struct Case
    {
        SaveValue value;
        const char* expected;
    };
    // Floats are widened to double and written with up to 15 significant digits. Below 0.0001 the
    // form changes to an exponent: 0.0001f is slightly less than that and gets one, while 0.00025
    // does not. At the upper end 1e15f still has 15 digits, and 1e16f needs an exponent. Integers
    // skip this path, so 1000000000000000 keeps its 16 digits. Negative zero loses its sign.
    const Case cases[] = {
        {SaveValue(5), "5"},
        {SaveValue(-2147483647 - 1), "-2147483648"},
        {SaveValue(0.5f), "0.5"},
        {SaveValue(0.1f), "0.100000001490116"}, // the float's double, not the float's shortest text
        {SaveValue(-0.0f), "0"},
        {SaveValue(0.0001f), "9.99999974737875E-05"},
        {SaveValue(1e-12f), "9.99999996004197E-13"},
        {SaveValue(0.25e-3f), "0.000250000011874363"},
        {SaveValue(1e15f), "999999986991104"},
        {SaveValue(1e16f), "1.00000002725642E+16"},
        {SaveValue(int64_t{1000000000000000}), "1000000000000000"},
        {SaveValue(123456.0f), "123456"},
        {SaveValue(int64_t{123456789012345678}), "123456789012345678"},
        {SaveValue(int64_t{99999999999999}), "99999999999999"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Written(c.value), c.expected) << c.expected;
}

TEST(SaveJson, SixtyFourBitIntegersReadBackEqual)
{
    // All of these lie outside the 32-bit range, down to 2147483648, the first value above it, so
    // each must come back as a long and not as an int or a rounded float.
    for (const int64_t value :
         {int64_t{1000000000000000}, int64_t{-1000000000000000}, int64_t{9007199254740993},
          int64_t{123456789012345678}, std::numeric_limits<int64_t>::max(),
          std::numeric_limits<int64_t>::min(), int64_t{2147483648}})
    {
        const SaveValue read = SaveJson::Parse(Written(SaveValue(value)));
        ASSERT_NE(read.IfLong(), nullptr) << value << " read back as " << read.KindName();
        EXPECT_EQ(*read.IfLong(), value);
    }
}

TEST(SaveJson, ANonFiniteNumberHasNoText)
{
    std::string out;
    EXPECT_THROW(SaveJson::Write(SaveValue(std::numeric_limits<float>::quiet_NaN()), out),
                 Engine::InvalidOperationError);
    // The check must reach into containers too: an infinity inside a list fails the whole write.
    EXPECT_THROW(SaveJson::Write(SaveValue(SaveList{SaveValue(std::numeric_limits<float>::infinity())}), out),
                 Engine::InvalidOperationError);
}

TEST(SaveJson, NumberRunsBecomeIntsLongsOrFloats)
{
    struct Case
    {
        const char* run;
        SaveValue expected;
    };
    // Size decides between int and long, not the number of characters: -00000000005 is twelve
    // characters long and still the int -5. A point or an exponent makes a float, even for a whole
    // number such as 5. or 1e5.
    const Case cases[] = {
        {"5", SaveValue(5)},
        {"+5", SaveValue(5)},
        {"-0", SaveValue(0)},
        {"999999999", SaveValue(999999999)},
        {"2147483647", SaveValue(2147483647)},
        {"-2147483648", SaveValue(-2147483647 - 1)}, // 11 characters, and still an int
        {"2147483648", SaveValue(int64_t{2147483648})},
        {"-2147483649", SaveValue(int64_t{-2147483649})},
        {"-00000000005", SaveValue(-5)},
        {"123456789012", SaveValue(int64_t{123456789012})},
        {"9223372036854775807", SaveValue(int64_t{9223372036854775807})},
        {"0.5", SaveValue(0.5f)},
        {"5.", SaveValue(5.0f)},
        {".5", SaveValue(0.5f)},
        {"1E+15", SaveValue(1e15f)},
        {"1e5", SaveValue(1e5f)}, // an exponent makes a float even without a point
        {"9.99999996004197E-13", SaveValue(1e-12f)},
        {"0.100000001490116", SaveValue(0.1f)},
        {"1E-50", SaveValue(0.0f)}, // too small for a float: zero
        {"-1E-50", SaveValue(-0.0f)},
    };
    for (const Case& c : cases)
    {
        const SaveValue read = SaveJson::ParseNumber(c.run);
        // Comparing the kind first gives a clearer failure when a run has the right size but the
        // wrong type.
        EXPECT_EQ(read.GetKind(), c.expected.GetKind()) << c.run;
        EXPECT_EQ(read, c.expected) << c.run;
    }
}

TEST(SaveJson, RunsThatAreNoNumberOrOutOfRangeAreErrors)
{
    // 1E+39 fits a double but not a float, whose largest value is about 3.4E+38, so it is an error
    // and not infinity. The 20 nines exceed the 64-bit range and are not turned into a float
    // instead.
    for (const char* run : {"-", "+", "+-5", "1-2", "1.2.3", "e5", "5e", "1E+39", "-1e39", "1e400",
                            "99999999999999999999", "--1"})
        EXPECT_THROW(SaveJson::ParseNumber(run), SaveJson::ParseError) << run;
}

TEST(SaveJson, DocumentsReadBackAsWritten)
{
    SaveMap nested;
    nested["inner"] = SaveValue(SaveList{SaveValue(1), SaveValue("two"), SaveValue(), SaveValue(true)});
    SaveMap object;
    object["int"] = SaveValue(42);
    // 2.5 is exact in binary, so comparing the whole map for equality below is sound.
    object["float"] = SaveValue(2.5f);
    object["long"] = SaveValue(int64_t{5000000000});
    object["text"] = SaveValue("line\nbreak \"quoted\" caf\xC3\xA9 \xF0\x9F\x98\x80");
    object["nested"] = SaveValue(std::move(nested));
    object["empty list"] = SaveValue(SaveList{});
    object["empty object"] = SaveValue(SaveMap{});
    object["false"] = SaveValue(false);
    object["null"] = SaveValue();

    std::string text;
    SaveJson::WriteObject(object, text);
    EXPECT_NE(text.find("\"int\":42"), std::string::npos) << "no white space between tokens: " << text;
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    SaveMap read;
    SaveJson::ParseObject(text, read);
    EXPECT_EQ(read, object) << text;
}

TEST(SaveJson, ReadsTextOtherToolsWrite)
{
    // Covers forms that the writer does not produce: spaces and tabs between tokens, upper-case
    // hex digits, an escaped slash, raw UTF-8 and a repeated key.
    const std::string text =
        " {\n\t\"a\" : [ 1 , 2.0 ] ,\"b\":\"\\u00e9\\u20AC\\/\\ud83d\\ude00\", \"c\":{}, "
        "\"raw\":\"caf\xC3\xA9\", \"a\": 3 }\r\n";
    SaveMap read;
    SaveJson::ParseObject(text, read);
    EXPECT_EQ(read.at("a"), SaveValue(3)); // the last of two equal keys wins
    EXPECT_EQ(read.at("b"), SaveValue("\xC3\xA9\xE2\x82\xAC/\xF0\x9F\x98\x80"));
    EXPECT_EQ(read.at("raw"), SaveValue("caf\xC3\xA9"));
    ASSERT_NE(read.at("c").IfMap(), nullptr);
    EXPECT_TRUE(read.at("c").IfMap()->empty());

    // A lone surrogate escape stands for U+FFFD.
    EXPECT_EQ(SaveJson::Parse(R"("\ud83d!")"), SaveValue("\xEF\xBF\xBD!"));
    // A low surrogate with no high one before it and a high one followed by an ordinary escape
    // each become U+FFFD, and the A after them is kept. The expected literal is split because \xBD
    // directly followed by A would be read as one longer hex escape.
    EXPECT_EQ(SaveJson::Parse(R"("\ude00\ud83d\u0041")"), SaveValue("\xEF\xBF\xBD\xEF\xBF\xBD"
                                                                    "A"));
}

TEST(SaveJson, MalformedTextIsAParseError)
{
    const char* texts[] = {
        "",      "   ",  "{",   "{\"a\":1,}", "{\"a\" 1}", "{a:1}",     "[1,]",     "[1 2]",     "\"open",
        "{} {}", "{} x", "tru", "nul",        "\"\\x\"",   "\"\\u12\"", "{\"a\":}", "{\"a\":1]",
    };
    for (const char* text : texts)
        EXPECT_THROW(SaveJson::Parse(text), SaveJson::ParseError) << text;

    // The brackets balance, so the text is well formed and fails for its nesting depth alone. Such
    // a limit keeps deeply nested input from exhausting the stack of a recursive reader.
    std::string deep(600, '[');
    deep += std::string(600, ']');
    EXPECT_THROW(SaveJson::Parse(deep), SaveJson::ParseError);

    // Each of these is valid JSON, but ParseObject needs an object at the top level and refuses
    // even null.
    SaveMap out;
    for (const char* notObject : {"[]", "5", "\"text\"", "null"})
        EXPECT_THROW(SaveJson::ParseObject(notObject, out), SaveJson::ParseError) << notObject;
}
