#pragma once
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"

#include <functional>

namespace PXCore::UI
{
class UIAnimator;
}

namespace PXGameplay
{
// One key of a prize box: shown or used up, and animated as awarded, locked or unlocked.
class PrizeBoxKeyCell : public PXCore::Utils::BaseBehaviour
{
    ENGINE_TYPE(PXGameplay::PrizeBoxKeyCell, PXCore::Utils::BaseBehaviour)

public:
    static constexpr const char* ANIM_PRIZECHEST_KEYIDLE = "PrizeChest-KeyIdle";
    static constexpr const char* ANIM_PRIZECHEST_KEYAWARDED = "PrizeChest-KeyAwarded";
    static constexpr const char* ANIM_PRIZECHEST_KEYLOCKED = "PrizeChest-KeyLocked";
    static constexpr const char* ANIM_PRIZECHEST_KEYUNLOCKED = "PrizeChest-KeyUnlocked";

    void UseKey();
    void ShowKey();
    // Plays the award; when it ends, the key's unlock sound, then `callBack`.
    void PlayRewardedAnim(std::function<void()> callBack);
    void PlayLockedAnim();
    void PlayUnlockedAnim();

private:
    void Play(const char* state, std::function<void()> onFinished = {});

    Engine::Ref<PXCore::UI::UIAnimator> m_anim; // designer-set
    ENGINE_FIELDS(m_anim)
};
} // namespace PXGameplay
