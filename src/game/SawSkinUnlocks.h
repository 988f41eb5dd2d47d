#pragma once
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace PXGameplay
{
class CosmeticData;
class PopUpCosmeticUnlock;
} // namespace PXGameplay

// Wins the saw's skins: completing every second level (as the progress manager counts them), up to the
// eighth, offers the next skin in catalogue order in the unlock pop-up, which awards it (and equips it)
// when it closes.
class SawSkinUnlocks : public PXCore::Utils::BaseBehaviour
{
    ENGINE_TYPE(SawSkinUnlocks, PXCore::Utils::BaseBehaviour)

public:
    static constexpr int32_t LEVELS_PER_SKIN = 2;
    static constexpr int32_t LAST_SKIN_LEVEL = 8;

    // Whether completing this many levels wins a skin.
    static bool WinsSkin(int32_t levelsCompleted);
    // The first skin of the catalogue not owned yet; none when every skin is owned.
    static Engine::Ref<PXGameplay::CosmeticData> NextSkinToWin();
    Engine::Ref<PXGameplay::PopUpCosmeticUnlock> OpenPopUp() const { return m_popUp; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnLevelComplete();

    Engine::Ref<PXGameplay::PopUpCosmeticUnlock> m_popUp;
};
