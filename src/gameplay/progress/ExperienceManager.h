#pragma once
#include "core/MonoSingleton.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <cstdint>

namespace PXGameplay
{
class Experience;

// The game-wide experience: gives XP to the Experience on its object, announces the progress and
// level-ups, and (with m_saveBetweenBoots) keeps level and XP in the save store.
class ExperienceManager : public PXCore::Utils::MonoSingleton<ExperienceManager>
{
    ENGINE_TYPE(PXGameplay::ExperienceManager, PXCore::Utils::MonoSingleton<ExperienceManager>)

public:
    using FloatDelegate = Engine::Delegate<void(float)>;
    using LevelUpDelegate = Engine::Delegate<void(int32_t, int32_t)>;

    // The progress fraction after every gift of XP.
    static inline Engine::Event<float> XPChanged;
    // The new level and its reward.
    static inline Engine::Event<int32_t, int32_t> LevelUp;

    static void SendXPChangedEvent(float normalizedValue) { XPChanged.Send(normalizedValue); }
    static void SendLevelUpEvent(int32_t newValue, int32_t reward) { LevelUp.Send(newValue, reward); }

    void Init() override;
    void GiveXP(int32_t xp);

    int32_t Level() const;
    int32_t CurrentXP() const;
    int32_t MaxLevel() const;
    float CurrentXPNormalized() const;

    bool SaveBetweenBoots() const { return m_saveBetweenBoots; }
    void SetSaveBetweenBoots(bool save) { m_saveBetweenBoots = save; }

private:
    Experience& XP() const;

    bool m_saveBetweenBoots = false; // designer-set
    Engine::Ref<Experience> m_xp;
    ENGINE_FIELDS(m_saveBetweenBoots)
};
} // namespace PXGameplay
