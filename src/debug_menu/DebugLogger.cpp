/*
 * Buffers log messages in one numbered queue and lets each text display read it at its own pace.
 * HandleNewLog queues a message and announces it; lines are built when a display is queried, as
 * GetLoggerText flushes the unread part of the queue into that display's lines. Positions are
 * absolute message numbers: m_firstMessage belongs to the front and each display's consumed marks
 * its next unread message, so dropping from the front leaves the displays' positions valid.
 * Initialize registers the displays and the log listener.
 */
#include "debug_menu/DebugLogger.h"

#include "debug_menu/LogsCollector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <cstdio>
#include <exception>

namespace PXDebug
{
namespace
{
std::vector<std::string> SplitNonEmptyLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // For a, newline, newline, b the pieces are 0 to 1, an empty one at 2 that is skipped, and 3
    // to 4; start then becomes 5, past the size of 4, and the loop ends.
    while (start <= text.size())
    {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            lines.emplace_back(text, start, end - start);
        start = end + 1;
    }
    return lines;
}
} // namespace

void DebugLogger::Initialize(const std::vector<Engine::Text*>& texts)
{
    for (Engine::Text* text : texts)
    {
        if (!text)
            continue;
        Display display;
        display.text = Engine::Ref<Engine::Text>(text);
        display.lines = std::make_unique<DebugLoggerText>(*text);
        // Starts at the end of the queue: a new display gets what arrives from now on, including
        // the collector's logs replayed below.
        display.consumed = m_firstMessage + static_cast<int64_t>(m_messages.size());
        m_loggerTexts.push_back(std::move(display));
    }
    // A token of 0 means not listening, so a second call adds displays without receiving each
    // message twice.
    if (m_listenerToken == 0)
        m_listenerToken = Engine::Log::AddListener(
            [this](const std::string& message, const std::string& stackTrace, Engine::LogType type)
            { HandleNewLog(message, stackTrace, type); });
    // Replays what the collector gathered earlier, then retires it. The replayed messages carry
    // the time tag of the replay, because Queue stamps them as they come in.
    if (Engine::Ref<LogsCollector> collector = Engine::Object::FindObjectOfType<LogsCollector>())
    {
        for (const LogsCollector::Log& log : collector->GetLogs())
            HandleNewLog(log.LogString, log.StackTrace, log.Type);
        Engine::Object::Destroy(&collector->GameObject());
        collector->Deactivate();
    }
}

void DebugLogger::OnDestroy()
{
    // The listener captured this object's pointer, so it must be removed before the object goes.
    if (m_listenerToken != 0)
        Engine::Log::RemoveListener(m_listenerToken);
    m_listenerToken = 0;
}

std::string DebugLogger::GetTimeTag()
{
    const double seconds = Engine::Time::RealtimeSinceStartup();
    // At 3725.4 s the minute 62 wraps to 2 and the second is 5, giving [02:05].
    const int minutes = static_cast<int>(std::floor(std::fmod(seconds / 60.0, 60.0)));
    const int secs = static_cast<int>(std::floor(std::fmod(seconds, 60.0)));
    char tag[16];
    std::snprintf(tag, sizeof(tag), "[%02d:%02d]", minutes, secs);
    return tag;
}

std::string DebugLogger::GetStylisedLogType(Engine::LogType type)
{
    const char* name = nullptr;
    const char* colour = WHITE_COLOR;
    switch (type)
    {
    case Engine::LogType::Error:
        name = "Error", colour = RED_COLOR;
        break;
    case Engine::LogType::Assert:
        name = "Assert";
        break;
    case Engine::LogType::Warning:
        name = "Warning", colour = ORANGE_COLOR;
        break;
    case Engine::LogType::Log:
        name = "Log";
        break;
    case Engine::LogType::Exception:
        name = "Exception", colour = RED_COLOR;
        break;
    }
    // A value outside the enum has no name and is shown as its number, in white.
    const std::string shown = name ? name : std::to_string(static_cast<int>(type));
    return std::string("<b><color=") + colour + ">" + shown + "</color></b>";
}

void DebugLogger::Queue(const std::string& logString, const std::string& stackTrace, Engine::LogType type)
{
    std::string tag = GetTimeTag();
    // Compared with the message queued just before; AddMessage later uses the result to set
    // messages of different seconds apart.
    const bool sameTag = tag == m_prevTimeTag;
    m_prevTimeTag = tag;
    // Only exceptions keep their stack trace, as AddMessage shows it for no other type.
    m_messages.push_back({logString, type == Engine::LogType::Exception ? stackTrace : std::string(), type,
                          std::move(tag), sameTag});
    // Every display has taken what the queue's front holds: let it go.
    int64_t oldestNeeded = m_firstMessage + static_cast<int64_t>(m_messages.size());
    for (const Display& display : m_loggerTexts)
        oldestNeeded = std::min(oldestNeeded, display.consumed);
    // With the front at 10, five messages and displays at 12 and 15, messages 10 and 11 go. The
    // size limit applies even to unread messages, which Flush then counts as dropped. With no
    // display registered the queue empties at once.
    while (m_firstMessage < oldestNeeded || m_messages.size() > MAX_QUEUED_MESSAGES)
    {
        m_messages.pop_front();
        ++m_firstMessage;
    }
}

