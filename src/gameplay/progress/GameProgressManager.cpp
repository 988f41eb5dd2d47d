/*
 * Counts stages within a level and rolls over to the next level when enough are done. Init loads
 * both counts through ProgressStore, and each later change goes through OverrideStage or
 * OverrideLevel, which keep the member and the stored value in step.
 */
#include "gameplay/progress/GameProgressManager.h"

#include "core/save_data/BucketGameplaySubmodule.h"
#include "gameplay/progress/ProgressStore.h"

namespace PXGameplay
{
int32_t GameProgressManager::CurrentLevel()
{
    return Instance()->m_currentLevel;
}

int32_t GameProgressManager::CurrentStage()
{
    return Instance()->m_currentStage;
}

void GameProgressManager::Init()
{
    m_currentLevel = ProgressStore::GetInt(BucketGameplaySubmodule::PROGRESS_MANAGER_LEVEL);
    m_currentStage = ProgressStore::GetInt(BucketGameplaySubmodule::PROGRESS_MANAGER_STAGE);
}

bool GameProgressManager::CompleteStage(int32_t levelSize, int32_t)
{
    OverrideStage(m_currentStage + 1);
    // The stage has already been raised here: with a size of 3, completing stage index 2 gives 3
    // and ends the level.
    if (levelSize > 0 && m_currentStage >= levelSize)
    {
        LevelCompletedInternal();
        return true;
    }
    return false;
}

void GameProgressManager::OverrideStage(int32_t stage)
{
    m_currentStage = stage;
    ProgressStore::SetInt(BucketGameplaySubmodule::PROGRESS_MANAGER_STAGE, m_currentStage);
}

void GameProgressManager::OverrideLevel(int32_t level)
{
    m_currentLevel = level;
    ProgressStore::SetInt(BucketGameplaySubmodule::PROGRESS_MANAGER_LEVEL, m_currentLevel);
}

void GameProgressManager::LevelCompletedInternal()
{
    OverrideStage(0);
    OverrideLevel(m_currentLevel + 1);
    // Sent last, so listeners read stage 0 and the new level.
    SendLevelCompletedEvent();
}
} // namespace PXGameplay
