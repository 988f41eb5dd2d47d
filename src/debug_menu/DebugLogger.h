#pragma once
#include "debug_menu/DebugLoggerText.h"
#include "engine/ui/Text.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace PXDebug
{
// Takes every message the engine logs and serves it to several text displays at once (the logger
// page and the on-screen console), each with its own lines and window. A message is only queued when
// it arrives; a display turns the queue into its lines when it is next shown, so a game whose menu is
// closed pays for little more than the copy.
class DebugLogger : public Engine::Behaviour
{
    ENGINE_TYPE(PXDebug::DebugLogger, Engine::Behaviour)

public:
    static constexpr const char* WHITE_COLOR = "#fafafa";
    static constexpr const char* ORANGE_COLOR = "#ffc040";
    static constexpr const char* RED_COLOR = "#ff3f14";
    // Messages kept for a display that has not shown them yet; older ones are dropped and counted.
    static constexpr size_t MAX_QUEUED_MESSAGES = DebugLoggerText::MAX_LOGGER_LINES;

    Engine::Event<> OnLoggerUpdatedEvent;

    void Initialize(const std::vector<Engine::Text*>& texts);
    void HandleNewLog(const std::string& logString, const std::string& stackTrace, Engine::LogType type);

    // Each sets the display's text to the new window; displays not registered are ignored.
    void DisplayFirstLogs(Engine::Text& text);
    void DisplayLastLogs(Engine::Text& text);
    void DisplayShiftedLogs(Engine::Text& text, int32_t steps);
    bool IsDisplayingBottomLogs(Engine::Text& text);
    float GetScrollValue(Engine::Text& text);
    float GetScrollSize(Engine::Text& text);
    std::string GetAllLogs(Engine::Text& text);
    // The display's lines, brought up to date; none for a display not registered.
    DebugLoggerText* GetLoggerText(Engine::Text& text);

    static std::string StripHTMLTags(const std::string& htmlString) { return StripLoggerTags(htmlString); }
    // "[mm:ss]" of the time since the app started, wrapping every hour.
    static std::string GetTimeTag();
    static std::string GetStylisedLogType(Engine::LogType type);

    void AddOnLoggerUpdated(const Engine::Delegate<void()>& listener) { OnLoggerUpdatedEvent.Add(listener); }
    void RemoveOnLoggerUpdated(const Engine::Delegate<void()>& listener)
    {
        OnLoggerUpdatedEvent.Remove(listener);
    }

    // Logs a problem of the logger itself. The engine does not hand a message logged while its
    // listeners run back to them, so one raised while a message is handled is queued here instead of
    // being lost.
    void ReportError(const std::string& message);

protected:
    void OnDestroy() override;

private:
    struct Message
    {
        std::string logString;
        std::string stackTrace;
        Engine::LogType type;
        std::string timeTag;
        bool sameTag;
    };
    struct Display
    {
        Engine::Ref<Engine::Text> text;
        std::unique_ptr<DebugLoggerText> lines;
        int64_t consumed = 0; // absolute number of the next message to turn into lines
    };

    Display* Find(Engine::Text& text);
    void Queue(const std::string& logString, const std::string& stackTrace, Engine::LogType type);
    void Flush(Display& display);
    void AddMessage(DebugLoggerText& lines, const Message& message);
    void Show(Display& display, const std::string& window);

    std::vector<Display> m_loggerTexts;
    std::deque<Message> m_messages;
    int64_t m_firstMessage = 0; // absolute number of m_messages.front()
    std::string m_prevTimeTag;
    int m_listenerToken = 0;
    bool m_handling = false;
};
} // namespace PXDebug
