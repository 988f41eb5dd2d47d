/*
 * Turns log messages into styled lines, keeps a capped store of them and hands out the run of
 * lines that fits the display as one string. AddString wraps a message to the width, then styles
 * each piece and stores it; the fetch methods pick an index range, FetchLogs copies it into
 * DisplayedLines, and AdjustDisplayedLinesCount grows or shrinks that window to the height. Window
 * indices are positions in the current view, filtered or not, and LineAt translates them. The
 * filter stores absolute line numbers, so dropping old lines or putting a notice in front
 * renumbers nothing. Code that moves lines under the window must clear m_windowHoldsLines, or the
 * next fetch would reuse stale copies.
 */
#include "debug_menu/DebugLoggerText.h"

#include "core/debugging/SharedSystems.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <stdexcept>

namespace PXDebug
{
namespace
{
// Spells out the class [a-zA-Z0-9] that GetStylizedMethod needs, so an underscore or a non-ASCII
// byte ends a name there.
bool IsAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// ASCII only, as the search compares: a locale's rules would cost a call per character.
std::string Lower(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + ('a' - 'A'));
    return text;
}
} // namespace

std::string StripLoggerTags(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size())
    {
        if (text[i] == '<')
        {
            // The nearest '>' closes the tag even when another '<' comes first: "a<b<c>d" becomes
            // "ad".
            const size_t close = text.find('>', i + 1);
            if (close == std::string_view::npos)
            {
                // With no '>' left in the text, no later '<' can close either, so the whole rest
                // is literal and the scan ends.
                out.append(text.substr(i));
                break;
            }
            i = close + 1;
            continue;
        }
        const size_t next = text.find('<', i);
        const size_t end = next == std::string_view::npos ? text.size() : next;
        out.append(text.substr(i, end - i));
        i = end;
    }
    return out;
}

void DisplayedLoggerLines::AddFirstLine(std::string line)
{
    Lines.push_front(std::move(line));
    // The index moves with the deque, so FirstLineId still names the line at the front.
    --FirstLineId;
}

void DisplayedLoggerLines::AddLastLine(std::string line)
{
    Lines.push_back(std::move(line));
    ++LastLineId;
}

bool DisplayedLoggerLines::RemoveFirstLine()
{
    // Equal indices mean a single line is left. Refusing to remove it keeps one line on show even
    // when the display is lower than that line, and ends the shrinking in
    // AdjustDisplayedLinesCount.
    if (FirstLineId >= LastLineId || Lines.empty())
        return false;
    ++FirstLineId;
    Lines.pop_front();
    return true;
}

bool DisplayedLoggerLines::RemoveLastLine()
{
    if (FirstLineId >= LastLineId || Lines.empty())
        return false;
    --LastLineId;
    Lines.pop_back();
    // The line given up may have been the newest, so the window no longer counts as following the
    // end.
    IsBottom = false;
    return true;
}

int32_t DisplayedLoggerLines::GetPreferredCount() const
{
    // The test is on the last index, not on the number of lines held. A window over 0 to 11 asks
    // for 30, while one over 40 to 51 asks for its present 12, which is already fitted to the
    // height.
    return LastLineId < DEFAULT_LINES_COUNT ? DEFAULT_LINES_COUNT : LinesCount();
}

std::string DisplayedLoggerLines::LinesToString() const
{
    size_t size = 0;
    for (const std::string& line : Lines)
        size += line.size() + 1;
    std::string out;
    out.reserve(size);
    for (const std::string& line : Lines)
    {
        // Testing only for an empty result would lose the break after an empty first line: "" and
        // "a" must give a break followed by "a". Comparing addresses tells the first line from
        // later ones.
        if (!out.empty() || &line != &Lines.front())
            out += '\n';
        out += line;
    }
    return out;
}

