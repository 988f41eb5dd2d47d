#pragma once
#include <cstdint>
#include <string>

namespace PXCore::SaveData
{
class SaveDataManager;
}

namespace PXCore::Stats
{
// Counts boots, sessions and plays in the save store's "BUCKET_USE_STATS" bucket. A session runs from
// a resume notice to the next pause notice. Without a store every count reads 0 and nothing is kept.
class UseStatsManager
{
public:
    static constexpr const char* BUILD_VERSION = "0.0.1.0";

    static constexpr const char* INSTALL_TIME = "stats_install_time";
    static constexpr const char* BOOT_COUNT = "stats_boot_count";
    static constexpr const char* BOOT_COUNT_THIS_VERSION = "stats_boot_count_this_version";
    static constexpr const char* CURRENT_INSTALL_VERSION = "current_install_version";
    static constexpr const char* ORIGINAL_INSTALL_VERSION = "original_install_version";
    static constexpr const char* SESSION_COUNT = "stats_session_count";
    static constexpr const char* SESSION_COUNT_THIS_VERSION = "stats_session_count_this_version";
    static constexpr const char* SESSION_FINISHED_TIME_STAMP = "stats_session_finished_time_stamp";
    static constexpr const char* ACCUMULATIVE_SESSION_TIME = "accumulative_session_time";
    static constexpr const char* TOTAL_NUMBER_OF_PLAYS = "total_number_of_plays";
    static constexpr const char* INTERSTITIALS_WATCHED = "interstitials_watched";

    // Counts this boot: the install time on the first one, both boot counters, and the version
    // counters start again when the build version changed.
    void Initialise(PXCore::SaveData::SaveDataManager* saveDataManager);
    // A pause ends the session and adds its length to the foreground time; a resume starts one.
    void DoOnApplicationPause(bool paused);
    // One more play this boot and ever; then CoreEvents' new-play notice.
    void RecordANewPlay();

    int32_t GetNumberOfBoots() const;
    int32_t GetNumberOfBootsThisVersion() const;
    int32_t GetNumberOfSessions() const;
    int32_t GetNumberOfSessionsThisVersion() const;
    int32_t GetTotalNumberOfPlays() const;
    int32_t GetNumberOfPlaysThisBoot() const { return m_gamesPlayedThisBoot; }
    int32_t GetInterstitialsWatched() const;
    int64_t GetInstallTime() const;
    int64_t GetLastSessionFinishedTimeStamp() const;
    int64_t GetAccumulativeSessionTime() const;
    // Epoch milliseconds of the last resume; 0 before the first.
    int64_t GetSessionStartTime() const { return m_sessionStartTime; }

private:
    int32_t ReadInt(const char* key) const;
    void WriteInt(const char* key, int32_t value);
    int64_t ReadLong(const char* key) const;
    void WriteLong(const char* key, int64_t value);
    std::string ReadString(const char* key) const;
    void WriteString(const char* key, const std::string& value);
    void AddToInt(const char* key, int32_t amount) { WriteInt(key, ReadInt(key) + amount); }

    PXCore::SaveData::SaveDataManager* m_saveDataManager = nullptr;
    int32_t m_gamesPlayedThisBoot = 0;
    int64_t m_sessionStartTime = 0;
};
} // namespace PXCore::Stats
