/*
 * Keeps one run's score and folds it into two records per placement: an all-time best in
 * ProgressStore and a session best in a map held in memory. A placement change reloads the cached
 * numbers, score changes go out as events, and UpdateScores closes the run.
 */
#include "gameplay/progress/ScoreManager.h"

#include "core/save_data/BucketGameplaySubmodule.h"
#include "gameplay/progress/ProgressStore.h"

namespace PXGameplay
{
void ScoreManager::InternalInit()
{
    m_score = 0;
    const auto session = m_sessionScoreSave.find(m_scorePlacement);
    m_bestSessionScore = session == m_sessionScoreSave.end() ? 0 : session->second;
    m_bestScore =
        ProgressStore::GetInt(BucketGameplaySubmodule::SCORE_MANAGER_BEST_SCORE, 0, m_scorePlacement);
}

void ScoreManager::ChangePlacement(std::string_view newPlacement)
{
    // The same name returns early, so the running score survives; a real change resets it to 0
    // without folding it in.
    if (newPlacement == m_scorePlacement)
        return;
    m_scorePlacement = newPlacement;
    InternalInit();
    // Sent after the reload, so listeners already read the new placement's numbers.
    SendPlacementChangedChangedEvent();
}

void ScoreManager::AddScore(int32_t addScore)
{
    m_score += addScore;
    SendScoreChangedEvent(m_score);
}

void ScoreManager::SetScore(int32_t newScore)
{
    if (newScore == m_score)
        return;
    m_score = newScore;
    SendScoreChangedEvent(m_score);
}

void ScoreManager::UpdateScores()
{
    // Each record is tested by itself: with best 100, session best 40 and score 70, only the
    // session best moves, to 70.
    if (m_score > m_bestScore)
    {
        m_bestScore = m_score;
        ProgressStore::SetInt(BucketGameplaySubmodule::SCORE_MANAGER_BEST_SCORE, m_bestScore,
                              m_scorePlacement);
    }
    if (m_score > m_bestSessionScore)
    {
        m_bestSessionScore = m_score;
        m_sessionScoreSave.insert_or_assign(m_scorePlacement, m_score);
    }
    m_score = 0;
}

int32_t ScoreManager::GetBestScore(std::string_view placement) const
{
    if (placement.empty() || placement == m_scorePlacement)
        return m_bestScore;
    return ProgressStore::GetInt(BucketGameplaySubmodule::SCORE_MANAGER_BEST_SCORE, 0, placement);
}
} // namespace PXGameplay