DebugLoggerText::DebugLoggerText(Engine::Text& display)
{
    const Engine::Vec3 scale = display.Transform().LossyScale();
    m_scale = scale.x;
    WorldSize = display.GetRectTransform().GetRect().Size() * Engine::Vec2(scale.x, scale.y);
    Settings = display.GetGenerationSettings(Engine::Vec2(0.0f));
    // Lines are already wrapped by StringToTextLines, and HeightOfLines assumes one fixed font
    // size, so the display's own wrapping, clipping and best fit are turned off.
    Settings.horizontalOverflow = Engine::HorizontalWrapMode::Overflow;
    Settings.verticalOverflow = Engine::VerticalWrapMode::Overflow;
    Settings.resizeTextForBestFit = false;
}

DebugLoggerText::DebugLoggerText(Engine::Vec2 worldSize, const Engine::TextGenerationSettings& settings,
                                 float scale)
    : WorldSize(worldSize), Settings(settings), m_scale(scale)
{
}

// An empty string gives no lines, so adding one stores nothing. Without a font nothing can be
// measured and the text stays one line.
std::vector<std::string> DebugLoggerText::StringToTextLines(std::string_view str)
{
    std::vector<std::string> lines;
    if (str.empty())
        return lines;
    if (!Settings.font)
    {
        lines.emplace_back(str);
        return lines;
    }
    // Made once: the font and size of a display never change after it was captured.
    const float size = static_cast<float>(std::max(0, Settings.fontSize)) * m_scale;
    // The width table is kept between calls and rebuilt only when the font object or the scaled
    // size differs from the one it was made for.
    if (!m_widths || &m_widths->GetFont() != Settings.font || m_widths->Size() != size)
        m_widths.emplace(*Settings.font, size);
    const Engine::GlyphWidthTable& widths = *m_widths;
    size_t lineStart = 0;   // byte where the current line starts
    size_t previousEnd = 0; // byte after the last character placed
    float width = 0.0f;
    bool lineHasCharacter = false;
    Engine::TextGenerator::ScanCharacters(
        str, Settings.richText, Settings.fontStyle,
        [&](uint32_t codepoint, size_t, size_t end, Engine::FontStyle style, const Engine::RichTextState&)
        {
            const float advance = widths.Advance(codepoint, style);
            // A line may fill the width exactly. With a width of 10 and advances of 4, the third
            // character would reach 12 and opens a new line. Requiring an earlier character keeps
            // one that is wider than the display from producing an empty line before it.
            if (lineHasCharacter && WorldSize.x < width + advance)
            {
                // Tags between two characters open the new line, where they take effect.
                lines.emplace_back(str.substr(lineStart, previousEnd - lineStart));
                lineStart = previousEnd;
                width = 0.0f;
            }
            width += advance;
            lineHasCharacter = true;
            previousEnd = end;
        });
    // The remainder includes tags after the last character, and text made of tags alone still
    // yields one line.
    lines.emplace_back(str.substr(lineStart));
    return lines;
}

void DebugLoggerText::AddString(std::string_view str, Engine::LogType type)
{
    // Wrapping comes before styling so that each colour tag added is closed on its own line. The
    // price is that a word split by the wrap, such as "true", is not coloured.
    for (std::string& line : StringToTextLines(str))
        Append(GetStylizedString(std::move(line)), type);
}

void DebugLoggerText::Append(std::string line, Engine::LogType type)
{
    LoggerLine entry{std::move(line), {}, type};
    // Taken from the styled text with its tags removed, so a search finds coloured words but not
    // the colour markup.
    entry.plain = Lower(StripLoggerTags(entry.text));
    // Must be decided before the move below empties the entry.
    const bool matches = IsFiltered() && Matches(entry);
    m_lines.push_back(std::move(entry));
    // The new line's absolute number: with m_firstNumber at 100 and 51 lines after the push, it is
    // 150.
    if (matches)
        m_filtered.push_back(m_firstNumber + static_cast<int64_t>(m_lines.size()) - 1);
    if (m_lines.size() > MAX_LOGGER_LINES)
        Trim();
}

std::string DebugLoggerText::DroppedNotice() const
{
    std::string notice = "[" + std::to_string(m_droppedLines) + " earlier lines";
    if (m_droppedMessages > 0)
        notice += " and " + std::to_string(m_droppedMessages) + " earlier messages";
    return notice + " were dropped to keep the log bounded]";
}

