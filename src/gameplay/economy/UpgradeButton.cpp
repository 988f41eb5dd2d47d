/*
 * Draws one upgrade's control from two sources, the upgrade manager (level, price, cap) and the
 * bank (coins). UpdateUI does the whole refresh; Start, a later enable, a balance announcement and
 * a finished purchase lead to it. It also caches the price in m_upgradeCost, which CoinPurchase
 * then charges. The upgrade named by m_type must be registered before the first refresh, or the
 * manager's lookups throw.
 */
#include "gameplay/economy/UpgradeButton.h"

#include "audio/AudioManager.h"
#include "audio/AudioSoundList.h"
#include "audio/SoundListPlayback.h"
#include "core/AudioAccess.h"
#include "core/Pellix.h"
#include "core/Umbrella.h"
#include "core/save_data/BucketGameplaySubmodule.h"
#include "core/ui/UIAnimator.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "gameplay/economy/SimpleBank.h"
#include "gameplay/economy/UpgradeData.h"
#include "gameplay/economy/UpgradeManager.h"

namespace PXGameplay
{
namespace
{
UpgradeManager& Upgrades()
{
    return *UpgradeManager::Instance();
}

int64_t Money()
{
    return SimpleBank::Instance()->Money();
}
} // namespace

void UpgradeButton::Awake()
{
    SimpleBank::MoneyValueChanged.Add({this, &UpgradeButton::HandleMoneyValueChanged});
    m_listening = true;
}

void UpgradeButton::OnDestroy()
{
    // The event is static and outlives this button, so the handler must come off before the object
    // goes.
    if (m_listening)
        SimpleBank::MoneyValueChanged.Remove({this, &UpgradeButton::HandleMoneyValueChanged});
    m_listening = false;
    BaseBehaviour::OnDestroy();
}

void UpgradeButton::Start()
{
    // OnEnable skips its refresh until this is set, which leaves the first draw to Start, after
    // the name and order are in place.
    m_started = true;
    if (Engine::Text* name = m_name.Get())
        name->SetText(Upgrades().GetName(m_type));
    SetOrder();
    // Counts one sighting per Start at which the player could pay. It comes before UpdateUI
    // because the hint there reads this count.
    if (SimpleBank::Instance()->CanAfford(Upgrades().GetCost(m_type)))
        Pellix::IncrementAndSetInt(BucketGameplaySubmodule::UPGRADE_AFFORD_COUNT, m_type, 1);
    UpdateUI();
}

void UpgradeButton::OnEnable()
{
    if (m_started)
        UpdateUI();
}

void UpgradeButton::HandleMoneyValueChanged(int64_t)
{
    UpdateUI();
}

void UpgradeButton::UpdateUI()
{
    UpgradeManager& upgrades = Upgrades();
    // The cached price is what a press will charge, so it is refreshed together with the label.
    m_upgradeCost = upgrades.GetCost(m_type);
    const int64_t money = Money();
    if (Engine::Text* cost = m_cost.Get())
        cost->SetText(upgrades.GetCostFormatted(
            m_type, -1,
            m_costValueFormat.empty() ? UpgradeData::DEFAULT_COST_VALUE_FORMAT : m_costValueFormat));
    if (Engine::Text* value = m_value.Get())
        value->SetText(upgrades.GetValueFormatted(m_type));
    // Levels are stored from 0 but shown from 1: a stored 0 reads "Level 1" with the default text.
    if (Engine::Text* level = m_level.Get())
        level->SetText(Engine::Format::String(Engine::Culture::Current(), m_levelString,
                                              std::to_string(upgrades.GetLevel(m_type) + 1)));

    const bool atCap = upgrades.IsAtLevelCap(m_type);
    if (m_FTUEUpgradeArrow)
    {
        const int32_t attempts = upgrades.GetAttemptsWhilstAvailableBeforeUpgradeHint(m_type);
        // With attempts at 3, the count must have reached 3; with 0, the default count of 0
        // already passes.
        const bool seenOftenEnough =
            attempts != -1 &&
            Pellix::GetInt(BucketGameplaySubmodule::UPGRADE_AFFORD_COUNT, 0, m_type) >= attempts;
        const bool neverBought = !Pellix::GetBool(BucketGameplaySubmodule::UPGRADE_PURCHASED, false, m_type);
        EnableUpgradeHint(!atCap && money >= m_upgradeCost && (seenOftenEnough || neverBought));
    }

    // The cap is tested before the balance, so a capped upgrade shows its maximum look however
    // many coins the player has.
    if (atCap)
        SetMaxLevelVisual();
    else if (m_costType == CostType::MONEY)
    {
        if (Engine::Button* button = m_button.Get())
            button->SetInteractable(money >= m_upgradeCost);
        PlayState(money < m_upgradeCost ? ANIM_DISABLED : ANIM_DEFAULT);
    }
}

void UpgradeButton::SetOrder()
{
    const int32_t order = Upgrades().GetOrder(m_type);
    if (order >= 0)
        Transform().SetSiblingIndex(order);
}

bool UpgradeButton::IsAtLevelCap() const
{
    return Upgrades().IsAtLevelCap(m_type);
}

void UpgradeButton::EnableUpgradeHint(bool enable)
{
    UpgradeManager& upgrades = Upgrades();
    // Recorded before the blocker is handled, because AreAllHintsActive below must already count
    // this button's new state.
    upgrades.SetUpgradeHintActive(m_type, enable);
    if (Engine::GameObject* arrow = m_FTUEUpgradeArrow.Get())
        arrow->SetActive(enable);
    if (Engine::GameObject* blocker = m_uiBlocker.Get(); blocker && upgrades.GetForceUpdateOnHint(m_type))
        blocker->SetActive(upgrades.AreAllHintsActive());
}

void UpgradeButton::CoinPurchase()
{
    // The cap is tested first, so a capped upgrade never reaches Purchase and no coins are taken.
    if (IsAtLevelCap() || !SimpleBank::Instance()->Purchase(m_upgradeCost))
    {
        if (Engine::Button* button = m_button.Get())
            button->SetInteractable(false);
        return;
    }
    PXAudio::PlaySoundListOneShot(&PXAudio::AudioSoundList::UpgradeButton);
    // Starts the sighting count again, so a count-based hint has to be earned anew for the next
    // level.
    Pellix::SetInt(BucketGameplaySubmodule::UPGRADE_AFFORD_COUNT, 0, m_type);
    SpawnPressVFX();
    // The coins are already taken here; Upgrade itself checks neither the cap nor the balance.
    Upgrades().Upgrade(m_type, false);
    Pellix::SetInt(BucketGameplaySubmodule::UPGRADE_UNAFFORD_COUNT, 0, m_type);
    if (!Pellix::GetBool(BucketGameplaySubmodule::UPGRADE_PURCHASED, false, m_type))
        Pellix::SetBool(BucketGameplaySubmodule::UPGRADE_PURCHASED, true, m_type);
    // Purchase announced the new balance before the level rose, so a refresh made by that
    // announcement used the old level. This one picks up the new level, price and cap.
    UpdateUI();
    if (HasAnimations())
    {
        if (IsAtLevelCap())
            SetMaxLevelVisual();
        else
            SetToDefaultState();
    }
}

void UpgradeButton::SetMaxLevelVisual()
{
    if (Engine::Button* button = m_button.Get())
        button->SetInteractable(false);
    PlayState(ANIM_MAX);
}

bool UpgradeButton::HasAnimations() const
{
    return static_cast<bool>(m_uiAnimator);
}

void UpgradeButton::SetToDefaultState()
{
    // Compares with the price cached by the last UpdateUI, so "default" still means the disabled
    // look when the player cannot pay.
    PlayState(Money() < m_upgradeCost ? ANIM_DISABLED : ANIM_DEFAULT);
}

void UpgradeButton::SpawnPressVFX()
{
    if (!m_onPressVFX)
        return;
    // The template is copied under this button's transform; the copy is switched on explicitly and
    // destroyed after VFX_PRESS_SPAWN_TIME.
    Engine::GameObject& effect = Engine::Instantiate(m_onPressVFX, &Transform(), false);
    effect.SetActive(true);
    Engine::Object::Destroy(&effect, VFX_PRESS_SPAWN_TIME);
}

void UpgradeButton::PlayPressAnim()
{
    if (PXCore::UI::UIAnimator* animator = m_uiAnimator.Get())
    {
        // The callback holds a Ref instead of a bare this, and checks it, because the button may
        // be destroyed before the press animation ends.
        Engine::Ref<UpgradeButton> self(this);
        animator->PlayAnimation(ANIM_PRESS,
                                [self]()
                                {
                                    if (UpgradeButton* button = self.Get())
                                        button->SetToDefaultState();
                                });
    }
}

bool UpgradeButton::RandomVideoRewardChance() const
{
    return Engine::Random::Range(0, 100) < Upgrades().GetFreeUpgradeAfterUpgradingChance(m_type);
}

void UpgradeButton::PlayState(const char* state)
{
    // The animator is optional; without one the state change is simply skipped.
    if (PXCore::UI::UIAnimator* animator = m_uiAnimator.Get())
        animator->PlayAnimation(state);
}
} // namespace PXGameplay
