#pragma once
#include "engine/core/Log.h"
#include "engine/math/Types.h"
#include "engine/ui/TextGenerator.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
class Text;
}

namespace PXDebug
{
// The window of display lines a text shows: a copy of a range of the lines, with the range's first
// and last (inclusive) index, and whether it follows the newest line.
class DisplayedLoggerLines
{
public:
    static constexpr int32_t DEFAULT_LINES_COUNT = 30;

    std::deque<std::string> Lines;
    int32_t FirstLineId = 0;
    int32_t LastLineId = 0;
    bool IsBottom = true;

    int32_t LinesCount() const { return static_cast<int32_t>(Lines.size()); }
    void AddFirstLine(std::string line);
    void AddLastLine(std::string line);
    // Only while the window holds more than one line.
    bool RemoveFirstLine();
    bool RemoveLastLine();
    int32_t GetPreferredCount() const;
    std::string LinesToString() const;
};

// Which messages a display shows, by type.
enum class LoggerSeverityFilter
{
    All,
    WarningsAndErrors,
    Errors,
};

// Removes every tag, as the pattern "<(.|\n)*?>" would: from each '<' to the next '>', across lines;
// a '<' with no '>' after it stays.
std::string StripLoggerTags(std::string_view text);

// One text display's lines: every string added is wrapped to the display's width and styled, and a
// window of them that exactly fits the display's height is fetched from the top, the bottom or
// shifted. A filter (search text, severity) narrows the lines the window works over. The lines are
// capped: past MAX_LOGGER_LINES the oldest go in blocks and a first line says how many went.
class DebugLoggerText
{
public:
    static constexpr size_t MAX_LOGGER_LINES = 50000;
    static constexpr size_t DROP_BLOCK = 5000;
    static constexpr const char* GREEN_COLOR = "#61ff8c";
    static constexpr const char* BLUE_COLOR = "#a3d6ff";
    static constexpr const char* LIGHT_BLUE_COLOR = "#90f5f3";

    struct LoggerLine
    {
        std::string text;  // styled, as shown
        std::string plain; // tags removed, lower case: what a search looks in
        Engine::LogType type = Engine::LogType::Log;
    };

    // Captures the display's size in world units and its text settings now.
    explicit DebugLoggerText(Engine::Text& display);
    // A display of this world size measured with these settings, world units per text unit `scale`.
    DebugLoggerText(Engine::Vec2 worldSize, const Engine::TextGenerationSettings& settings,
                    float scale = 1.0f);

    void AddString(std::string_view str, Engine::LogType type = Engine::LogType::Log);
    // Wraps by measured width, character by character (tags take no width).
    std::vector<std::string> StringToTextLines(std::string_view str);

    std::string FetchFirstLogs();
    std::string FetchLastLogs();
    std::string FetchShiftedLogs(int32_t steps);
    std::string FetchLogs(int32_t firstLineId, int32_t lastLineId, int32_t noLogs, bool upDirection);
    void AdjustDisplayedLinesCount(bool upDirection);
    bool IsDisplayingBottomLogs() const { return DisplayedLines.IsBottom; }
    float GetScrollValue() const;
    // 0 with no lines at all.
    float GetScrollSize() const;
    // Every kept line (unfiltered), joined by line breaks, tags removed.
    std::string GetAllLogs() const;
    // The lines the filter lets through, joined by line breaks, tags removed.
    std::string GetShownLogs() const;

    void SetFilter(std::string search, LoggerSeverityFilter severity);
    bool IsFiltered() const { return !m_search.empty() || m_severity != LoggerSeverityFilter::All; }
    // The lines the window works over (the filtered ones when a filter is set).
    int32_t LineCount() const;
    const std::string& LineAt(int32_t index) const;
    const std::deque<LoggerLine>& LoggerLines() const { return m_lines; }
    int64_t DroppedLines() const { return m_droppedLines; }
    // Messages that were never turned into lines for this display before the logger let them go.
    void NoteDroppedMessages(int64_t count);

    // The height the display needs for `count` lines, in world units. The lines never wrap again and
    // hold no line breaks, so it depends on the count alone.
    float HeightOfLines(int32_t count) const;

    static std::string GetStylizedString(std::string str);
    static std::string GetStylizedDebuggerSystem(std::string str);
    static std::string GetStylizedMethod(const std::string& str);
    static std::string GetStylizedBooleans(const std::string& str);
    static bool Passes(LoggerSeverityFilter filter, Engine::LogType type);

    DisplayedLoggerLines DisplayedLines;
    Engine::Vec2 WorldSize{0.0f};
    Engine::TextGenerationSettings Settings;

private:
    void Append(std::string line, Engine::LogType type);
    void Trim();
    bool Matches(const LoggerLine& line) const;
    std::string DroppedNotice() const;

    std::deque<LoggerLine> m_lines;
    // Absolute numbers of the lines the filter lets through; m_firstNumber is that of m_lines[0].
    std::deque<int64_t> m_filtered;
    int64_t m_firstNumber = 0;
    bool m_hasNotice = false;
    int64_t m_droppedLines = 0;
    int64_t m_droppedMessages = 0;
    std::string m_search; // lower case
    LoggerSeverityFilter m_severity = LoggerSeverityFilter::All;
    float m_scale = 1.0f;
    std::optional<Engine::GlyphWidthTable> m_widths; // of Settings' font at the display's size
    // Whether DisplayedLines.Lines are exactly the lines from FirstLineId to LastLineId, so a fetch
    // may keep them; false after the lines moved under it (trimmed, filtered, a notice rewritten).
    bool m_windowHoldsLines = false;
};
} // namespace PXDebug