void DebugLoggerText::NoteDroppedMessages(int64_t count)
{
    if (count <= 0)
        return;
    m_droppedMessages += count;
    m_windowHoldsLines = false; // the notice, which it may show, changes
    if (m_hasNotice)
    {
        // A notice already stands in front, so only its text changes and no line shifts.
        m_lines.front().text = DroppedNotice();
        m_lines.front().plain = Lower(m_lines.front().text);
        return;
    }
    m_lines.push_front({DroppedNotice(), {}, Engine::LogType::Warning});
    m_lines.front().plain = Lower(m_lines.front().text);
    // The notice takes the number just below the first line, which leaves the numbers in
    // m_filtered valid.
    --m_firstNumber;
    m_hasNotice = true;
    // Unfiltered, the notice pushes every line one index down, and the window follows. Filtered,
    // it is not added to m_filtered here, so the indices stand.
    if (!IsFiltered())
    {
        ++DisplayedLines.FirstLineId;
        ++DisplayedLines.LastLineId;
    }
}

void DebugLoggerText::Trim()
{
    // Taken before anything is removed; the difference at the end tells how far the window must
    // move.
    const int32_t shownBefore = LineCount();
    // The old notice goes first so that it is not counted among the dropped lines.
    if (m_hasNotice)
    {
        m_lines.pop_front();
        ++m_firstNumber;
    }
    const size_t drop = std::min(DROP_BLOCK, m_lines.size());
    m_lines.erase(m_lines.begin(), m_lines.begin() + static_cast<std::ptrdiff_t>(drop));
    m_firstNumber += static_cast<int64_t>(drop);
    m_droppedLines += static_cast<int64_t>(drop);
    // Numbers are stored in ascending order, so those of dropped lines are all at the front.
    while (!m_filtered.empty() && m_filtered.front() < m_firstNumber)
        m_filtered.pop_front();
    m_lines.push_front({DroppedNotice(), {}, Engine::LogType::Warning});
    m_lines.front().plain = Lower(m_lines.front().text);
    --m_firstNumber;
    m_hasNotice = true;
    m_windowHoldsLines = false;

    // The window keeps pointing at the same lines where they are still kept.
    const int32_t removed = shownBefore - LineCount();
    DisplayedLines.FirstLineId = std::max(0, DisplayedLines.FirstLineId - removed);
    DisplayedLines.LastLineId = std::max(DisplayedLines.FirstLineId, DisplayedLines.LastLineId - removed);
}

bool DebugLoggerText::Passes(LoggerSeverityFilter filter, Engine::LogType type)
{
    switch (filter)
    {
    case LoggerSeverityFilter::All:
        return true;
    case LoggerSeverityFilter::WarningsAndErrors:
        return type != Engine::LogType::Log;
    case LoggerSeverityFilter::Errors:
        return type == Engine::LogType::Error || type == Engine::LogType::Exception ||
               type == Engine::LogType::Assert;
    }
    // Reached only by a value outside the enumeration, which lets the message through.
    return true;
}

bool DebugLoggerText::Matches(const LoggerLine& line) const
{
    // Both conditions must hold. The search is a plain substring test and works without regard to
    // ASCII case because both sides were lowered beforehand.
    return Passes(m_severity, line.type) &&
           (m_search.empty() || line.plain.find(m_search) != std::string::npos);
}

void DebugLoggerText::SetFilter(std::string search, LoggerSeverityFilter severity)
{
    m_search = Lower(std::move(search));
    m_severity = severity;
    m_filtered.clear();
    if (IsFiltered())
        for (size_t i = 0; i < m_lines.size(); ++i)
            if (Matches(m_lines[i]))
                m_filtered.push_back(m_firstNumber + static_cast<int64_t>(i));
    // Indices into the old view mean nothing in the new one, so the window starts empty and a
    // fetch must follow to fill it.
    DisplayedLines = DisplayedLoggerLines{};
    m_windowHoldsLines = false;
}

int32_t DebugLoggerText::LineCount() const
{
    return static_cast<int32_t>(IsFiltered() ? m_filtered.size() : m_lines.size());
}

