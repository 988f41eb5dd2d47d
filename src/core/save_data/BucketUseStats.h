/*
 * Declares the bucket for play and session statistics, which adds only a storage name and a set of
 * keys to the base class. The save store creates it itself, registers its keys and then loads it;
 * values are afterwards read and written through the store by key.
 */
#pragma once
#include "core/save_data/BucketBase.h"

namespace PXCore::SaveData
{
// Play and session statistics.
class BucketUseStats : public BucketBase
{
public:
    // Names the preference entry, so a changed text would no longer find statistics saved under
    // the old one.
    static constexpr const char* BUCKET_KEY = "BUCKET_USE_STATS";
    static constexpr const char* STATS_SESSION_COUNT = "stats_session_count";
    static constexpr const char* STATS_BOOT_COUNT = "stats_boot_count";
    static constexpr const char* STATS_INSTALL_TIME = "stats_install_time";
    static constexpr const char* STATS_SESSION_COUNT_THIS_VERSION = "stats_session_count_this_version";
    static constexpr const char* STATS_BOOT_COUNT_THIS_VERSION = "stats_boot_count_this_version";
    static constexpr const char* STATS_SESSION_FINISHED_TIME_STAMP = "stats_session_finished_time_stamp";
    static constexpr const char* ACCUMULATIVE_SESSION_TIME = "accumulative_session_time";
    static constexpr const char* TOTAL_NUMBER_OF_PLAYS = "total_number_of_plays";
    static constexpr const char* INTERSTITIALS_WATCHED = "interstitials_watched";
    static constexpr const char* CURRENT_INSTALL_VERSION = "current_install_version";
    static constexpr const char* ORIGINAL_INSTALL_VERSION = "original_install_version";

    std::string_view GetBucketKey() const override { return BUCKET_KEY; }
    void AddKeys(KeyBucketDict& keyBucketDict) override
    {
        // A new key constant must be listed here as well: for an unregistered key the store logs
        // and ignores writes, and reads give the default.
        RegisterKeys(keyBucketDict,
                     {STATS_SESSION_COUNT, STATS_BOOT_COUNT, STATS_INSTALL_TIME,
                      STATS_SESSION_COUNT_THIS_VERSION, STATS_BOOT_COUNT_THIS_VERSION,
                      STATS_SESSION_FINISHED_TIME_STAMP, ACCUMULATIVE_SESSION_TIME, TOTAL_NUMBER_OF_PLAYS,
                      INTERSTITIALS_WATCHED, CURRENT_INSTALL_VERSION, ORIGINAL_INSTALL_VERSION});
    }
};
} // namespace PXCore::SaveData
