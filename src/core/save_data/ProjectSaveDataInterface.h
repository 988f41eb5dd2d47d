#pragma once
#include "core/save_data/SaveDataInterface.h"

// This game's buckets: the gameplay submodule bucket, then the gameplay bucket.
class ProjectSaveDataInterface : public PXCore::Interface::SaveDataInterface
{
    ENGINE_TYPE(ProjectSaveDataInterface, PXCore::Interface::SaveDataInterface)

public:
    void
    CreateProjectBuckets(std::vector<std::unique_ptr<PXCore::SaveData::BucketBase>>& bucketsToAdd) override;
};
