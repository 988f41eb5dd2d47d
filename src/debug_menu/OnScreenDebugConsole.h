#pragma once
#include "engine/ui/Text.h"
#include "debug_menu/DebugLogger.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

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
    void OnDestroy() override;

private:
    Engine::Ref<Engine::GameObject> m_console;
    Engine::Ref<Engine::Text> m_loggerText;
    Engine::Ref<DebugLogger> m_debugLogger;
    bool m_enabled = false;
    bool m_listening = false;
};
} // namespace PXDebug
