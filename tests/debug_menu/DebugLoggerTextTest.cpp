/*
 * Checks the debug logger's text model: how it colours lines, strips tags, wraps, measures,
 * scrolls, trims and filters. The styling and wrapping tests compute the expected answer a slower,
 * plainer way, with std::regex or the text generator, and compare the two. The scrolling tests
 * size a display to an exact number of rows, add lines, fetch a window with FetchFirstLogs,
 * FetchLastLogs or FetchShiftedLogs, then read DisplayedLines. Shifts are relative to the window
 * left by the previous fetch, so the order of fetches matters.
 */
#include "DebugMenuKit.h"

#include "debug_menu/DebugLoggerText.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace
{
using PXDebug::DebugLoggerText;
using PXDebug::LoggerSeverityFilter;

// A display 600 units wide and just tall enough for `rows` lines of the logger's text.
DebugLoggerText Display(int32_t rows = 10, float width = 600.0f)
{
    // The probe is given a huge height and serves only to ask how tall the rows are. The real
    // display then gets exactly that height, so the window sizes expected below follow from `rows`
    // and not from font metrics.
    DebugLoggerText probe({width, 1.0e6f}, DebugMenuKit::LoggerSettings());
    return DebugLoggerText({width, probe.HeightOfLines(rows)}, DebugMenuKit::LoggerSettings());
}

DebugLoggerText WithLines(int32_t count, int32_t rows = 10)
{
    DebugLoggerText text = Display(rows);
    for (int32_t i = 0; i < count; ++i)
        text.AddString("line " + std::to_string(i));
    return text;
}
} // namespace

TEST(DebugLoggerText, StylingMatchesTheLoggersPatterns)
{
    // Two colons, an optional space, then a name and one pair of brackets holding only letters and
    // digits. In ":::Run()" the match starts at the second colon, so the first stays outside;
    // "x::Call(a b)" has a space in the brackets and is left alone.
    const std::regex method(":{2}(( )?[a-zA-Z0-9]*\\([a-zA-Z0-9]*\\))");
    // Inside square brackets the bar is an ordinary character, so "|rue" and "|alse" match as
    // well. There are no word boundaries either: "Trueish" has its first four letters coloured,
    // while "tRue" has none.
    const std::regex booleans("([T|t]rue|[F|f]alse)");
    const char* lines[] = {
        "Chainsaw:: Cut() done",
        "a::b(c)::d(e)",
        ":::Run()",
        ":: ()",
        "x::Call(a b)",
        "no colons (here)",
        "it is True",
        "false|rue and |alse",
        "Trueish tRue",
        "",
        "::",
        "::Fn(",
        "::Fn(1)2)",
    };
    for (const char* line : lines)
    {
        // regex_replace rewrites every match, so both calls in "a::b(c)::d(e)" must come out
        // coloured.
        EXPECT_EQ(DebugLoggerText::GetStylizedMethod(line),
                  std::regex_replace(line, method, "::<color=#a3d6ff>$1</color>"))
            << line;
        EXPECT_EQ(DebugLoggerText::GetStylizedBooleans(line),
                  std::regex_replace(line, booleans, "<color=#90f5f3>$1</color>"))
            << line;
    }
}

