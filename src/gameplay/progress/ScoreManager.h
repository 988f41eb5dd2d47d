#pragma once
#include "core/MonoSingleton.h"
#include "engine/core/Event.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace PXGameplay
{
// The run's score, the all-time best (kept in the save store) and the best of this app run, each per
// placement: a named score table such as a game mode.
class ScoreManager : public PXCore::Utils::MonoSingleton<ScoreManager>
{
    ENGINE_TYPE(PXGameplay::ScoreManager, PXCore::Utils::MonoSingleton<ScoreManager>)

public:
    // The placement name as stored; the spelling is what earlier saves hold.
    static constexpr const char* DEFAULT = "Detaulf";
    // The best-score entry name of an earlier storage form.
    static constexpr const char* BEST_SCORE = "bestScore";

    // The new run score.
    static inline Engine::Event<int32_t> ScoreChanged;
    static inline Engine::Event<> PlacementChanged;
    static void SendScoreChangedEvent(int32_t newValue) { ScoreChanged.Send(newValue); }
    static void SendPlacementChangedChangedEvent() { PlacementChanged.Send(); }

    int32_t Score() const { return m_score; }
    int32_t BestScore() const { return m_bestScore; }
    int32_t BestSessionScore() const { return m_bestSessionScore; }
    const std::string& ScorePlacement() const { return m_scorePlacement; }

    void Init() override { InternalInit(); }
    void ChangePlacement(std::string_view newPlacement);
    void AddScore(int32_t addScore);
    void SetScore(int32_t newScore);
    // The end of a run: folds the score into the bests and starts the next run at 0 (no event).
    void UpdateScores();
    // The best of the placement; no placement means the current one.
    int32_t GetBestScore(std::string_view placement = {}) const;

private:
    void InternalInit();

    int32_t m_score = 0;
    int32_t m_bestScore = 0;
    int32_t m_bestSessionScore = 0;
    std::string m_scorePlacement = DEFAULT;
    std::map<std::string, int32_t, std::less<>> m_sessionScoreSave;
};
} // namespace PXGameplay
