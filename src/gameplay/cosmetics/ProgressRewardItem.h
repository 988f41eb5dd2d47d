#pragma once
#include "core/BaseBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "gameplay/cosmetics/CosmeticData.h"

#include <cstdint>
#include <string>

namespace Engine
{
class Image;
class Text;
} // namespace Engine
namespace PXCore::UI
{
class UIAnimator;
}

namespace PXGameplay
{
class PopUpProgressReward;

// The item being earned, in the reward pop-up: its picture uncovered as progress grows, a bar and a
// percentage. Configured, it fills from the stored progress by what the level gives, stores the new
// progress and tells the pop-up whether the item reached its target.
class ProgressRewardItem : public PXCore::Utils::BaseBehaviour
{
    ENGINE_TYPE(PXGameplay::ProgressRewardItem, PXCore::Utils::BaseBehaviour)

public:
    static constexpr const char* UNLOCKED_ANIM = "Unlocked";
    static constexpr const char* STILL_LOCKED_ANIM = "StillLocked";
    static constexpr float LERP_WAIT = 0.5f;
    static constexpr float HAPTICS_EVERY_X_SECONDS = 0.1f;

    // Engine::InvalidOperationError when the catalogue has no item left to earn: the flow opens the
    // pop-up only while it has one.
    void Config(int32_t levelForOverride, Engine::Ref<PopUpProgressReward> progressRewardPopup);
    // The catalogue's next reward item and its stored progress.
    void GetUnlockData();
    void UpdateDisplay(float newPercentage);

    Engine::Ref<PXGameplay::CosmeticData> UnlockData() const { return m_cosmeticData; }
    float CurrentProgress() const { return m_currentProgress; }
    bool Filling() const { return m_filling; }

    // The designer's wiring, for items built in code.
    void SetDisplays(Engine::Ref<Engine::Image> displayImage, Engine::Ref<Engine::Image> fillImageDisplay,
                     Engine::Ref<Engine::Image> fillImageBar, Engine::Ref<Engine::Text> progressDisplayText)
    {
        m_displayImage = displayImage;
        m_fillImageDisplay = fillImageDisplay;
        m_fillImageBar = fillImageBar;
        m_progressDisplayText = progressDisplayText;
    }

private:
    Engine::Routine FillRoutine(float from, float to);
    void FillEnded(bool unlocked);

    Engine::Ref<Engine::Image> m_displayImage;        // designer-set
    Engine::Ref<Engine::Image> m_fillImageDisplay;    // designer-set: the cover over the picture
    Engine::Ref<Engine::Image> m_fillImageBar;        // designer-set, optional
    Engine::Ref<Engine::Text> m_progressDisplayText;  // designer-set
    Engine::Ref<PXCore::UI::UIAnimator> m_uiAnimator; // designer-set
    std::string m_percentageFormat = "{0}%";          // designer-set
    float m_fillDuration = 1.0f;                      // designer-set: seconds the fill takes
    Engine::Ref<PopUpProgressReward> m_progressRewardPopup;
    Engine::Ref<PXGameplay::CosmeticData> m_cosmeticData;
    float m_currentProgress = 0.0f;
    int32_t m_levelForOverride = 0;
    bool m_filling = false;
    ENGINE_FIELDS(m_displayImage, m_fillImageDisplay, m_fillImageBar, m_progressDisplayText, m_uiAnimator,
                  m_percentageFormat, m_fillDuration)
};
} // namespace PXGameplay
