#pragma once
#include "core/BaseBehaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace Engine
{
class Button;
class GameObject;
class Text;
} // namespace Engine
namespace PXCore::UI
{
class UIAnimator;
}

namespace PXGameplay
{
// A control that sells one registered upgrade for coins: shows its name, next level, price and benefit,
// greys out while the player cannot pay, shows "Max" at the cap, and hints once the player has been
// able to afford it for a while (or has never bought it).
class UpgradeButton : public PXCore::Utils::BaseBehaviour
{
    ENGINE_TYPE(PXGameplay::UpgradeButton, PXCore::Utils::BaseBehaviour)

public:
    enum class CostType
    {
        MONEY = 0,
    };

    static constexpr const char* ANIM_DEFAULT = "Default";
    static constexpr const char* ANIM_DISABLED = "Disabled";
    static constexpr const char* ANIM_MAX = "Max";
    static constexpr const char* ANIM_PRESS = "Press";
    static constexpr const char* ANIM_VIDEOREWARD = "VideoReward";
    static constexpr float VFX_PRESS_SPAWN_TIME = 1.0f;

    // The button's click.
    void OnPressed() { CoinPurchase(); }
    // Labels from the upgrade's current level, then the look the bank's amount allows.
    void UpdateUI();
    void SetOrder();
    bool IsAtLevelCap() const;
    void EnableUpgradeHint(bool enable);
    void SetMaxLevelVisual();
    bool HasAnimations() const;
    void SetToDefaultState();
    void SpawnPressVFX();
    void PlayPressAnim();
    bool RandomVideoRewardChance() const;

    const std::string& Type() const { return m_type; }
    int64_t UpgradeCost() const { return m_upgradeCost; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void CoinPurchase();
    void HandleMoneyValueChanged(int64_t money);
    void PlayState(const char* state);

    std::string m_type;                                 // designer-set
    Engine::Ref<Engine::Text> m_name;                   // designer-set, optional
    Engine::Ref<Engine::Text> m_level;                  // designer-set, optional
    std::string m_levelString = "Level {0}";            // designer-set
    Engine::Ref<Engine::Text> m_cost;                   // designer-set
    std::string m_costValueFormat;                      // designer-set; empty: "#,##0"
    Engine::Ref<Engine::Text> m_value;                  // designer-set, optional
    Engine::Ref<Engine::Button> m_button;               // designer-set
    Engine::Ref<Engine::GameObject> m_FTUEUpgradeArrow; // designer-set, optional
    Engine::Ref<Engine::GameObject> m_uiBlocker;        // designer-set, optional
    Engine::Ref<PXCore::UI::UIAnimator> m_uiAnimator;   // designer-set, optional
    Engine::Ref<Engine::GameObject> m_onPressVFX;       // designer-set, optional (a template)
    CostType m_costType = CostType::MONEY;              // designer-set
    int64_t m_upgradeCost = 0;
    bool m_started = false;
    bool m_listening = false;
    ENGINE_FIELDS(m_type, m_name, m_level, m_levelString, m_cost, m_costValueFormat, m_value, m_button,
                  m_FTUEUpgradeArrow, m_uiBlocker, m_uiAnimator, m_onPressVFX, m_costType)
    ENGINE_METHODS(OnPressed, PlayPressAnim, SpawnPressVFX)
};
} // namespace PXGameplay

ENGINE_ENUM_NAMES(PXGameplay::UpgradeButton::CostType, "MONEY")
