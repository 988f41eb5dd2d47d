/*
 * Counts down frame time and tests the connection at zero; airplane mode or a missing core keeps
 * the pop-up for another interval.
 */
#include "core/ui/PopUpForceConnection.h"

#include "core/CoreAccess.h"
#include "core/Umbrella.h"
#include "engine/time/Time.h"

namespace PXCore::UI
{
void PopUpForceConnection::Update()
{
    m_timer -= Engine::Time::DeltaTime();
    if (m_timer > 0.0f)
        return;
    PXCore::CoreAccess* core = PXCore::Umbrella::Core();
    if (core != nullptr && !core->IsAirplaneMode())
        Close();
    m_timer = CHECK_TIME;
}
} // namespace PXCore::UI
