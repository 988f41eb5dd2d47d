#pragma once
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "gameplay/cosmetics/CosmeticData.h"

#include <cstdint>

namespace Engine
{
class Image;
class Text;
} // namespace Engine

namespace PXGameplay
{
// Cycles the equipped item: shows the next owned item's picture and "owned/total", and equips that
// item when pressed. Hidden while only the default item is owned.
class CosmeticButton : public PXCore::Utils::BaseBehaviour
{
    ENGINE_TYPE(PXGameplay::CosmeticButton, PXCore::Utils::BaseBehaviour)

public:
    static constexpr int32_t MIN_NUM_UNLOCKS = 1;

    void OnCosmticButtonPressed();
    void Refresh();
    Engine::Ref<CosmeticData> ActiveCosmeticData() const { return m_activeCosmeticData; }

    // The designer's wiring, for buttons built in code (set before the object starts).
    void SetDisplays(Engine::Ref<Engine::Image> icon, Engine::Ref<Engine::Text> count)
    {
        m_cosmeticIcon = icon;
        m_unlockNumDisplay = count;
    }

protected:
    void Start() override;

private:
    Engine::Ref<Engine::Image> m_cosmeticIcon;    // designer-set
    Engine::Ref<Engine::Text> m_unlockNumDisplay; // designer-set
    Engine::Ref<Engine::Text> m_cosmeticLabel;    // designer-set; not written
    Engine::Ref<CosmeticData> m_activeCosmeticData;
    ENGINE_FIELDS(m_cosmeticIcon, m_unlockNumDisplay, m_cosmeticLabel)
    ENGINE_METHODS(OnCosmticButtonPressed)
};
} // namespace PXGameplay
