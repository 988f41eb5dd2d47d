/*
 * Feeds messages through Engine::Log into a running menu and checks what the logger page keeps,
 * shows, copies and saves. The fixture starts collecting before the menu exists, opens the page,
 * and leaves pointers to the page and its logger for the tests. Stored lines can be read as soon
 * as a message is logged, while text that follows new messages is read after stepping the world.
 * The last tests cover the scroll zone, first its speed curve alone and then the distance it
 * scrolls over two held seconds.
 */
#include "DebugMenuKit.h"

#include "debug_menu/DebugLogger.h"
#include "debug_menu/DebugLoggerDebugPage.h"
#include "debug_menu/DebugLoggerScrollButton.h"
#include "debug_menu/LogsCollector.h"
#include "debug_menu/OnScreenDebugConsole.h"
#include "engine/core/Application.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
using DebugMenuKit::DebugMenuWorld;
using PXDebug::DebugLogger;
using PXDebug::DebugLoggerDebugPage;

// The settled menu, open on its "Logger" page.
class LoggerPage : public DebugMenuWorld
{
protected:
    void SetUp() override
    {
        DebugMenuWorld::SetUp();
        // Collecting has to start before the first message, since no menu exists yet to receive
        // it; the first test expects this message as the page's oldest line.
        PXDebug::LogsCollector::StartCollecting();
        Engine::Log::Info("before the menu");
        PXDebug::PellixDebugMenu& menu = SettledMenu();
        ASSERT_TRUE(menu.OpenPage("Logger"));
        // The index is the place of "Logger" in the menu's page order, so a page added ahead of it
        // shifts it. The cast then gives null and the assertion ends the set-up, which also skips
        // the test body.
        page = dynamic_cast<DebugLoggerDebugPage*>(menu.Pages()[3].Get());
        ASSERT_TRUE(page && page->IsSetUp());
        logger = page->Logger();
    }

    // Every line run together, so a wrapped message reads whole.
    std::string Joined()
    {
        std::string joined;
        for (const std::string& line : Lines())
            joined += line;
        return joined;
    }

    std::vector<std::string> Lines()
    {
        // Reads the stored lines, not the drawn string, so no frame has to pass after logging.
        // Tags are stripped here, which lets the tests compare plain text.
        std::vector<std::string> lines;
        const PXDebug::DebugLoggerText* text = logger->GetLoggerText(*page->LoggerText());
        for (const auto& line : text->LoggerLines())
            lines.push_back(PXDebug::StripLoggerTags(line.text));
        return lines;
    }

    DebugLoggerDebugPage* page = nullptr;
    DebugLogger* logger = nullptr;
};

std::string Tail(const std::string& line)
{
    // "[00:01] Log x" gives " Log x", with its leading blank. A line without a bracket comes back
    // whole, because npos + 1 wraps round to 0.
    return line.substr(line.find(']') + 1); // without the time tag
}
} // namespace

TEST_F(LoggerPage, ShowsEarlyLinesThenNewOnesWithSeparatorsByTheSecond)
{
    std::vector<std::string> lines = Lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(Tail(lines.front()), " Log before the menu");
    // The collector is gone once the page has taken over its early lines.
    EXPECT_EQ(Engine::Object::FindObjectOfType<PXDebug::LogsCollector>(), nullptr);

    // Counting first keeps the checks apart from whatever the menu itself logged while starting.
    const size_t before = lines.size();
    Engine::Log::Warning("first");
    Engine::Log::Error("second, same second");
    // Moves the clock into another second, so the next message is preceded by a separator line,
    // the single blank at added[2].
    world.StepSeconds(1.0);
    Engine::Log::Write(Engine::LogType::Exception, "boom\n\nline two", "at A()\nat B()");
    Engine::Log::Error("\n<i></i>\n"); // only line separators once the tags are gone
    Engine::Log::Error("<b></b>");     // nothing left at all: the time tag and type only
    lines = Lines();
    const std::vector<std::string> added(lines.begin() + static_cast<std::ptrdiff_t>(before), lines.end());
    // Nine lines: the warning, the error, one separator, two lines of the exception's message, two
    // of its stack trace, and one for each of the two errors without text. The empty line inside
    // the message adds none.
    ASSERT_EQ(added.size(), 9u) << ::testing::PrintToString(added);
    EXPECT_EQ(Tail(added[0]), " Warning first");
    EXPECT_EQ(Tail(added[1]), " Error second, same second");
    EXPECT_EQ(added[2], " ");
    EXPECT_EQ(Tail(added[3]), " Exception boom");
    EXPECT_EQ(added[4], "line two");
    EXPECT_EQ(added[5], "at A()");
    EXPECT_EQ(added[6], "at B()");
    EXPECT_EQ(Tail(added[7]), " Error");
    EXPECT_EQ(Tail(added[8]), " Error");
    EXPECT_EQ(added[3].substr(0, 7), added[7].substr(0, 7)) << "a time tag like [00:01]";

    // The page follows the newest line while at the bottom, from the next frame drawn.
    world.Step(1);
    // The drawn string keeps its colour tags, so the search includes them; the closing tags
    // directly after the type belong to an error with no text.
    EXPECT_NE(page->LoggerText()->GetText().find("Error</color></b>"), std::string::npos);
}

