/*
 * Listens to the engine's memory and back notices and passes them to the framework. Back presses
 * go out at once, whatever the ready state. A memory warning is held as a flag until
 * SetReadyForMessages releases it.
 */
#include "core/AppDelegateLoudspeaker.h"

#include "core/CoreEvents.h"
#include "core/debugging/Debugger.h"
#include "engine/core/Application.h"

namespace PXCore
{
void AppDelegateLoudspeaker::Awake()
{
    Engine::Application::MemoryWarning().Add({this, &AppDelegateLoudspeaker::HandleMemoryWarning});
    Engine::Application::BackPressed().Add({this, &AppDelegateLoudspeaker::HandleBackPressed});
    m_listening = true;
}

void AppDelegateLoudspeaker::OnDestroy()
{
    if (m_listening)
    {
        Engine::Application::MemoryWarning().Remove({this, &AppDelegateLoudspeaker::HandleMemoryWarning});
        Engine::Application::BackPressed().Remove({this, &AppDelegateLoudspeaker::HandleBackPressed});
    }
    m_listening = false;
}

void AppDelegateLoudspeaker::SetReadyForMessages()
{
    // Has to come first, or HandleMemoryWarning would only put the warning back on hold.
    m_ready = true;
    if (m_memoryWarningWaiting)
    {
        m_memoryWarningWaiting = false;
        HandleMemoryWarning();
    }
}

void AppDelegateLoudspeaker::HandleBackPressed()
{
    // Pop-ups and screens answer the back button through the framework's own notice.
    Events::CoreEvents::SendSystemBackPressedEvent();
}

void AppDelegateLoudspeaker::HandleMemoryWarning()
{
    if (!m_ready)
    {
        // A flag and not a count, so three early warnings are relayed as one.
        m_memoryWarningWaiting = true;
        return;
    }
    Debugger::Log("memory warning received", SharedSystems::OS_MESSAGES);
    ReceivedMemoryWarning.Send();
}
} // namespace PXCore
