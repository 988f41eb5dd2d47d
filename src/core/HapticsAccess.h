#pragma once
#include "engine/core/Ref.h"

namespace PXHaptics::Haptics
{
class HapticsManager;
}

namespace PXCore
{
// The facade's access to haptics. The manager is a scene behaviour, so it is held weakly.
class HapticsAccess
{
public:
    explicit HapticsAccess(Engine::Ref<PXHaptics::Haptics::HapticsManager> hapticsManager)
        : m_hapticsManager(hapticsManager)
    {
    }
    Engine::Ref<PXHaptics::Haptics::HapticsManager> GetHapticsManager() const { return m_hapticsManager; }

private:
    Engine::Ref<PXHaptics::Haptics::HapticsManager> m_hapticsManager;
};
} // namespace PXCore
