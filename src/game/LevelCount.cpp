/*
 * Both calls go straight to Pellix under one key and cache nothing, so separate instances share
 * one count.
 */
#include "game/LevelCount.h"

#include "core/Pellix.h"
#include "core/save_data/BucketGameplaySubmodule.h"

int32_t StoredLevelCount::LevelsCompleted() const
{
    return Pellix::GetInt(BucketGameplaySubmodule::PROGRESS_MANAGER_LEVEL);
}

int32_t StoredLevelCount::RecordLevelCompleted()
{
    return Pellix::IncrementAndSetInt(BucketGameplaySubmodule::PROGRESS_MANAGER_LEVEL);
}
