/*
 * Creates the haptics manager on its own service object, readies its device and hands a pointer to
 * it to the facade.
 */
#include "haptics/HapticsStartUp.h"

#include "core/ServiceStartUp.h"
#include "core/Umbrella.h"
#include "engine/core/GameObject.h"
#include "haptics/HapticsManager.h"

namespace PXHaptics::Haptics
{
void StartHapticsService(PXCore::ServiceStartUpContext& context)
{
    Engine::GameObject& hapticsObject = context.CreateServiceObject("Haptics");
    HapticsManager& manager = hapticsObject.AddComponent<HapticsManager>();
    // Comes before publishing, so callers through the facade find support already determined.
    manager.Initialise();
    PXCore::Umbrella::InitialiseHapticsUmbrella(&manager);
}
} // namespace PXHaptics::Haptics