const std::string& DebugLoggerText::LineAt(int32_t index) const
{
    if (index < 0 || index >= LineCount())
        throw std::out_of_range("DebugLoggerText: line " + std::to_string(index) + " of " +
                                std::to_string(LineCount()));
    // A filtered index gives an absolute number, and subtracting m_firstNumber gives the position:
    // number 5003 with a first number of 4999 is m_lines[4].
    const size_t at = IsFiltered()
                          ? static_cast<size_t>(m_filtered[static_cast<size_t>(index)] - m_firstNumber)
                          : static_cast<size_t>(index);
    return m_lines[at].text;
}

float DebugLoggerText::HeightOfLines(int32_t count) const
{
    if (count <= 0 || !Settings.font)
        return 0.0f;
    const float lineHeight = Settings.font->LineHeight() * static_cast<float>(std::max(0, Settings.fontSize));
    // The first line takes its full height and each further one is scaled by the spacing. A line
    // height of 12, spacing of 1.5 and scale of 1 give 12 + 2 * 18 = 48 for three lines.
    return (lineHeight + static_cast<float>(count - 1) * lineHeight * Settings.lineSpacing) * m_scale;
}

std::string DebugLoggerText::FetchLogs(int32_t firstLineId, int32_t lastLineId, int32_t noLogs,
                                       bool upDirection)
{
    DisplayedLoggerLines& window = DisplayedLines;
    const int32_t total = LineCount();
    if (firstLineId < 0 || noLogs < 0 || firstLineId + noLogs > total)
    {
        Engine::Log::Error("firstLineId: " + std::to_string(firstLineId) +
                           " noLogs: " + std::to_string(noLogs) + " the range is outside the " +
                           std::to_string(total) + " lines");
        window.Lines.clear();
        m_windowHoldsLines = false;
    }
    else
    {
        // The lines the window already holds stay; only those it newly covers are copied in.
        const int32_t end = firstLineId + noLogs;
        int32_t held = window.FirstLineId;
        int32_t heldEnd = window.FirstLineId + window.LinesCount();
        // Held lines are reused only if they are known to be current, their count agrees with the
        // indices and they overlap the requested range. Otherwise both bounds are set to the
        // start, which makes the trimming loops idle and has the last loop copy everything.
        if (!m_windowHoldsLines || window.LastLineId != heldEnd - 1 || held >= end || heldEnd <= firstLineId)
        {
            window.Lines.clear();
            held = heldEnd = firstLineId;
        }
        // Going from 10 to 29 to 13 to 32, this drops three lines in front and the last loop
        // appends 30, 31 and 32; the 17 shared lines are not copied again.
        for (; held < firstLineId; ++held)
            window.Lines.pop_front();
        for (; heldEnd > end; --heldEnd)
            window.Lines.pop_back();
        // Runs downwards because each line is pushed to the front, which leaves them in ascending
        // order.
        for (int32_t i = held - 1; i >= firstLineId; --i)
            window.Lines.push_front(LineAt(i));
        for (int32_t i = heldEnd; i < end; ++i)
            window.Lines.push_back(LineAt(i));
        // The count and the last index come in separately, so the copies are marked reusable only
        // when the two agree.
        m_windowHoldsLines = lastLineId == end - 1;
    }
    window.FirstLineId = firstLineId;
    window.LastLineId = lastLineId;
    // Set before the height adjustment, since RemoveLastLine may have to clear it again.
    window.IsBottom = total == lastLineId + 1;
    AdjustDisplayedLinesCount(upDirection);
    return window.LinesToString();
}

