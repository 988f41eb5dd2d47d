#pragma once
#include "core/ui/PopUpBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "gameplay/cosmetics/CosmeticData.h"

#include <functional>

namespace Engine
{
class Image;
class Text;
} // namespace Engine

namespace PXGameplay
{
// Presents a newly won item with its picture and name; the item is awarded when the pop-up closes.
// The device back button never closes it, so the award cannot be dismissed by accident.
class PopUpCosmeticUnlock : public PXCore::UI::PopUpBase
{
    ENGINE_TYPE(PXGameplay::PopUpCosmeticUnlock, PXCore::UI::PopUpBase)

public:
    static constexpr const char* PREFAB_NAME = "Prefabs/Popups/PopUpCosmeticUnlock";
    static constexpr float CLOSED_DELAY = 2.0f;

    // With autoClose the pop-up awards, calls closeCallback and closes by itself after CLOSED_DELAY.
    void Config(Engine::Ref<CosmeticData> unlockData, std::function<void()> closeCallback, bool autoClose,
                bool awardOnClose);
    // Awards and closes; closeCallback is for the timed close only.
    void OnCloseButtonPressed();
    void TryAwardPrize();
    bool AllowHardBackButtonPress() override { return false; }

    Engine::Ref<CosmeticData> UnlockData() const { return m_unlockData; }

private:
    Engine::Routine AutoCloseRoutine();

    Engine::Ref<Engine::Image> m_displayImage; // designer-set
    Engine::Ref<Engine::Text> m_displayName;   // designer-set, optional
    std::function<void()> m_closeCallback;
    bool m_autoAwardUnlock = false;
    Engine::Ref<CosmeticData> m_unlockData;
    ENGINE_FIELDS(m_displayImage, m_displayName)
    ENGINE_METHODS(OnCloseButtonPressed)
};
} // namespace PXGameplay
