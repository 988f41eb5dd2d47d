/*
 * Hands the six economy classes to the engine's type registration in a single call.
 */
#include "gameplay/economy/EconomyTypes.h"

#include "core/ui/UIAnimator.h" // complete field types for the registration
#include "engine/core/TypeRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/economy/OfflineEarningsPopUp.h"
#include "gameplay/economy/ResourcesManager.h"
#include "gameplay/economy/SimpleBank.h"
#include "gameplay/economy/UpgradeButton.h"
#include "gameplay/economy/UpgradeData.h"
#include "gameplay/economy/UpgradeManager.h"

namespace PXGameplay
{
void RegisterEconomyTypes()
{
    // ProjectUpgrades and the Saturating functions have no entries: the first holds only
    // constants, the second are free functions, and neither declares an ENGINE_TYPE.
    Engine::RegisterType<SimpleBank>();
    Engine::RegisterType<ResourcesManager>();
    Engine::RegisterType<UpgradeData>();
    Engine::RegisterType<UpgradeManager>();
    Engine::RegisterType<UpgradeButton>();
    Engine::RegisterType<OfflineEarningsPopUp>();
}
} // namespace PXGameplay