TEST_F(LoggerPage, ColoursTypesByTheirTable)
{
    struct Case
    {
        Engine::LogType type;
        const char* shown;
    };
    // The last case casts 9, a value outside the named types: it is shown as its number, in the
    // same colour as Log.
    const Case cases[] = {{Engine::LogType::Error, "<b><color=#ff3f14>Error</color></b>"},
                          {Engine::LogType::Assert, "<b><color=#fafafa>Assert</color></b>"},
                          {Engine::LogType::Warning, "<b><color=#ffc040>Warning</color></b>"},
                          {Engine::LogType::Log, "<b><color=#fafafa>Log</color></b>"},
                          {Engine::LogType::Exception, "<b><color=#ff3f14>Exception</color></b>"},
                          {static_cast<Engine::LogType>(9), "<b><color=#fafafa>9</color></b>"}};
    for (const Case& c : cases)
        EXPECT_EQ(DebugLogger::GetStylisedLogType(c.type), c.shown);
}

TEST_F(LoggerPage, AMessageLoggedWhileOneIsHandledNeitherRecursesNorIsLost)
{
    int calls = 0;
    // Logs from inside the update callback, which is the situation that could call itself without
    // end.
    const auto failing = [&]
    {
        ++calls;
        logger->ReportError("display failed");
    };
    logger->AddOnLoggerUpdated({this, 1, failing});
    Engine::Log::Info("outer");
    // Removed before the test body ends, because the callback refers to the local counter.
    logger->RemoveOnLoggerUpdated({this, 1, failing});
    // One call, for "outer" only: the message logged by the callback is stored without starting
    // another round of callbacks.
    EXPECT_EQ(calls, 1);
    const std::vector<std::string> lines = Lines();
    ASSERT_GE(lines.size(), 2u);
    // The inner message lands after the one being handled, so the order of logging is kept.
    EXPECT_EQ(Tail(lines[lines.size() - 2]), " Log outer");
    EXPECT_EQ(Tail(lines.back()), " Error display failed");
}

TEST_F(LoggerPage, ScrollingUpStopsFollowingAndTheBottomFollowsAgain)
{
    for (int i = 0; i < 200; ++i)
        Engine::Log::Info("line " + std::to_string(i));
    Engine::Text& text = *page->LoggerText();
    EXPECT_TRUE(logger->IsDisplayingBottomLogs(text));
    // A negative amount moves towards older lines and takes the view off the bottom.
    page->Scroll(-20);
    EXPECT_FALSE(logger->IsDisplayingBottomLogs(text));
    // Kept as a copy, so the comparison after the next message is with the text as it stood before
    // it.
    const std::string shown = text.GetText();
    Engine::Log::Info("new");
    world.Step(1);
    EXPECT_EQ(text.GetText(), shown);
    page->GoToTop();
    // The scrollbar runs from 0 at the oldest line to 1 at the newest.
    EXPECT_FLOAT_EQ(page->Scrollbar()->Value(), 0.0f);
    page->GoToBottom();
    EXPECT_TRUE(logger->IsDisplayingBottomLogs(text));
    EXPECT_NE(text.GetText().find("new"), std::string::npos);
    EXPECT_FLOAT_EQ(page->Scrollbar()->Value(), 1.0f);
    EXPECT_TRUE(page->Scrollbar()->GameObject().ActiveSelf());
}

TEST_F(LoggerPage, SearchAndFilterNarrowTheWindowAndCopyTakesWhatIsShown)
{
    // Every tenth message is a warning and every hundredth holds the search word, giving 1000
    // warnings and 100 matches. Each match is also a warning, as multiples of 100 are multiples of
    // 10.
    for (int i = 0; i < 10000; ++i)
        Engine::Log::Write(i % 10 == 0 ? Engine::LogType::Warning : Engine::LogType::Log,
                           (i % 100 == 0 ? "chainsaw at ring " : "idle ") + std::to_string(i));
    page->SearchField()->SetText("CHAINSAW");
    const PXDebug::DebugLoggerText& lines = *logger->GetLoggerText(*page->LoggerText());
    ASSERT_EQ(lines.LineCount(), 100);
    EXPECT_TRUE(lines.IsDisplayingBottomLogs());
    // 9900 is the last multiple of 100 below 10000, so it must be in view when the filtered list
    // stands at its bottom.
    EXPECT_NE(page->LoggerText()->GetText().find("chainsaw at ring 9900"), std::string::npos);
    EXPECT_EQ(page->LoggerText()->GetText().find("idle"), std::string::npos);
    page->GoToTop();
    EXPECT_NE(page->LoggerText()->GetText().find("chainsaw at ring 0\n"), std::string::npos);

    page->SearchField()->SetText("");
    page->CycleSeverityFilter();
    EXPECT_EQ(page->SeverityFilter(), PXDebug::LoggerSeverityFilter::WarningsAndErrors);
    EXPECT_EQ(lines.LineCount(), 1000); // one second: no separator lines
    page->CopyLogs();
    const std::string copied = Engine::Application::GetPlatform().Clipboard();
    // The line break matters: "idle 10" is a warning and rightly copied, and a search for "idle 1"
    // alone would find it.
    EXPECT_EQ(copied.find("idle 1\n"), std::string::npos);
    EXPECT_NE(copied.find("Warning idle 9990"), std::string::npos);
}

