/*
 * Checks the text that Engine::Format produces from numbers, strings and composite formats, and
 * the errors it raises for malformed ones. Both tests run tables whose rows hold a label, a call
 * wrapped in a function and the text to look for. The first demands the exact output, the second
 * only a telling part of the exception's message. Format::Number takes a value and a pattern,
 * while Format::String fills numbered items such as {0:N2} and may take a Culture first.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

namespace
{
struct Case
{
    const char* what;
    // Wrapped in a function so that the call runs in the loop, next to the label that identifies
    // it in a failure, and so that rows can mix argument types.
    std::function<std::string()> format;
    const char* expected;
};

using Engine::Format;
} // namespace

TEST(Format, WritesTheDisplayFormats)
{
    // The group separator comes first and the decimal separator second, so 1234567.891 with N2
    // reads 1.234.567,89.
    const Engine::Culture german{".", ","};
    // Some rows need a second look. A comma after the last digit place divides by 1000: 1234567
    // becomes 1234.567, then 1,235K. In "###-####" digits fill from the right, giving 555-1234. A
    // negative section replaces the minus sign, so -5 with "#;(#)" is (5), but -0.001 rounds to
    // zero and uses the first section. Alignment counts characters, not bytes: the two-byte letter
    // in a width of 3 gets two spaces. X shows a negative int32 as its 32 bits, hence eight Fs.
    const Case cases[] = {
        // the game's own formats
        {"grouped price", [] { return Format::Number(1234567, "#,##0"); }, "1,234,567"},
        {"grouped zero", [] { return Format::Number(0, "#,##0"); }, "0"},
        {"below a group", [] { return Format::Number(999, "#,##0"); }, "999"},
        {"negative grouped", [] { return Format::Number(-1234567, "#,##0"); }, "-1,234,567"},
        {"n0 composite", [] { return Format::String("{0:n0}", 1234567); }, "1,234,567"},
        {"n0 rounds a double", [] { return Format::String("{0:n0}", 1234.5); }, "1,235"},
        {"n0 negative", [] { return Format::String("{0:n0}", -1000); }, "-1,000"},
        {"dollar prefix", [] { return Format::String("${0}", Format::Number(12345, "#,##0")); }, "$12,345"},
        {"level", [] { return Format::String("Level {0}", 1); }, "Level 1"},
        {"points", [] { return Format::String("{0}pts", 120); }, "120pts"},
        {"frame time", [] { return Format::String("{0:0.0} ms ({1:0.} fps)", 16.66, 59.88); },
         "16.7 ms (60 fps)"},
        {"fps mean", [] { return Format::Number(59.871, "#.##"); }, "59.87"},
        {"fps mean, whole", [] { return Format::Number(60.0, "#.##"); }, "60"},
        {"two-digit clock",
         [] { return Format::String("[{0}:{1}]", Format::Number(5, "00"), Format::Number(7, "00")); },
         "[05:07]"},
        {"benefit float", [] { return Format::String("{0}s", 1.5f); }, "1.5s"},

        // 64-bit integers keep every digit
        {"int64 max n0", [] { return Format::String("{0:n0}", std::numeric_limits<int64_t>::max()); },
         "9,223,372,036,854,775,807"},
        {"int64 min custom", [] { return Format::Number(std::numeric_limits<int64_t>::min(), "#,##0"); },
         "-9,223,372,036,854,775,808"},
        {"int64 max plain", [] { return Format::String("{0}", std::numeric_limits<int64_t>::max()); },
         "9223372036854775807"},
        {"uint64 max", [] { return Format::Number(std::numeric_limits<uint64_t>::max(), "N0"); },
         "18,446,744,073,709,551,615"},
        {"int64 with decimals", [] { return Format::Number(int64_t(9007199254740993), "F1"); },
         "9007199254740993.0"},

        // halves away from zero, from the digits a reader sees
        {"F2 of 2.345", [] { return Format::String("{0:F2}", 2.345); }, "2.35"},
        {"F2 of 2.345f", [] { return Format::String("{0:F2}", 2.345f); }, "2.35"},
        {"F2 of 0.125", [] { return Format::Number(0.125, "F2"); }, "0.13"},
        {"F0 of 2.5", [] { return Format::Number(2.5, "F0"); }, "3"},
        {"F0 of -2.5", [] { return Format::Number(-2.5, "F0"); }, "-3"},
        {"F0 of 0.5", [] { return Format::Number(0.5, "F0"); }, "1"},
        {"custom 1.005", [] { return Format::Number(1.005, "0.00"); }, "1.01"},
        {"F1 carry", [] { return Format::Number(9.96, "F1"); }, "10.0"},
        {"rounds to zero without sign", [] { return Format::Number(-0.04, "F1"); }, "0.0"},
        {"custom rounds to zero without sign", [] { return Format::Number(-0.4, "#,##0"); }, "0"},

        // standard formats
        {"F1", [] { return Format::String("{0:F1}", 3); }, "3.0"},
        {"N2", [] { return Format::String("{0:N2}", 1234.5); }, "1,234.50"},
        {"N default", [] { return Format::Number(1234, "N"); }, "1,234.00"},
        {"D3", [] { return Format::String("{0:D3}", 5); }, "005"},
        {"D3 negative", [] { return Format::String("{0:D3}", -5); }, "-005"},
        {"P0", [] { return Format::String("{0:P0}", 0.5); }, "50 %"},
        {"P1", [] { return Format::Number(0.1234, "P1"); }, "12.3 %"},
        {"E2", [] { return Format::Number(12345.678, "E2"); }, "1.23E+004"},
        {"e default", [] { return Format::Number(-0.00012, "e"); }, "-1.200000e-004"},
        {"G3", [] { return Format::Number(12345, "G3"); }, "1.23E+04"},
        {"X", [] { return Format::Number(255, "X"); }, "FF"},
        {"x8", [] { return Format::Number(255, "x8"); }, "000000ff"},
        {"X of -1 int32", [] { return Format::Number(int32_t(-1), "X"); }, "FFFFFFFF"},

        // general (no format): shortest round trip
        {"float 0.1", [] { return Format::String("{0}", 0.1f); }, "0.1"},
        {"double noise", [] { return Format::String("{0}", 0.1 + 0.2); }, "0.30000000000000004"},
        {"1e15", [] { return Format::String("{0}", 1e15); }, "1E+15"},
        {"15 digits", [] { return Format::String("{0}", 123456789012345.0); }, "123456789012345"},
        {"small", [] { return Format::String("{0}", 0.0001); }, "0.0001"},
        {"smaller", [] { return Format::String("{0}", 0.00001); }, "1E-05"},
        {"float 1e7", [] { return Format::String("{0}", 1e7f); }, "1E+07"},
        {"float 2^24", [] { return Format::String("{0}", 16777216.0f); }, "16777216"},
        {"negative zero", [] { return Format::String("{0}", -0.0); }, "0"},
        {"NaN", [] { return Format::String("{0:F2}", std::numeric_limits<double>::quiet_NaN()); }, "NaN"},
        {"-inf", [] { return Format::Number(-std::numeric_limits<float>::infinity(), "#,##0"); },
         "-Infinity"},

        // custom patterns
        {"00", [] { return Format::String("{0:00}", 5); }, "05"},
        {"00 overflow", [] { return Format::String("{0:00}", 123); }, "123"},
        {"0.00 pads", [] { return Format::String("{0:0.00}", 3); }, "3.00"},
        {"00.00", [] { return Format::Number(3.14159, "00.00"); }, "03.14"},
        {"leading fraction", [] { return Format::Number(0.5, "#.##"); }, ".5"},
        {"sections", [] { return Format::Number(5, "+#;-#;zero"); }, "+5"},
        {"negative section", [] { return Format::Number(-5, "#;(#)"); }, "(5)"},
        {"zero section", [] { return Format::Number(0, "+#;-#;zero"); }, "zero"},
        {"rounded to zero uses first", [] { return Format::Number(-0.001, "0.00;(0.00)"); }, "0.00"},
        {"thousands scaling", [] { return Format::Number(1234567, "#,##0,K"); }, "1,235K"},
        {"percent", [] { return Format::Number(0.256, "0.0%"); }, "25.6%"},
        {"quoted", [] { return Format::Number(5, "'#'0\" pts\""); }, "#5 pts"},
        {"escaped", [] { return Format::Number(5, "\\#0"); }, "#5"},
        {"literals between", [] { return Format::Number(5551234, "###-####"); }, "555-1234"},
        {"scientific", [] { return Format::Number(12345, "0.00E+00"); }, "1.23E+04"},
        {"scientific small", [] { return Format::Number(0.00123, "0.0e0"); }, "1.2e-3"},
        {"format ignored for text", [] { return Format::String("{0:N2}", "abc"); }, "abc"},

        // composite items
        {"right aligned", [] { return Format::String("{0,5}", 42); }, "   42"},
        {"left aligned", [] { return Format::String("{0,-5}|", 42); }, "42   |"},
        {"aligned with format", [] { return Format::String("{0,8:N1}", 1234.56); }, " 1,234.6"},
        {"aligned UTF-8", [] { return Format::String("{0,3}", "\xC3\xA9"); }, "  \xC3\xA9"},
        {"escaped braces", [] { return Format::String("{{{0}}}", 7); }, "{7}"},
        {"repeated index", [] { return Format::String("{0} {1} {0}", "a", true); }, "a True a"},
        {"no items", [] { return Format::String("plain"); }, "plain"},
        {"std::string", [] { return Format::String("{0}!", std::string("hi")); }, "hi!"},

        // a culture
        {"culture N2", [&] { return Format::String(german, "{0:N2}", 1234567.891); }, "1.234.567,89"},
        {"culture custom", [&] { return Format::Number(1234.5, "#,##0.00", german); }, "1.234,50"},
    };
    for (const Case& c : cases)
    {
        // The left side is a std::string, so this compares the characters and not the pointers.
        EXPECT_EQ(c.format(), c.expected) << c.what;
    }
}

// Every malformed format must throw std::invalid_argument. Another exception type is not caught
// here and fails the test by itself.
TEST(Format, MalformedFormatsThrowNamingTheProblem)
{
    struct ErrorCase
    {
        const char* what;
        std::function<void()> format;
        // A fragment of the message and not the whole, so the wording around it may change without
        // breaking the row.
        const char* mentions;
    };
    // The rows cover braces, the argument index, the alignment, and the format after the colon.
    // "{1}" with one argument fails because indexes start at 0, and the message states both the
    // index and the number of arguments. "{0:N2" reports the unmatched brace although its format
    // part is valid.
    const ErrorCase cases[] = {
        {"unclosed item", [] { Format::String("Level {0", 1); }, "unmatched '{'"},
        {"lone closing brace", [] { Format::String("a } b"); }, "unmatched '}'"},
        {"index past the arguments", [] { Format::String("{1}", 1); },
         "index 1 is out of range (1 argument)"},
        {"no arguments", [] { Format::String("{0}"); }, "out of range"},
        {"empty item", [] { Format::String("{}", 1); }, "without an argument index"},
        {"letter index", [] { Format::String("{a}", 1); }, "without an argument index"},
        {"empty alignment", [] { Format::String("{0,}", 1); }, "alignment"},
        {"unclosed format", [] { Format::String("{0:N2", 1); }, "unmatched '{'"},
        {"brace in format", [] { Format::String("{0:N{2}", 1); }, "'{' inside"},
        {"D of a double", [] { Format::String("{0:D2}", 1.5); }, "integers only"},
        {"unknown specifier", [] { Format::Number(5, "Z"); }, "unknown format specifier \"Z\""},
        {"precision too large", [] { Format::Number(5, "F1000"); }, "precision"},
    };
    for (const ErrorCase& c : cases)
    {
        try
        {
            c.format();
            // Reached only when the call returned normally; the remaining rows still run.
            ADD_FAILURE() << c.what << ": no exception";
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    // The message quotes the whole format so the broken text can be found.
    try
    {
        // The first row of the table already fails if this same call does not throw, so only the
        // message is examined here.
        Format::String("Level {0", 1);
    }
    catch (const std::invalid_argument& e)
    {
        // The quotation marks are part of the text searched for, so the format must appear
        // complete and quoted.
        EXPECT_NE(std::string(e.what()).find("\"Level {0\""), std::string::npos) << e.what();
    }
}
