/*
 * Wraps the Experience component on the same object and adds events and saving to it. Init must
 * run first, since it finds or creates that component and, when saving is on, restores its level
 * and XP. GiveXP then passes the gift on, announces the outcome and stores it, while the getters
 * simply forward to the component.
 */
#include "gameplay/progress/ExperienceManager.h"

#include "core/debugging/Debugger.h"
#include "core/save_data/BucketGameplaySubmodule.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "gameplay/progress/Experience.h"
#include "gameplay/progress/ProgressStore.h"

namespace PXGameplay
{
void ExperienceManager::Init()
{
    m_xp = GetComponent<Experience>();
    if (!m_xp)
    {
        Debugger::Warning("ExperienceManager on \"" + GameObject().Name() +
                              "\" has no Experience beside it; it gets one without a table",
                          SharedSystems::ECONOMY);
        // Without a table this component sits at its top level: gifts are refused and the progress
        // reads 1.
        m_xp = &GameObject().AddComponent<Experience>();
    }
    // With saving off, the component's own Awake starts it at level 0 with no XP.
    if (m_saveBetweenBoots)
        m_xp->Init(ProgressStore::GetInt(BucketGameplaySubmodule::EXP_MANAGER_CURRENT_LEVEL),
                   ProgressStore::GetInt(BucketGameplaySubmodule::EXP_MANAGER_CURRENT_XP));
}

Experience& ExperienceManager::XP() const
{
    Experience* xp = m_xp.Get();
    // The getters and GiveXP all come through here, so each of them throws when there is no
    // component.
    if (!xp)
        throw Engine::NullReferenceError("ExperienceManager: there is no Experience (Init has not run or "
                                         "it was destroyed)");
    return *xp;
}

void ExperienceManager::GiveXP(int32_t xp)
{
    Experience& experience = XP();
    // The level-up goes out first: ExperienceWidget snaps to the new fraction, and the XP event
    // that follows brings the same value and leaves its bar alone.
    if (experience.GiveXP(xp))
    {
        SendLevelUpEvent(experience.Level(), experience.GetReward(experience.Level()));
        if (m_saveBetweenBoots)
            ProgressStore::SetInt(BucketGameplaySubmodule::EXP_MANAGER_CURRENT_LEVEL, experience.Level());
    }
    SendXPChangedEvent(experience.CurrentXPNormalized());
    if (m_saveBetweenBoots)
        ProgressStore::SetInt(BucketGameplaySubmodule::EXP_MANAGER_CURRENT_XP, experience.CurrentXP());
}

int32_t ExperienceManager::Level() const
{
    return XP().Level();
}

int32_t ExperienceManager::CurrentXP() const
{
    return XP().CurrentXP();
}

int32_t ExperienceManager::MaxLevel() const
{
    return XP().MaxLevel();
}

float ExperienceManager::CurrentXPNormalized() const
{
    return XP().CurrentXPNormalized();
}
} // namespace PXGameplay