TEST_F(LoggerPage, SavesTheLogOrSaysWhyNot)
{
    Engine::Log::Info("worth keeping");
    ASSERT_TRUE(page->SaveLogs());
    const std::filesystem::path path = world.DataFolder() / "DebugLogs.txt";
    std::stringstream saved;
    saved << std::ifstream(path).rdbuf();
    EXPECT_NE(saved.str().find("Log worth keeping"), std::string::npos);
    // The file holds plain text, so no tag may be left in it.
    EXPECT_EQ(saved.str().find('<'), std::string::npos);
    // Searched in the joined lines because a long path can wrap over several of them.
    EXPECT_NE(Joined().find("Log The logs were saved to '" + path.string() + "'."), std::string::npos);

    // A folder where the file should be: the write fails, and the viewer says so.
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    EXPECT_FALSE(page->SaveLogs());
    EXPECT_NE(Joined().find("Error The logs could not be saved to '" + path.string() + "'"),
              std::string::npos);
}

TEST_F(LoggerPage, ConsoleFollowsNewLinesWhileEnabled)
{
    PXDebug::OnScreenDebugConsole& console = *page->Console();
    EXPECT_FALSE(console.IsEnabled());
    EXPECT_EQ(page->OnScreenToggleText()->GetText(), "Enable Console");
    page->ToggleOnScreenConsole();
    EXPECT_EQ(page->OnScreenToggleText()->GetText(), "Disable Console");
    EXPECT_TRUE(console.Console()->ActiveSelf());
    // A step after each message lets the console redraw, and a hundred messages check that it
    // keeps up as the log grows.
    for (int i = 0; i < 100; ++i)
    {
        Engine::Log::Info("console line " + std::to_string(i));
        world.Step(1);
        const std::string& shown = console.Text()->GetText();
        // Takes the text after the last line break, then cuts away everything before "console",
        // which drops the time tag and type. If the word is missing, substr throws and the test
        // fails there.
        ASSERT_EQ(
            shown.substr(shown.rfind('\n') + 1).substr(shown.substr(shown.rfind('\n') + 1).find("console")),
            "console line " + std::to_string(i));
    }
    page->ToggleOnScreenConsole();
    const std::string shown = console.Text()->GetText();
    Engine::Log::Info("not followed");
    world.Step(1);
    EXPECT_EQ(console.Text()->GetText(), shown);
}

TEST(DebugLoggerScrollButton, SpeedRampsFromTwentyToTwoHundredInThreeSeconds)
{
    struct Case
    {
        float held, speed;
    };
    // The speed grows by a constant factor, not a constant amount: halfway, at 1.5 seconds, it is
    // 20 * sqrt(10), about 63.245. After three seconds it stays at 200.
    const Case cases[] = {{0.0f, 20.0f}, {1.5f, 63.245f}, {3.0f, 200.0f}, {10.0f, 200.0f}};
    for (const Case& c : cases)
        EXPECT_NEAR(PXDebug::DebugLoggerScrollButton::Speed(c.held), c.speed, 0.01f) << c.held;
}

TEST_F(LoggerPage, HoldingAScrollZoneScrollsFasterTheLongerItIsHeld)
{
    for (int i = 0; i < 2000; ++i)
        Engine::Log::Info("line " + std::to_string(i));
    const PXDebug::DebugLoggerText& lines = *logger->GetLoggerText(*page->LoggerText());
    page->GoToBottom();
    auto* up = page->Panel()
                   ->Transform()
                   .Find("ScrollButtonUp")
                   ->GameObject()
                   .GetComponent<PXDebug::DebugLoggerScrollButton>();
    Engine::PointerEventData data;
    up->OnPointerDown(data);
    // Line numbers fall while scrolling up, so the distance is the start minus the present first
    // line.
    const int32_t start = lines.DisplayedLines.FirstLineId;
    world.StepSeconds(1.0);
    const int32_t firstSecond = start - lines.DisplayedLines.FirstLineId;
    world.StepSeconds(1.0);
    // Both seconds are measured from the same start, so the first second's distance is taken off
    // again.
    const int32_t secondSecond = start - lines.DisplayedLines.FirstLineId - firstSecond;
    up->OnPointerUp(data);
    const int32_t stopped = lines.DisplayedLines.FirstLineId;
    world.Step(10);
    // Ten more frames after the release must not move the view.
    EXPECT_EQ(lines.DisplayedLines.FirstLineId, stopped);
    // The integral of 20 * 10^(t/3): about 30 lines in the first second, 65 in the next.
    EXPECT_NEAR(firstSecond, 30, 2);
    EXPECT_NEAR(secondSecond, 65, 3);
}
