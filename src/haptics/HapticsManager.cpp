#include "haptics/HapticsManager.h"

#include "core/HapticsAccess.h"
#include "core/Pellix.h"
#include "core/Umbrella.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/RandomGenerator.h"
#include "engine/platform/Rumble.h"
#include "engine/time/Clock.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "haptics/HapticsBase.h"
#include "haptics/HapticsGameController.h"

namespace PXHaptics::Haptics
{
namespace
{
// The persisted switch lives in the save store's haptics bucket, reached through the facade. It is
// saved at once, like the audio switches, so a run that ends without a quit notice keeps it.
bool HasStore()
{
    return PXCore::Umbrella::Core() != nullptr;
}
} // namespace

HapticsManager::HapticsManager() = default;
HapticsManager::~HapticsManager() = default;

void HapticsManager::Initialise()
{
    Initialise(std::make_unique<HapticsGameController>(Engine::Rumble::ForPlatform()));
}

void HapticsManager::Initialise(std::unique_ptr<HapticsBase> haptics)
{
    m_haptics = std::move(haptics);
    m_supported = m_haptics && m_haptics->IsSupported();
}

// Before start-up has made the store (a manager tested on its own) the switch lives in memory only.
bool HapticsManager::Enabled() const
{
    return HasStore() ? Pellix::GetBool(HAPTIC_ENABLED, true) : m_enabled;
}

void HapticsManager::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    if (!HasStore())
        return;
    Pellix::SetBool(HAPTIC_ENABLED, enabled);
    Pellix::Save();
}

void HapticsManager::Trigger(HapticType type)
{
    if (m_haptics && m_supported && Enabled())
        m_haptics->Trigger(type);
}

void HapticsManager::TriggerBurst(int32_t hapticBurstAmount, float timeBetweenHapticsBurst,
                                  HapticType hapticType, bool useRealTime)
{
    StartCoroutine(Burst(hapticBurstAmount, timeBetweenHapticsBurst, hapticType, useRealTime));
}

Engine::Routine HapticsManager::Burst(int32_t amount, float gap, HapticType type, bool useRealTime)
{
    // Its own generator, so a burst never shifts the game's random sequence.
    Engine::RandomGenerator random(static_cast<int32_t>(Engine::Application::GetClock().EpochMilliseconds()));
    for (int32_t i = 0; i < amount; ++i)
    {
        Trigger(type);
        const float wait = gap * static_cast<float>(random.NextUInt() / 4294967296.0);
        if (useRealTime)
            co_await Engine::WaitForSecondsRealtime{wait};
        else
            co_await Engine::WaitForSeconds{wait};
    }
}

void HapticsManager::LateUpdate()
{
    if (!Engine::Input::GetMouseButtonDown(0) || !Enabled())
        return;
    Engine::EventSystem* events = Engine::EventSystem::Current();
    Engine::GameObject* selected = events ? events->CurrentSelectedGameObject() : nullptr;
    if (!selected || !selected->GetComponent<Engine::Selectable>() ||
        selected->CompareTag(DONT_TRIGGER_HAPTIC_TAG))
        return;
    // Through the facade, like any other caller; before it exists this manager answers itself.
    if (PXCore::HapticsAccess* access = PXCore::Umbrella::Haptics())
        access->Trigger(HapticType::SELECTION);
    else
        Trigger(HapticType::SELECTION);
}
} // namespace PXHaptics::Haptics
