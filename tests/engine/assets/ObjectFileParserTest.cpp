/*
 * Checks the stepwise JSON parser against nlohmann::json, which serves as the reference for what
 * is accepted and what the document then holds. ParseInSteps calls Step with a fixed byte budget
 * until it reports completion and only then takes the document, which SameDocument compares with
 * the library's. The same text is parsed again under many budgets, so pauses fall inside strings,
 * numbers, escapes and comments, and neither the result nor the error message may depend on where
 * they fall. The remaining tests cover step size, the nesting limit and the rule that a document
 * is handed over only once complete.
 */
#include "engine/assets/AssetTestKit.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/ObjectFileParser.h"
#include "engine/core/Errors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>

namespace
{
using Engine::ObjectFileParser;
using nlohmann::json;

// Equal values of the same kinds all the way down: 5 unsigned is not 5 signed, -0.0 is not 0.0.
::testing::AssertionResult SameDocument(const json& a, const json& b, const std::string& at = "$")
{
    // The library's == converts between number kinds, so a signed 5 would equal an unsigned 5 or
    // 5.0. Comparing the types first catches that, and lets the branches below treat b as the same
    // kind as a.
    if (a.type() != b.type())
        return ::testing::AssertionFailure() << at << ": " << a.type_name() << " " << a.dump() << " against "
                                             << b.type_name() << " " << b.dump();
    if (a.is_object())
    {
        // Only a's keys are walked below, so a member found in b alone would go unnoticed without
        // this check.
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << at << ": " << a.size() << " members against " << b.size();
        for (auto it = a.begin(); it != a.end(); ++it)
        {
            const auto other = b.find(it.key());
            if (other == b.end())
                return ::testing::AssertionFailure() << at << ": no member \"" << it.key() << "\"";
            // The path grows with the depth, so a mismatch in the second element of {"a": [1, 2]}
            // is reported at $.a[1].
            if (auto same = SameDocument(*it, *other, at + "." + it.key()); !same)
                return same;
        }
        return ::testing::AssertionSuccess();
    }
    if (a.is_array())
    {
        // Equal sizes also keep b[i] in range; the const operator[] does not check its index.
        if (a.size() != b.size())
            return ::testing::AssertionFailure()
                   << at << ": " << a.size() << " elements against " << b.size();
        for (size_t i = 0; i < a.size(); ++i)
            if (auto same = SameDocument(a[i], b[i], at + "[" + std::to_string(i) + "]"); !same)
                return same;
        return ::testing::AssertionSuccess();
    }
    // -0.0 == 0.0 holds for doubles, so the comparison below cannot tell them apart; only the sign
    // bit can.
    if (a.is_number_float() && std::signbit(a.get<double>()) != std::signbit(b.get<double>()))
        return ::testing::AssertionFailure() << at << ": the signs of zero differ";
    if (a != b)
        return ::testing::AssertionFailure() << at << ": " << a.dump() << " against " << b.dump();
    return ::testing::AssertionSuccess();
}

// Parses in steps of `budget` bytes; the steps it took.
json ParseInSteps(const std::string& text, size_t budget, size_t* steps = nullptr)
{
    ObjectFileParser parser(text, "Test.json");
    // Starts at one because the Step that returns true ends the loop without entering its body:
    // false, false, true counts as 3.
    size_t taken = 1;
    size_t parsed = parser.BytesParsed();
    while (!parser.Step(budget))
    {
        // Every step moves on, and none goes far past its budget but to finish a token.
        EXPECT_GT(parser.BytesParsed(), parsed);
        parsed = parser.BytesParsed();
        ++taken;
    }
    // Completion means the whole text was consumed, including whitespace and comments after the
    // value.
    EXPECT_EQ(parser.BytesParsed(), text.size());
    if (steps)
        *steps = taken;
    return parser.TakeDocument();
}

// Arrays inside one another, the innermost empty: Nested(3) is "[[[]]]", two bytes per level.
std::string Nested(int levels)
{
    return std::string(static_cast<size_t>(levels), '[') + std::string(static_cast<size_t>(levels), ']');
}

TEST(ObjectFileParser, GivesTheLibrarysDocumentForEveryBudget)
{
    const std::string texts[] = {
        R"({"name": "Root", "active": true, "layer": 3, "tag": null, "children": [{"name": "A"}, {}]})",
        "[]",
        "{}",
        R"([[], {}, [[]], {"a": {}}, [{}, []]])",
        R"("\"\\\/\b\f\n\r\t\u0041\u00e9\u20AC\ud83d\ude00\u0000 end")",
        "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF\"", // raw UTF-8 up to U+10FFFF
        // Every kind of number: unsigned, signed, float; past 64 bits a float; an underflow kept as zero.
        R"([0, -0, -0.0, 0.0, 7, -7, 1.5e3, -2E-2, 1e+2, 0.1, 123456789.123456789e-5, 18446744073709551615,
            18446744073709551616, -9223372036854775808, -9223372036854775809, 9223372036854775808,
            1e-400, 4.9e-324, 1.7976931348623157e308])",
        "// a heading\n{ /* before */ \"a\" /* b */ : // c\n 1 /**/ , \"b\":2 /* * / */ } // tail",
        "/* only */ 5 //",
        "{\"a\": 1, \"a\": {\"x\": 2}, \"b\": [1], \"b\": 3}", // the last value of a repeated member stays
        "\xEF\xBB\xBF{\"bom\": 1}",
        " \t\r\n 42 \r\n",
        "true",
        "\"" + std::string(5000, 'x') + "\"",
        Nested(200),
    };
    for (const std::string& text : texts)
    {
        // The arguments after the text mean no callback, errors thrown as exceptions, and comments
        // skipped, as the parser under test does.
        const json expected = json::parse(text, nullptr, true, true);
        // Budget 1 pauses as often as possible, while size() + 1 asks for more than there is. The
        // long string takes 5002 bytes with its quotes, so it is parsed under 5003 budgets.
        for (size_t budget = 1; budget <= text.size() + 1; ++budget)
        {
            const json document = ParseInSteps(text, budget);
            ASSERT_TRUE(SameDocument(document, expected)) << text << "\nin steps of " << budget << " bytes";
        }
    }
}