TEST(DebugLoggerText, ChannelNamesAreColouredFirstMatchOnly)
{
    struct Case
    {
        const char* line;
        const char* expected;
    };
    // First match refers to the channel, not to its place in the line: once AUDIO is chosen, both
    // of its occurrences are coloured. A name needs the space before its colons, which is why
    // "AUDIO::tight" is unchanged.
    const Case cases[] = {
        {"SAVE_DATA :: loaded True",
         "<color=#61ff8c>SAVE_DATA</color> :: loaded <color=#90f5f3>True</color>"},
        // SERVER comes first in the channel list, so only that part of the name is coloured.
        {"UPGRADES_SERVER :: x", "UPGRADES_<color=#61ff8c>SERVER</color> :: x"},
        {"AUDIO :: a AUDIO :: b", "<color=#61ff8c>AUDIO</color> :: a <color=#61ff8c>AUDIO</color> :: b"},
        {"AUDIO::tight", "AUDIO::tight"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DebugLoggerText::GetStylizedString(c.line), c.expected) << c.line;
}

TEST(DebugLoggerText, TagRemovalMatchesThePatternAcrossLines)
{
    // The lazy repeat ends a tag at the nearest '>', and the explicit newline lets a tag span
    // lines. "<<>>" therefore loses "<<>" and keeps the last '>', and "1 < 2 > 0 <" loses "< 2 >"
    // but keeps the unclosed '<'.
    const std::regex tags("<(.|\n)*?>");
    const char* texts[] = {"<b>bold</b> text", "a < b",        "x <open\nclose> y", "<<>>",
                           "no tags",          "<color=#fff>", "1 < 2 > 0 <",       ""};
    for (const char* text : texts)
        EXPECT_EQ(PXDebug::StripLoggerTags(text), std::regex_replace(text, tags, "")) << text;
}

TEST(DebugLoggerText, WrapsWhereMeasuringCharacterByCharacterWould)
{
    DebugLoggerText text = Display(10, 300.0f);
    Engine::TextGenerator measure;
    const std::string inputs[] = {
        "short",
        "[00:01] a message long enough to need two or three lines in a display this narrow",
        std::string(200, 'W'),
        "x",
    };
    for (const std::string& input : inputs)
    {
        // The character-by-character rule: append while the display is at least as wide as the line.
        std::vector<std::string> expected;
        std::string current(1, input[0]);
        for (size_t i = 1; i < input.size(); ++i)
        {
            // Equality still fits: a line exactly as wide as the display is not broken. The whole
            // candidate line is measured again for each character, which is slow but leaves no
            // running total to drift.
            if (text.WorldSize.x >= measure.GetPreferredWidth(current + input[i], text.Settings))
                current += input[i];
            else
                expected.push_back(current), current = std::string(1, input[i]);
        }
        expected.push_back(current);
        EXPECT_EQ(text.StringToTextLines(input), expected) << input;
    }
    EXPECT_TRUE(text.StringToTextLines("").empty());
}

TEST(DebugLoggerText, WrapsRichTextByTheWidthsTheGeneratorGivesEachCharacter)
{
    // The wrapper measures from a table; the generator's own characters (tags taking no width, bold
    // being wider, characters past Latin-1, tabs as spaces) are the reference it must agree with.
    DebugLoggerText text = Display(10, 260.0f);
    const float size = static_cast<float>(text.Settings.fontSize);
    const std::string inputs[] = {
        "[00:01] <b><color=#fafafa>Log</color></b> SAVE_DATA :: bucket written, compressed True",
        "<b>a bold stretch long enough to wrap</b> then plain words long enough to wrap again",
        "<color=#ff000>not a colour</color> <unknown>tags stay text</unknown> and wrap like it",
        "naïve café déjà vu — ŁÓDŹ ΑΒΓΔ ЖЗИЙ 漢字かな and more words to make it wrap twice",
        "tabs\tbetween\twords\tread\tas\tspaces\tand\twrap\tlike\tthem\ttoo\tyes",
        "<i>italic</i><b><i>both</i></b> " + std::string(60, 'm'),
    };
    std::vector<Engine::TextGenerator::Character> chars;
    for (const std::string& input : inputs)
    {
        // Parsing with rich text on yields the visible characters, each with its advance and its
        // position in the source string. Tags are still in the input, so the expected lines are
        // cut by source position and keep them.
        Engine::TextGenerator::Parse(input, true, text.Settings.fontStyle, *text.Settings.font, chars);
        std::vector<std::string> expected;
        size_t lineStart = 0;
        float width = 0.0f;
        for (size_t i = 0; i < chars.size(); ++i)
        {
            // Advances are scaled by the font size to get the units WorldSize uses.
            const float advance = chars[i].advance * size;
            // The first character never causes a break, however narrow the display, which also
            // keeps chars[i - 1] valid below.
            if (i > 0 && text.WorldSize.x < width + advance)
            {
                // A line ends after the previous character's bytes, where this one (or its tags) starts.
                size_t stop = static_cast<size_t>(chars[i - 1].sourceIndex) + 1;
                // Steps over UTF-8 continuation bytes, those of the form 10xxxxxx, so that a
                // character is never split. For the two bytes of "é", stop begins on the second
                // and moves one further.
                while (stop < input.size() && (static_cast<unsigned char>(input[stop]) & 0xC0) == 0x80)
                    ++stop;
                expected.push_back(input.substr(lineStart, stop - lineStart));
                lineStart = stop;
                // The character that did not fit opens the new line, so its advance is added just
                // after this reset.
                width = 0.0f;
            }
            width += advance;
        }
        expected.push_back(input.substr(lineStart));
        // Guards the test itself: an input that fitted on one line would compare equal without
        // exercising a break.
        EXPECT_GT(expected.size(), 1u) << input;
        EXPECT_EQ(text.StringToTextLines(input), expected) << input;
    }
}

TEST(DebugLoggerText, LineHeightsAreTheGeneratorsForTheJoinedLines)
{
    DebugLoggerText text = Display();
    Engine::TextGenerator measure;
    std::string joined;
    // Tries 1, 14, 27 and 40 lines, so both a single line and the spacing between many are
    // compared.
    for (int32_t count = 1; count <= 40; count += 13)
    {
        joined.clear();
        for (int32_t i = 0; i < count; ++i)
            joined += (i ? "\n" : "") + std::string("line ") + std::to_string(i);
        EXPECT_FLOAT_EQ(text.HeightOfLines(count), measure.GetPreferredHeight(joined, text.Settings))
            << count;
    }
    EXPECT_EQ(text.HeightOfLines(0), 0.0f);
}

TEST(DebugLoggerText, WindowFitsTheDisplayAtTopBottomAndWhenShifted)
{
    struct Case
    {
        const char* name;
        int32_t lines;
        // 0 and 1000 are markers handled in the loop, so neither can be used as a real shift.
        int32_t steps; // 0: first logs; 1000: last logs; else a shift after the last logs
        int32_t first, last;
        bool bottom;
    };
    // With 100 lines and 10 rows the last window is 90 to 99. A shift of -5 gives 85 to 94; +7 and
    // -500 are clamped to the ends and still show a full window.
    const Case cases[] = {
        {"fewer lines than fit: all, at the bottom", 4, 0, 0, 3, true},
        {"top of many", 100, 0, 0, 9, false},
        {"bottom of many", 100, 1000, 90, 99, true},
        {"up five from the bottom", 100, -5, 85, 94, false},
        {"down past the end stops at the last line", 100, 7, 90, 99, true},
        {"up past the top stops at the first line", 100, -500, 0, 9, false},
    };
    for (const Case& c : cases)
    {
        DebugLoggerText text = WithLines(c.lines);
        if (c.steps == 0)
            text.FetchFirstLogs();
        else
        {
            text.FetchLastLogs();
            if (c.steps != 1000)
                text.FetchShiftedLogs(c.steps);
        }
        EXPECT_EQ(text.DisplayedLines.FirstLineId, c.first) << c.name;
        EXPECT_EQ(text.DisplayedLines.LastLineId, c.last) << c.name;
        EXPECT_EQ(text.IsDisplayingBottomLogs(), c.bottom) << c.name;
        EXPECT_EQ(text.DisplayedLines.LinesCount(), c.last - c.first + 1) << c.name;
        EXPECT_EQ(text.DisplayedLines.Lines.front(), "line " + std::to_string(c.first)) << c.name;
    }

    // Scrolling up from the top moves nothing.
    DebugLoggerText text = WithLines(100);
    text.FetchFirstLogs();
    text.FetchShiftedLogs(-5);
    EXPECT_EQ(text.DisplayedLines.FirstLineId, 0);
    EXPECT_FLOAT_EQ(text.GetScrollValue(), 0.0f);
    // The size is the visible share of the lines: 10 of 100.
    EXPECT_FLOAT_EQ(text.GetScrollSize(), 0.1f);
    text.FetchLastLogs();
    EXPECT_FLOAT_EQ(text.GetScrollValue(), 1.0f);
}

TEST(DebugLoggerText, AWindowThatMovesHoldsExactlyTheLinesOfItsRange)
{
    // A fetch keeps the lines the window already holds; after every kind of move, and after the
    // lines moved under it (trimmed, a notice rewritten, filtered), it must hold its range's lines.
    DebugLoggerText text = WithLines(30);
    auto add = [&](int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            text.AddString("more " + std::to_string(text.LoggerLines().size()));
    };
    struct Step
    {
        const char* name;
        std::function<void()> act;
        const char* firstLineHas = ""; // what the window's first line shows
    };
    // The steps share one logger and run in order. The early windows are 20-29, 23-32, 19-28,
    // 21-30, 0-9 and 15-24, so some moves overlap the previous window and the jump from 0-9 to
    // 15-24 shares nothing with it.
    const Step steps[] = {
        {"bottom", [&] { text.FetchLastLogs(); }},
        {"bottom after new lines", [&] { add(3), text.FetchLastLogs(); }},
        {"up four", [&] { text.FetchShiftedLogs(-4); }},
        {"down two", [&] { text.FetchShiftedLogs(2); }},
        {"top", [&] { text.FetchFirstLogs(); }},
        {"down a window and a half", [&] { text.FetchShiftedLogs(15); }},
        {"up past the top", [&] { text.FetchShiftedLogs(-100); }},
        {"bottom after a trim",
         [&] { add(static_cast<int32_t>(DebugLoggerText::MAX_LOGGER_LINES)), text.FetchLastLogs(); }},
        {"top, the notice first", [&] { text.FetchFirstLogs(); }, "earlier lines were dropped"},
        {"top after dropped messages", [&] { text.NoteDroppedMessages(7), text.FetchFirstLogs(); },
         "and 7 earlier messages"},
        {"filtered bottom",
         [&] { text.SetFilter("more 4", LoggerSeverityFilter::All), text.FetchLastLogs(); }, "more 4"},
        {"filtered up", [&] { text.FetchShiftedLogs(-3); }},
    };
    for (const Step& step : steps)
    {
        step.act();
        const PXDebug::DisplayedLoggerLines& window = text.DisplayedLines;
        ASSERT_EQ(window.LinesCount(), window.LastLineId - window.FirstLineId + 1) << step.name;
        // LineAt reads the logger's current lines, so a line kept in the window from before a trim
        // or filter change would differ here.
        for (int32_t k = 0; k < window.LinesCount(); ++k)
            ASSERT_EQ(window.Lines[static_cast<size_t>(k)], text.LineAt(window.FirstLineId + k))
                << step.name << ", line " << k;
        EXPECT_NE(window.Lines.front().find(step.firstLineHas), std::string::npos) << step.name;
    }
}

TEST(DebugLoggerText, KeepsTheNewestLinesAndSaysHowManyWent)
{
    DebugLoggerText text = Display();
    // Goes past the limit by two whole blocks and a bit, so that trimming must happen more than
    // once and the count in the notice has to accumulate.
    const size_t logged = DebugLoggerText::MAX_LOGGER_LINES + 2 * DebugLoggerText::DROP_BLOCK + 17;
    for (size_t i = 0; i < logged; ++i)
        text.AddString("n" + std::to_string(i));

    const auto& lines = text.LoggerLines();
    EXPECT_LE(lines.size(), DebugLoggerText::MAX_LOGGER_LINES);
    const int64_t dropped = text.DroppedLines();
    // Lines are dropped in whole blocks, not one at a time.
    EXPECT_EQ(dropped % static_cast<int64_t>(DebugLoggerText::DROP_BLOCK), 0);
    EXPECT_EQ(lines.front().text,
              "[" + std::to_string(dropped) + " earlier lines were dropped to keep the log bounded]");
    // Messages are numbered from 0, so the first one kept has the dropped count as its number. The
    // notice occupies index 0.
    EXPECT_EQ(lines[1].text, "n" + std::to_string(dropped));
    EXPECT_EQ(lines.back().text, "n" + std::to_string(logged - 1));
    // The notice is not a logged message, hence the minus one: kept plus dropped must account for
    // every message.
    EXPECT_EQ(static_cast<int64_t>(lines.size()) - 1 + dropped, static_cast<int64_t>(logged));
    // What is saved is what is kept, notice first.
    const std::string all = text.GetAllLogs();
    EXPECT_EQ(all.substr(0, all.find('\n')), lines.front().text);
}

TEST(DebugLoggerText, SearchShowsOnlyMatchingLinesInOrderAndScrollsOverThem)
{
    DebugLoggerText text = Display();
    for (int32_t i = 0; i < 10000; ++i)
        text.AddString(i % 7 == 0 ? "<b>Saw</b> cut ring " + std::to_string(i) : "idle " + std::to_string(i),
                       i % 700 == 0 ? Engine::LogType::Error : Engine::LogType::Log);

    text.SetFilter("sAW CUT", LoggerSeverityFilter::All); // case-insensitive, tags not searched
    // Multiples of 7 from 0 to 9996: 9996 / 7 + 1 = 1429.
    ASSERT_EQ(text.LineCount(), 1429);
    for (int32_t i = 0; i < text.LineCount(); ++i)
        ASSERT_EQ(text.LineAt(i), "<b>Saw</b> cut ring " + std::to_string(i * 7));
    text.FetchLastLogs();
    EXPECT_TRUE(text.IsDisplayingBottomLogs());
    EXPECT_EQ(text.DisplayedLines.Lines.back(), "<b>Saw</b> cut ring 9996");
    text.FetchShiftedLogs(-100);
    // The last window starts at filtered index 1429 - 10 = 1419. Shifting up 100 gives 1319, which
    // is message 9233, so shifts count matching lines and not logged ones.
    EXPECT_EQ(text.DisplayedLines.Lines.front(), "<b>Saw</b> cut ring " + std::to_string((1419 - 100) * 7));
    EXPECT_FALSE(text.IsDisplayingBottomLogs());

    // New lines join the filtered view as they come.
    text.AddString("saw cut ring new");
    EXPECT_EQ(text.LineAt(text.LineCount() - 1), "saw cut ring new");

    text.SetFilter("ring", LoggerSeverityFilter::Errors);
    // Text and severity must both match. The errors are 0, 700, up to 9800, and the line added
    // above is not one of them.
    EXPECT_EQ(text.LineCount(), 15); // every 700th line is an error and a multiple of 7
    // Shown logs come out without tags: the stored line has "<b>Saw</b>". The 15 characters are
    // the 14 of the text and its newline.
    EXPECT_EQ(text.GetShownLogs().substr(0, 15), "Saw cut ring 0\n");

    text.SetFilter("", LoggerSeverityFilter::All);
    // Filtering hides lines without discarding them: the 10000 from the loop and the one added
    // later are all back.
    EXPECT_EQ(text.LineCount(), 10001);
}
