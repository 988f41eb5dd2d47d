/*
 * Turns boot, pause and resume notices into counters and time stamps in the save store. Initialise
 * has to come first, since it sets the store that the Read and Write helpers go through. Two
 * values live in memory only and start again with the process: the plays of this boot and the
 * start of the current session.
 */
#include "core/UseStatsManager.h"

#include "core/CoreEvents.h"
#include "core/save_data/SaveDataManager.h"
#include "engine/core/Application.h"
#include "engine/time/Clock.h"

namespace PXCore::Stats
{
namespace
{
int64_t Now()
{
    return Engine::Application::GetClock().EpochMilliseconds();
}
} // namespace

void UseStatsManager::Initialise(PXCore::SaveData::SaveDataManager* saveDataManager)
{
    m_saveDataManager = saveDataManager;
    // Zero stands for "not written yet", so the stamp is set once and later boots leave it alone.
    if (ReadLong(INSTALL_TIME) == 0)
        WriteLong(INSTALL_TIME, Now());
    AddToInt(BOOT_COUNT, 1);
    AddToInt(BOOT_COUNT_THIS_VERSION, 1);
    if (ReadString(CURRENT_INSTALL_VERSION) != BUILD_VERSION)
    {
        WriteInt(SESSION_COUNT_THIS_VERSION, 0);
        WriteInt(BOOT_COUNT_THIS_VERSION, 0);
        WriteString(CURRENT_INSTALL_VERSION, BUILD_VERSION);
    }
    // Written once and then kept, so after an update it still names the build that first stored
    // it.
    if (ReadString(ORIGINAL_INSTALL_VERSION).empty())
        WriteString(ORIGINAL_INSTALL_VERSION, BUILD_VERSION);
}

void UseStatsManager::DoOnApplicationPause(bool paused)
{
    // One clock reading serves both the finish stamp and the session length. A resume at 1,000,000
    // and a pause at 1,060,000 add 60,000 milliseconds.
    const int64_t now = Now();
    if (paused)
    {
        WriteLong(SESSION_FINISHED_TIME_STAMP, now);
        // Without a resume since the boot there is no session to measure; counting from 0 would add
        // the whole epoch.
        if (m_sessionStartTime != 0)
            WriteLong(ACCUMULATIVE_SESSION_TIME,
                      ReadLong(ACCUMULATIVE_SESSION_TIME) + (now - m_sessionStartTime));
        return;
    }
    AddToInt(SESSION_COUNT, 1);
    AddToInt(SESSION_COUNT_THIS_VERSION, 1);
    // Held in memory only, so a session that ends without a pause notice adds nothing to the
    // stored time.
    m_sessionStartTime = now;
}

void UseStatsManager::RecordANewPlay()
{
    // Both counts are updated before the notice goes out, so a listener that asks for them sees
    // the new play.
    ++m_gamesPlayedThisBoot;
    AddToInt(TOTAL_NUMBER_OF_PLAYS, 1);
    PXCore::Events::CoreEvents::SendNewPlayRecordedEvent();
}

int32_t UseStatsManager::GetNumberOfBoots() const
{
    return ReadInt(BOOT_COUNT);
}
int32_t UseStatsManager::GetNumberOfBootsThisVersion() const
{
    return ReadInt(BOOT_COUNT_THIS_VERSION);
}
int32_t UseStatsManager::GetNumberOfSessions() const
{
    return ReadInt(SESSION_COUNT);
}
int32_t UseStatsManager::GetNumberOfSessionsThisVersion() const
{
    return ReadInt(SESSION_COUNT_THIS_VERSION);
}
int32_t UseStatsManager::GetTotalNumberOfPlays() const
{
    return ReadInt(TOTAL_NUMBER_OF_PLAYS);
}
int32_t UseStatsManager::GetInterstitialsWatched() const
{
    return ReadInt(INTERSTITIALS_WATCHED);
}
int64_t UseStatsManager::GetInstallTime() const
{
    return ReadLong(INSTALL_TIME);
}
int64_t UseStatsManager::GetLastSessionFinishedTimeStamp() const
{
    return ReadLong(SESSION_FINISHED_TIME_STAMP);
}
int64_t UseStatsManager::GetAccumulativeSessionTime() const
{
    return ReadLong(ACCUMULATIVE_SESSION_TIME);
}

// Without a store AddToInt reads 0 here and its write is dropped, so nothing piles up in memory.
int32_t UseStatsManager::ReadInt(const char* key) const
{
    return m_saveDataManager ? m_saveDataManager->GetInt(key, "", 0) : 0;
}

void UseStatsManager::WriteInt(const char* key, int32_t value)
{
    if (m_saveDataManager)
        m_saveDataManager->SetInt(key, "", value);
}

// Epoch milliseconds are above a trillion and do not fit the 32 bits of ReadInt.
int64_t UseStatsManager::ReadLong(const char* key) const
{
    return m_saveDataManager ? m_saveDataManager->GetLong(key, "", 0) : 0;
}

void UseStatsManager::WriteLong(const char* key, int64_t value)
{
    if (m_saveDataManager)
        m_saveDataManager->SetLong(key, "", value);
}

std::string UseStatsManager::ReadString(const char* key) const
{
    return m_saveDataManager ? m_saveDataManager->GetString(key, "", "") : std::string();
}

void UseStatsManager::WriteString(const char* key, const std::string& value)
{
    if (m_saveDataManager)
        m_saveDataManager->SetString(key, "", value);
}
} // namespace PXCore::Stats
