#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "gameplay/progress/LabelText.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
class GameObject;
class Text;
} // namespace Engine

namespace PXGameplay
{
// Shows the score manager's numbers on the start, game or game-over screen. On the game-over screen it
// marks a new best or a best of this app run, plays "NewRecord" on a new best and folds the run's score
// into the records.
class ScoreWidget : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::ScoreWidget, Engine::Behaviour)

public:
    enum class TYPE : int32_t
    {
        START = 0,
        GAME = 1,
        GAMEOVER = 2,
    };

    // Each writes the number and the suffix into its label, if there is one.
    void SetScore(int32_t value);
    void SetBestScore(int32_t value);
    void SetSessionScore(int32_t value);

    // For rigs built in code (set before the object is switched on).
    void SetWhere(TYPE where) { m_where = where; }
    void SetLabels(Engine::Ref<Engine::Text> score, Engine::Ref<Engine::Text> best,
                   Engine::Ref<Engine::Text> sessionBest);
    void SetTags(Engine::Ref<Engine::GameObject> bestTag, Engine::Ref<Engine::GameObject> dailyBestTag);
    void SetUseUpdatedRecords(bool useUpdated) { m_useUpdatedRecords = useUpdated; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void InternalInit();
    void RefreshGameOver();
    void Write(Engine::Text* label, int32_t value);
    static void PlayNewRecordSound();

    TYPE m_where = TYPE::START;                                            // designer-set
    Engine::Ref<Engine::Text> m_score;                                     // designer-set
    Engine::Ref<Engine::Text> m_bestScore;                                 // designer-set
    Engine::Ref<Engine::Text> m_sessionBestScore;                          // designer-set
    std::string m_suffix;                                                  // designer-set
    Engine::Ref<Engine::GameObject> m_bestTag;                             // designer-set
    Engine::Ref<Engine::GameObject> m_dailyBestTag;                        // designer-set
    std::vector<Engine::Ref<Engine::GameObject>> m_toDisableOnBest;        // designer-set
    std::vector<Engine::Ref<Engine::GameObject>> m_toDisableOnSessionBest; // designer-set
    bool m_useUpdatedRecords = false;                                      // designer-set
    bool m_tallyScore = true;                                              // designer-set
    bool m_tallyBests = true;                                              // designer-set
    bool m_started = false;
    bool m_listensToScore = false;
    LabelText m_text;
    ENGINE_FIELDS(m_where, m_score, m_bestScore, m_sessionBestScore, m_suffix, m_bestTag, m_dailyBestTag,
                  m_toDisableOnBest, m_toDisableOnSessionBest, m_useUpdatedRecords, m_tallyScore,
                  m_tallyBests)
};
} // namespace PXGameplay

ENGINE_ENUM_NAMES(PXGameplay::ScoreWidget::TYPE, "START", "GAME", "GAMEOVER")