// With upDirection the first line stays put and lines come and go at the bottom; otherwise the
// last line stays put and the top moves. At 12 units a line with spacing 1, a display 100 high
// cuts 30 lines to 8, which take 96.
void DebugLoggerText::AdjustDisplayedLinesCount(bool upDirection)
{
    DisplayedLoggerLines& window = DisplayedLines;
    const int32_t total = LineCount();
    while (true)
    {
        const float height = HeightOfLines(window.LinesCount());
        if (WorldSize.y < height)
        {
            if (!(upDirection ? window.RemoveLastLine() : window.RemoveFirstLine()))
                return;
        }
        else if (WorldSize.y > height)
        {
            const int32_t candidate = upDirection ? window.LastLineId + 1 : window.FirstLineId - 1;
            // Growing stops at the end of the view, or when one more line would be too high. That
            // second test also keeps the loop from adding a line it would remove on the next pass.
            if (candidate < 0 || candidate >= total || WorldSize.y < HeightOfLines(window.LinesCount() + 1))
                return;
            if (upDirection)
                window.AddLastLine(LineAt(candidate));
            else
                window.AddFirstLine(LineAt(candidate));
        }
        else
            return;
    }
}

std::string DebugLoggerText::FetchFirstLogs()
{
    // With no lines this asks for the empty range 0 to -1, which FetchLogs accepts and returns as
    // an empty string.
    const int32_t n = std::min(LineCount(), DisplayedLines.GetPreferredCount());
    return FetchLogs(0, n - 1, n, true);
}

std::string DebugLoggerText::FetchLastLogs()
{
    const int32_t total = LineCount();
    const int32_t n = std::min(total, DisplayedLines.GetPreferredCount());
    // Anchored at the newest line: 100 lines and a preferred count of 30 ask for 70 to 99, and any
    // excess height is cut from the top.
    return FetchLogs(total - n, total - 1, n, false);
}

std::string DebugLoggerText::FetchShiftedLogs(int32_t steps)
{
    const int32_t total = LineCount();
    const DisplayedLoggerLines& window = DisplayedLines;
    int32_t shift = 0;
    // The shift is cut so that the window stays inside the view at its full length. With 100 lines
    // and a window of 70 to 89, 15 steps down become 10, giving 80 to 99.
    if (steps < 0)
        shift = std::max(steps, -window.FirstLineId);
    else if (steps > 0)
        shift = window.LastLineId + steps < total ? steps : total - 1 - window.LastLineId;
    const int32_t first = window.FirstLineId + shift, last = window.LastLineId + shift;
    return FetchLogs(first, last, last - first + 1, steps < 0);
}

float DebugLoggerText::GetScrollValue() const
{
    const int32_t hidden = LineCount() - DisplayedLines.LinesCount();
    // Runs from 0 at the top to 1 at the bottom: the first index 40 with 20 of 100 lines shown
    // gives 40 / 80 = 0.5. When everything fits there is nothing to scroll and it is 0.
    return hidden > 0 ? static_cast<float>(DisplayedLines.FirstLineId) / static_cast<float>(hidden) : 0.0f;
}

float DebugLoggerText::GetScrollSize() const
{
    const int32_t total = LineCount();
    return total > 0 ? static_cast<float>(DisplayedLines.LinesCount()) / static_cast<float>(total) : 0.0f;
}

std::string DebugLoggerText::GetAllLogs() const
{
    std::string joined;
    for (const LoggerLine& line : m_lines)
    {
        if (!joined.empty() || &line != &m_lines.front())
            joined += '\n';
        joined += line.text;
    }
    // Stripping after joining lets a '<' on one line pair with a '>' on a later one and take the
    // text between them, unlike the plain text of each line, where such a '<' stays.
    return StripLoggerTags(joined);
}

std::string DebugLoggerText::GetShownLogs() const
{
    if (!IsFiltered())
        return GetAllLogs();
    std::string joined;
    for (int32_t i = 0; i < LineCount(); ++i)
    {
        if (i > 0)
            joined += '\n';
        joined += LineAt(i);
    }
    return StripLoggerTags(joined);
}

std::string DebugLoggerText::GetStylizedString(std::string str)
{
    // The order matters. Colouring a system leaves its "::" in place for the method step, and
    // booleans come last because tags put inside "(true)" earlier would stop the method step from
    // matching it.
    return GetStylizedBooleans(GetStylizedMethod(GetStylizedDebuggerSystem(std::move(str))));
}

