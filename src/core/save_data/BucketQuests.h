/*
 * Defines the quest key texts and registers all six for one preference entry, so a change to one
 * of them rewrites the whole entry on the next save. Storage itself is BucketBase's.
 */
#pragma once
#include "core/save_data/BucketBase.h"

namespace PXCore::SaveData
{
// Quest state. Not created by the store; a game adds it through its delegate.
class BucketQuests : public BucketBase
{
public:
    static constexpr const char* BUCKET_KEY = "BUCKET_QUESTS";
    // The camelCase spelling is part of the key: the map compares exact text, so "questcomplete"
    // would not find this entry.
    static constexpr const char* QUEST_COMPLETE = "questComplete";
    static constexpr const char* QUEST_ACTIVE = "questActive";
    static constexpr const char* SUB_QUEST_COMPLETE = "subQuestComplete";
    static constexpr const char* SUB_QUEST_STEP = "subQuestStep";
    static constexpr const char* ELEMENT_IS_RUNNING = "elementIsRunning";
    static constexpr const char* OBJECTIVE_ACCUMULATION = "objectiveAccumulation";

    std::string_view GetBucketKey() const override { return BUCKET_KEY; }
    void AddKeys(KeyBucketDict& keyBucketDict) override
    {
        RegisterKeys(keyBucketDict, {QUEST_COMPLETE, QUEST_ACTIVE, SUB_QUEST_COMPLETE, SUB_QUEST_STEP,
                                     ELEMENT_IS_RUNNING, OBJECTIVE_ACCUMULATION});
    }
};
} // namespace PXCore::SaveData
