#pragma once
#include "debug_menu/DebugLogger.h"
#include "debug_menu/DebugLoggerText.h"
#include "debug_menu/OnScreenDebugConsole.h"
#include "debug_menu/PellixDebugPage.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"

#include <string>

namespace PXDebug
{
class DebugLogger;
class OnScreenDebugConsole;

// The "Logger" page: the engine's log in the app, a window of it fitted to the panel, scroll zones,
// top and bottom, saving to "DebugLogs.txt", the on-screen console; and in the options strip a search
// (case-insensitive, lines containing the text), a severity filter and a copy to the clipboard.
class DebugLoggerDebugPage : public PellixDebugPage
{
    ENGINE_TYPE(PXDebug::DebugLoggerDebugPage, PXDebug::PellixDebugPage)

public:
    static constexpr float MENU_OPTIONS_HEIGHT = 80.0f;
    static constexpr const char* SAVE_FILE_NAME = "DebugLogs.txt";

    void Config(const std::string& title) override;

    void Scroll(int32_t step);
    void GoToTop();
    void GoToBottom();
    // Writes the whole log to the data folder; a failure is an error line in the log, never a throw.
    bool SaveLogs();
    void SaveLogsFromButton() { SaveLogs(); }
    void ToggleOnScreenConsole();
    void UpdateLog();
    void UpdateScrollbar();

    // The search text (empty: every line) and the severity shown; the window goes to the bottom.
    void SetSearch(const std::string& text);
    void SetSeverityFilter(LoggerSeverityFilter filter);
    void CycleSeverityFilter();
    // Puts the shown lines (all of them without a filter) on the platform's clipboard.
    void CopyLogs();

    bool IsSetUp() const { return m_debugLogger.Get() != nullptr; }
    Engine::Text* LoggerText() const { return m_loggerText.Get(); }
    DebugLogger* Logger() const { return m_debugLogger.Get(); }
    OnScreenDebugConsole* Console() const { return m_onScreenDebugConsole.Get(); }
    Engine::Scrollbar* Scrollbar() const { return m_loggerScrollbar.Get(); }
    Engine::GameObject* Panel() const { return m_loggerPanel.Get(); }
    Engine::Text* OnScreenToggleText() const { return m_onScreenToggleText.Get(); }
    Engine::InputField* SearchField() const { return m_searchField.Get(); }
    LoggerSeverityFilter SeverityFilter() const { return m_severity; }
    static std::string SeverityLabel(LoggerSeverityFilter filter);

protected:
    void OnEnable() override;
    void OnDisable() override;
    // The window is refreshed once a frame, before drawing, however many lines came in it.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    Engine::Routine BuildAfterLayout();
    void SetupDebugLogger();
    Engine::Text& AddOption(Engine::Transform& strip, const std::string& name, const std::string& label,
                            void (DebugLoggerDebugPage::*action)());
    void ApplyFilter();
    void OnLoggerUpdated() { m_updatePending = true; }
    void Listen(bool listen);

    Engine::Ref<Engine::Text> m_loggerText;
    Engine::Ref<DebugLogger> m_debugLogger;
    Engine::Ref<Engine::GameObject> m_loggerPanel;
    Engine::Ref<Engine::Scrollbar> m_loggerScrollbar;
    Engine::Ref<OnScreenDebugConsole> m_onScreenDebugConsole;
    bool m_onScreenConsoleEnabled = false;
    Engine::Ref<Engine::Text> m_onScreenToggleText;
    Engine::Ref<Engine::InputField> m_searchField;
    Engine::Ref<Engine::Text> m_severityText;
    std::string m_search;
    LoggerSeverityFilter m_severity = LoggerSeverityFilter::All;
    bool m_listening = false;
    bool m_updatePending = false;
};
} // namespace PXDebug