std::string DebugLoggerText::GetStylizedDebuggerSystem(std::string str)
{
    // Every needle contains " ::", so most of the work is skipped for a line without it.
    if (str.find(" ::") == std::string::npos)
        return str;
    struct System
    {
        std::string needle;      // "NAME ::"
        std::string replacement; // the name coloured
    };
    // The shared systems are a fixed enumeration: their needles are made once.
    static const std::vector<System> systems = []
    {
        std::vector<System> made;
        for (std::string_view name : SharedSystems::Names())
            made.push_back({std::string(name) + " ::",
                            std::string("<color=") + GREEN_COLOR + ">" + std::string(name) + "</color> ::"});
        return made;
    }();
    // The first system in the list that occurs has all its occurrences coloured, and the search
    // ends there; other systems on the same line stay plain.
    for (const System& system : systems)
    {
        size_t at = str.find(system.needle);
        if (at == std::string::npos)
            continue;
        std::string out;
        out.reserve(str.size() + system.replacement.size());
        size_t from = 0;
        for (; at != std::string::npos; at = str.find(system.needle, from))
        {
            out.append(str, from, at - from);
            out += system.replacement;
            from = at + system.needle.size();
        }
        out.append(str, from, std::string::npos);
        return out;
    }
    return str;
}

std::string DebugLoggerText::GetStylizedMethod(const std::string& str)
{
    // ":{2}(( )?[a-zA-Z0-9]*\([a-zA-Z0-9]*\))" -> "::<color=BLUE>$1</color>", written out: a regular
    // expression per line costs more than the whole rest of a line's handling.
    if (str.find("::") == std::string::npos || str.find('(') == std::string::npos)
        return str;
    std::string out;
    out.reserve(str.size() + 32);
    size_t i = 0;
    const size_t n = str.size();
    while (i < n)
    {
        if (i + 1 < n && str[i] == ':' && str[i + 1] == ':')
        {
            size_t j = i + 2;
            if (j < n && str[j] == ' ')
                ++j;
            // The name may be empty, so "::()" matches. Arguments are limited in the same way, so
            // a comma or space between the parentheses prevents a match.
            while (j < n && IsAlnum(str[j]))
                ++j;
            if (j < n && str[j] == '(')
            {
                ++j;
                while (j < n && IsAlnum(str[j]))
                    ++j;
                if (j < n && str[j] == ')')
                {
                    ++j;
                    out += "::<color=";
                    out += BLUE_COLOR;
                    out += '>';
                    // Copies the optional space, name and parentheses but not the colons: "::
                    // Load(5)" becomes "::", the opening tag, " Load(5)" and the closing tag.
                    out.append(str, i + 2, j - i - 2);
                    out += "</color>";
                    i = j;
                    continue;
                }
            }
        }
        // After a failed match only one character is passed over, so ":::Go()" still matches from
        // its second colon.
        out += str[i++];
    }
    return out;
}

// Matches inside longer words too, so the end of "untrue" is coloured, while "TRUE" is not because
// the tail must be lower case.
std::string DebugLoggerText::GetStylizedBooleans(const std::string& str)
{
    // "([T|t]rue|[F|f]alse)" -> "<color=LIGHT_BLUE>$1</color>"; the class [T|t] takes '|' too.
    auto opens = [](char c, char upper)
    { return c == upper || c == '|' || c == static_cast<char>(upper + 32); };
    if (str.find("rue") == std::string::npos && str.find("alse") == std::string::npos)
        return str;
    std::string out;
    size_t i = 0;
    const size_t n = str.size();
    while (i < n)
    {
        size_t length = 0;
        // Since i is below n, i + 1 is at most the string's size, which compare accepts; near the
        // end it sees a shorter piece and reports a difference.
        if (opens(str[i], 'T') && str.compare(i + 1, 3, "rue") == 0)
            length = 4;
        else if (opens(str[i], 'F') && str.compare(i + 1, 4, "alse") == 0)
            length = 5;
        if (length == 0)
        {
            out += str[i++];
            continue;
        }
        out += "<color=";
        out += LIGHT_BLUE_COLOR;
        out += '>';
        out.append(str, i, length);
        out += "</color>";
        i += length;
    }
    return out;
}
} // namespace PXDebug