TEST(ObjectFileParser, StepsTakeAboutTheirBudget)
{
    std::string text = "[";
    for (int i = 0; i < 1000; ++i)
        text += std::string(i ? "," : "") + R"({"name": "Object)" + std::to_string(i) + R"(", "layer": 1})";
    text += "]";
    size_t steps = 0;
    ParseInSteps(text, 1024, &steps);
    // A token is never cut, so a step may run a token past its budget, never a step more.
    EXPECT_GE(steps, text.size() / (1024 + 40));
    // The text is 33891 bytes long, so 31 to 34 steps pass. The lower bound grants each step 40
    // bytes beyond its budget, more than the longest token here, "Object999" with its quotes,
    // needs. The upper bound holds if each step but the last uses its full budget.
    EXPECT_LE(steps, text.size() / 1024 + 1);
}

TEST(ObjectFileParser, RefusesWhatTheLibraryRefusesWithTheSameMessageForEveryBudget)
{
    struct Case
    {
        std::string text;
        const char* line;
        const char* problem;
    };
    const Case cases[] = {
        {"{\"name\": \"Broken\",\n  \"children\": [\n", "line 3", "ends"},
        {"{\"a\": \"\\q\"}", "line 1", "escape"},
        {"[\"\\u12\"]", "line 1", "hex"},
        {"[\"\\ud83d\"]", "line 1", "surrogate"},
        {"[\"\\ud83d\\u0041\"]", "line 1", "surrogate"},
        {"[\"\\ude00\"]", "line 1", "surrogate"},
        {"[\"\xC0\xAF\"]", "line 1", "UTF-8"},         // an overlong form
        {"[\"\xED\xA0\x80\"]", "line 1", "UTF-8"},     // an encoded surrogate
        {"[\"\xF4\x90\x80\x80\"]", "line 1", "UTF-8"}, // past U+10FFFF
        {"[\"\xE2\x82\"]", "line 1", "UTF-8"},         // cut short
        {"[\"a\tb\"]", "line 1", "control"},
        {"[1, 2,]", "line 1", "value"},
        {"{\"a\": 1,\n}", "line 2", "name"},
        {"{\"a\" 1}", "line 1", "':'"},
        {"{\"a\": 1} x", "line 1", "follows"},
        {"[1]\n\n]", "line 3", "follows"},
        {"[01]", "line 1", "','"},
        {"[1.]", "line 1", "digit"},
        {"[-]", "line 1", "digit"},
        {"[1e]", "line 1", "digit"},
        {"[+1]", "line 1", "value"},
        {"[1e400]", "line 1", "range"},
        {"[tru]", "line 1", "value"},
        {"[nul", "line 1", "value"},
        {"\"open", "line 1", "closed"},
        {"/* open", "line 1", "comment"},
        {"/ 1", "line 1", "'/'"},
        {"", "line 1", "ends"},
        {"  // just a comment\n", "line 2", "ends"},
        {"{1: 2}", "line 1", "name"},
    };
    for (const Case& bad : cases)
    {
        // Guards the table itself: a text the library accepts, comments allowed, does not belong
        // here.
        EXPECT_FALSE(json::accept(bad.text, true)) << bad.text;
        std::string whole;
        try
        {
            ObjectFileParser parser(bad.text, "Levels/Bad.json");
            // A single step with the whole text as its budget gives the reference message. For the
            // empty text that is Step(0), which must still throw.
            parser.Step(bad.text.size());
            ADD_FAILURE() << bad.text << " parsed";
            // Without a message in whole there is nothing to compare the smaller steps with.
            continue;
        }
        catch (const Engine::AssetError& e)
        {
            whole = e.what();
        }
        EXPECT_TRUE(
            AssetTestKit::ContainsAll(whole, {"Levels/Bad.json does not parse", bad.line, bad.problem}))
            << bad.text;
        for (size_t budget = 1; budget <= bad.text.size(); ++budget)
        {
            ObjectFileParser parser(bad.text, "Levels/Bad.json");
            try
            {
                // The error has to come out of Step itself, since TakeDocument is not called here.
                while (!parser.Step(budget))
                {
                }
                ADD_FAILURE() << bad.text << " parsed in steps of " << budget;
            }
            catch (const Engine::AssetError& e)
            {
                // The message carries the line, so an error in a token split over several steps
                // must still be reported at the same place.
                EXPECT_EQ(e.what(), whole) << "in steps of " << budget;
            }
        }
    }
}

