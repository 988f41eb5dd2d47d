/*
 * Registers the concrete cosmetics types with the engine through a single function. Registration
 * needs each class and its field types complete, hence the includes of headers that are otherwise
 * unused here.
 */
#include "gameplay/cosmetics/CosmeticsTypes.h"

#include "core/ui/UIAnimator.h" // complete field types for the registration
#include "engine/core/TypeRegistration.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/cosmetics/CosmeticButton.h"
#include "gameplay/cosmetics/CosmeticData.h"
#include "gameplay/cosmetics/CosmeticManager.h"
#include "gameplay/cosmetics/InterstitialManager.h"
#include "gameplay/cosmetics/PopUpCosmeticUnlock.h"
#include "gameplay/cosmetics/PopUpProgressReward.h"
#include "gameplay/cosmetics/PopupClearInterstitial.h"
#include "gameplay/cosmetics/PrizeBoxKeyCell.h"
#include "gameplay/cosmetics/ProgressRewardItem.h"
#include "gameplay/cosmetics/ProgressRewardManager.h"
#include "gameplay/cosmetics/VideoEarningsButtons.h"

namespace PXGameplay
{
// Nothing in this function runs by itself; the program has to call it for these types to be
// registered.
void RegisterCosmeticsTypes()
{
    // A new cosmetics type needs its own line here and its header above. CosmeticManager's unlock
    // store has no line; it is a plain member outside the manager's ENGINE_FIELDS.
    Engine::RegisterType<CosmeticData>();
    Engine::RegisterType<CosmeticManager>();
    Engine::RegisterType<CosmeticButton>();
    Engine::RegisterType<PopUpCosmeticUnlock>();
    Engine::RegisterType<InterstitialManager>();
    Engine::RegisterType<PopupClearInterstitial>();
    Engine::RegisterType<VideoEarningsButtons>();
    Engine::RegisterType<ProgressRewardManager>();
    Engine::RegisterType<PopUpProgressReward>();
    Engine::RegisterType<ProgressRewardItem>();
    Engine::RegisterType<PrizeBoxKeyCell>();
}
} // namespace PXGameplay