void DebugLogger::HandleNewLog(const std::string& logString, const std::string& stackTrace,
                               Engine::LogType type)
{
    Queue(logString, stackTrace, type);
    // A message that arrives while one is being handled (a listener of the update that logs) is
    // queued above and shown with the next update; announcing it now would recurse.
    if (m_handling)
        return;
    m_handling = true;
    // Caught here so that a throwing listener cannot leave m_handling set, which would silence
    // later announcements.
    try
    {
        OnLoggerUpdatedEvent.Send();
    }
    catch (const std::exception& e)
    {
        ReportError(std::string("DebugLogger: showing the newest message failed (") + e.what() + ")");
    }
    m_handling = false;
}

void DebugLogger::ReportError(const std::string& message)
{
    // Logged while the engine notifies its listeners, the message would reach the console only.
    const bool delivered = !Engine::Log::IsNotifying() && m_listenerToken != 0;
    Engine::Log::Error(message);
    // When the listener is reached, Log::Error has already brought the message back through
    // HandleNewLog, and queueing it here would show it twice.
    if (!delivered)
        Queue(message, {}, Engine::LogType::Error);
}

void DebugLogger::AddMessage(DebugLoggerText& lines, const Message& message)
{
    const std::vector<std::string> messageLines = SplitNonEmptyLines(StripLoggerTags(message.logString));
    // A spacer line separates messages with different time tags, but none is put above a display's
    // first line.
    if (!message.sameTag && !lines.LoggerLines().empty())
        lines.AddString(" ", message.type);
    std::string header = message.timeTag + " " + GetStylisedLogType(message.type);
    // A message without text still gets its header line, so it does not vanish from the log.
    if (!messageLines.empty())
        header += " " + messageLines.front();
    lines.AddString(header, message.type);
    for (size_t i = 1; i < messageLines.size(); ++i)
        lines.AddString(messageLines[i], message.type);
    if (message.type == Engine::LogType::Exception)
        for (const std::string& line : SplitNonEmptyLines(message.stackTrace))
            lines.AddString(line, message.type);
}

void DebugLogger::Flush(Display& display)
{
    // The queue moved on without this display: with consumed at 40 and the front at 55, 15
    // messages are noted as dropped and reading resumes at 55.
    if (display.consumed < m_firstMessage)
    {
        display.lines->NoteDroppedMessages(m_firstMessage - display.consumed);
        display.consumed = m_firstMessage;
    }
    // Fixed before the loop, so errors queued by ReportError wait for the next flush; otherwise
    // messages that keep failing could extend the loop without end.
    const int64_t end = m_firstMessage + static_cast<int64_t>(m_messages.size());
    while (display.consumed < end)
    {
        const Message& message = m_messages[static_cast<size_t>(display.consumed - m_firstMessage)];
        // Advanced before the attempt, so that a listener asking for this display during
        // ReportError continues with the next message instead of repeating this one.
        ++display.consumed;
        try
        {
            AddMessage(*display.lines, message);
        }
        catch (const std::exception& e)
        {
            // The message is skipped, not the log: the failure is shown in its place.
            ReportError(std::string("DebugLogger: a message could not be shown (") + e.what() + ")");
        }
    }
}

DebugLogger::Display* DebugLogger::Find(Engine::Text& text)
{
    for (Display& display : m_loggerTexts)
        if (display.text.Get() == &text)
            return &display;
    return nullptr;
}

// Flushes before returning, so callers see queued messages too. The lines stay owned by the
// display, and their address survives growth of the display list because they are held by pointer.
DebugLoggerText* DebugLogger::GetLoggerText(Engine::Text& text)
{
    Display* display = Find(text);
    if (!display)
        return nullptr;
    Flush(*display);
    return display->lines.get();
}

void DebugLogger::Show(Display& display, const std::string& window)
{
    if (display.text)
        display.text->SetText(window);
}

void DebugLogger::DisplayFirstLogs(Engine::Text& text)
{
    if (DebugLoggerText* lines = GetLoggerText(text))
        Show(*Find(text), lines->FetchFirstLogs());
}

void DebugLogger::DisplayLastLogs(Engine::Text& text)
{
    if (DebugLoggerText* lines = GetLoggerText(text))
        Show(*Find(text), lines->FetchLastLogs());
}

void DebugLogger::DisplayShiftedLogs(Engine::Text& text, int32_t steps)
{
    // Leaves before the flush, so zero steps neither rewrites the text nor takes messages from the
    // queue.
    if (steps == 0)
        return;
    if (DebugLoggerText* lines = GetLoggerText(text))
        Show(*Find(text), lines->FetchShiftedLogs(steps));
}

// Flushes queued messages first, so the answer can change before the text on screen is rewritten
// by one of the Display methods.
bool DebugLogger::IsDisplayingBottomLogs(Engine::Text& text)
{
    DebugLoggerText* lines = GetLoggerText(text);
    return lines && lines->IsDisplayingBottomLogs();
}

float DebugLogger::GetScrollValue(Engine::Text& text)
{
    DebugLoggerText* lines = GetLoggerText(text);
    return lines ? lines->GetScrollValue() : 0.0f;
}

float DebugLogger::GetScrollSize(Engine::Text& text)
{
    DebugLoggerText* lines = GetLoggerText(text);
    return lines ? lines->GetScrollSize() : 0.0f;
}

// Covers the display's lines including those just flushed; an unregistered text yields an empty
// string.
std::string DebugLogger::GetAllLogs(Engine::Text& text)
{
    DebugLoggerText* lines = GetLoggerText(text);
    return lines ? lines->GetAllLogs() : std::string();
}
} // namespace PXDebug
