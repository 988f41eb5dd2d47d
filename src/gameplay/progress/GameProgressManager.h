#pragma once
#include "core/MonoSingleton.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"

#include <cstdint>

namespace PXGameplay
{
// Counts the stages of the current level and the levels completed, both kept in the save store.
class GameProgressManager : public PXCore::Utils::MonoSingleton<GameProgressManager>
{
    ENGINE_TYPE(PXGameplay::GameProgressManager, PXCore::Utils::MonoSingleton<GameProgressManager>)

public:
    using BasicDelegate = Engine::Delegate<void()>;

    static inline Engine::Event<> LevelCompleted;
    static void SendLevelCompletedEvent() { LevelCompleted.Send(); }
    static void AddLevelCompletedListener(const BasicDelegate& listener) { LevelCompleted.Add(listener); }
    static void RemoveLevelCompletedListener(const BasicDelegate& listener)
    {
        LevelCompleted.Remove(listener);
    }

    // The singleton's counts.
    static int32_t CurrentLevel();
    static int32_t CurrentStage();

    void Init() override;
    void StartStage() {}
    void FailStage(int32_t score) {}
    // True when this stage completed the level; a level size of 0 or less only counts stages. The
    // score is not read.
    bool CompleteStage(int32_t levelSize, int32_t score);
    void OverrideStage(int32_t stage);
    void OverrideLevel(int32_t level);
    void LevelCompletedInternal();

private:
    int32_t m_currentLevel = 0;
    int32_t m_currentStage = 0;
};
} // namespace PXGameplay
