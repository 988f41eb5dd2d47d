#pragma once
#include "debug_menu/DebugLogger.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace PXDebug
{
class DebugLogger;

// A semi-transparent overlay behind the menu that follows the newest log lines over the game, open
// menu or not, while it is enabled.
class OnScreenDebugConsole : public Engine::Behaviour
{
    ENGINE_TYPE(PXDebug::OnScreenDebugConsole, Engine::Behaviour)

public:
    void Initialize(DebugLogger* debugLogger, bool enabled);
    void SetEnabled(bool value);
    bool IsEnabled() const { return m_enabled; }
    void UpdateLog();
    Engine::Text* Text() const { return m_loggerText.Get(); }
    Engine::GameObject* Console() const { return m_console.Get(); }

protected:
    // The lines are shown once a frame, before drawing, however many came in it.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnLoggerUpdated() { m_updatePending = true; }

    Engine::Ref<Engine::GameObject> m_console;
    Engine::Ref<Engine::Text> m_loggerText;
    Engine::Ref<DebugLogger> m_debugLogger;
    bool m_enabled = false;
    bool m_listening = false;
    bool m_updatePending = false;
};
} // namespace PXDebug
