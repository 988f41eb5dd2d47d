#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace PXCore
{
// Relays the operating system's notices to the framework. This build's platforms send one: the
// memory warning. Notices that arrive before SetReadyForMessages wait and are relayed then.
class AppDelegateLoudspeaker : public Engine::Behaviour
{
    ENGINE_TYPE(PXCore::AppDelegateLoudspeaker, Engine::Behaviour)

public:
    Engine::Event<> ReceivedMemoryWarning;

    void SetReadyForMessages();
    bool IsReadyForMessages() const { return m_ready; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void HandleMemoryWarning();
    void HandleBackPressed();

    bool m_ready = false;
    bool m_memoryWarningWaiting = false;
    bool m_listening = false;
};
} // namespace PXCore
