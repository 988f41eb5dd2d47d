/*
 * Appends this game's two buckets to the caller's list, which then owns them; buckets already in
 * it are left alone.
 */
#include "core/save_data/ProjectSaveDataInterface.h"

#include "core/save_data/BucketGameplay.h"
#include "core/save_data/BucketGameplaySubmodule.h"

void ProjectSaveDataInterface::CreateProjectBuckets(
    std::vector<std::unique_ptr<PXCore::SaveData::BucketBase>>& bucketsToAdd)
{
    bucketsToAdd.push_back(std::make_unique<BucketGameplaySubmodule>());
    bucketsToAdd.push_back(std::make_unique<BucketGameplay>());
}