TEST(ObjectFileParser, RefusesNestingPastItsDepthAsItIsMet)
{
    const size_t depth = ObjectFileParser::MaxJsonDepth();
    // The limit is inclusive: exactly MaxJsonDepth() levels still parse, and one more is refused.
    EXPECT_TRUE(SameDocument(ParseInSteps(Nested(static_cast<int>(depth)), 64),
                             json::parse(Nested(static_cast<int>(depth)))));
    // Far too deep and never closed: refused on the way down, not at the end.
    const std::string tooDeep = std::string(depth * 4, '[');
    for (size_t budget : {size_t{1}, size_t{100}, tooDeep.size()})
    {
        // Declared outside the try block so that the handler can still ask how far the parser got.
        ObjectFileParser parser(tooDeep, "Scenes/Deep.scene.json");
        try
        {
            while (!parser.Step(budget))
            {
            }
            ADD_FAILURE() << "a too deep text parsed";
        }
        catch (const Engine::AssetError& e)
        {
            EXPECT_TRUE(AssetTestKit::ContainsAll(
                e.what(),
                {"Scenes/Deep.scene.json", "values are nested deeper than " + std::to_string(depth)}));
            // Each bracket is one byte, so the first one too deep is byte depth + 1. Even a budget
            // covering the whole text must not carry the parser beyond it.
            EXPECT_LE(parser.BytesParsed(), depth + 1);
        }
    }
}

TEST(ObjectFileParser, HandsTheDocumentOverOnlyOnceComplete)
{
    ObjectFileParser parser(R"({"a": [1, 2, 3]})", "Test.json");
    EXPECT_FALSE(parser.Step(3));
    // The refused call must leave the parser usable, as the next Step carries on and finishes the
    // 16-byte text.
    EXPECT_THROW(parser.TakeDocument(), Engine::InvalidOperationError);
    EXPECT_TRUE(parser.Step(100));
    EXPECT_TRUE(parser.Step(100)) << "done stays done";
    EXPECT_EQ(parser.TakeDocument(), json::parse(R"({"a": [1, 2, 3]})"));
}
} // namespace
