#pragma once
#include <cstdint>

// How many levels the player has completed. The progress manager will answer this once the game has
// one; until then StoredLevelCount keeps the count under the same save key that manager uses.
class ILevelCount
{
public:
    virtual ~ILevelCount() = default;
    virtual int32_t LevelsCompleted() const = 0;
    // One more level completed; returns the new count.
    virtual int32_t RecordLevelCompleted() = 0;
};

// The count as the int "progress_manager_level" of the save store (no sub-key, default 0), written
// through but saved to disk at the store's next save point.
class StoredLevelCount final : public ILevelCount
{
public:
    int32_t LevelsCompleted() const override;
    int32_t RecordLevelCompleted() override;
};
