/*
 * Fills the score labels from ScoreManager, by one of two paths chosen by m_where. The start and
 * game screens show the current bests, and the game screen also follows ScoreChanged. The
 * game-over screen compares the finished score with the old records, then has the manager fold it
 * in, which resets the manager's score to 0.
 */
#include "gameplay/progress/ScoreWidget.h"

#include "audio/AudioManager.h"
#include "audio/AudioSoundList.h"
#include "audio/SoundListPlayback.h"
#include "core/AudioAccess.h"
#include "core/Umbrella.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "gameplay/progress/ScoreManager.h"

namespace PXGameplay
{
namespace
{
void Show(const Engine::Ref<Engine::GameObject>& object, bool show)
{
    if (Engine::GameObject* target = object.Get())
        target->SetActive(show);
}
} // namespace

void ScoreWidget::SetLabels(Engine::Ref<Engine::Text> score, Engine::Ref<Engine::Text> best,
                            Engine::Ref<Engine::Text> sessionBest)
{
    m_score = score;
    m_bestScore = best;
    m_sessionBestScore = sessionBest;
}

void ScoreWidget::SetTags(Engine::Ref<Engine::GameObject> bestTag,
                          Engine::Ref<Engine::GameObject> dailyBestTag)
{
    m_bestTag = bestTag;
    m_dailyBestTag = dailyBestTag;
}

void ScoreWidget::Start()
{
    if (m_where == TYPE::GAME)
    {
        ScoreManager::ScoreChanged.Add({this, &ScoreWidget::SetScore});
        m_listensToScore = true;
    }
    ScoreManager::PlacementChanged.Add({this, &ScoreWidget::InternalInit});
    InternalInit();
    // Set last, so an OnEnable that comes before Start does nothing. Otherwise a game-over widget
    // would refresh twice, and the second pass would read the score already reset to 0.
    m_started = true;
}

void ScoreWidget::OnEnable()
{
    if (m_started)
        InternalInit();
}

void ScoreWidget::OnDestroy()
{
    // Nothing was subscribed if Start never ran. The second flag remembers whether ScoreChanged
    // was added, so removal doesn't depend on m_where.
    if (!m_started)
        return;
    if (m_listensToScore)
        ScoreManager::ScoreChanged.Remove({this, &ScoreWidget::SetScore});
    ScoreManager::PlacementChanged.Remove({this, &ScoreWidget::InternalInit});
}

void ScoreWidget::InternalInit()
{
    if (m_where == TYPE::GAMEOVER)
    {
        RefreshGameOver();
        return;
    }
    const Engine::Ref<ScoreManager> manager = ScoreManager::Instance();
    if (!manager)
        return;
    SetScore(0);
    SetBestScore(manager->BestScore());
    SetSessionScore(manager->BestSessionScore());
}

void ScoreWidget::RefreshGameOver()
{
    const Engine::Ref<ScoreManager> manager = ScoreManager::Instance();
    if (!manager)
        return;
    // All three are read before UpdateScores, which zeroes the score and may raise both bests;
    // read later, a new record could not be detected.
    const int32_t score = manager->Score();
    const int32_t best = manager->BestScore();
    const int32_t sessionBest = manager->BestSessionScore();

    // Strictly greater, so equalling the best is no record. With best 100 and session best 80, a
    // score of 120 shows only the best tag and hides both lists; a score of 90 shows only the
    // daily tag, keeps the first list and hides the second.
    const bool newBest = best < score;
    Show(m_bestTag, newBest);
    if (newBest)
        PlayNewRecordSound();
    Show(m_dailyBestTag, !newBest && sessionBest < score);
    for (const Engine::Ref<Engine::GameObject>& object : m_toDisableOnBest)
        Show(object, !newBest);
    for (const Engine::Ref<Engine::GameObject>& object : m_toDisableOnSessionBest)
        Show(object, sessionBest >= score);

    // The labels show what was read on entry either way; the switch only orders the fold-in.
    if (m_useUpdatedRecords)
        manager->UpdateScores();
    SetScore(score);
    SetBestScore(best);
    SetSessionScore(sessionBest);
    if (!m_useUpdatedRecords)
        manager->UpdateScores();
}

void ScoreWidget::PlayNewRecordSound()
{
    PXAudio::PlaySoundListSFX(&PXAudio::AudioSoundList::NewRecord);
}

void ScoreWidget::Write(Engine::Text* label, int32_t value)
{
    if (!label)
        return;
    // m_text is a reused member, so it is cleared before each number is built.
    m_text.Clear().AppendNumber(value).Append(m_suffix).WriteTo(*label);
}

void ScoreWidget::SetScore(int32_t value)
{
    Write(m_score.Get(), value);
}

void ScoreWidget::SetBestScore(int32_t value)
{
    Write(m_bestScore.Get(), value);
}

void ScoreWidget::SetSessionScore(int32_t value)
{
    Write(m_sessionBestScore.Get(), value);
}
} // namespace PXGameplay
