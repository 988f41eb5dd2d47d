#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "gameplay/progress/LabelText.h"

#include <cstdint>
#include <string>

namespace Engine
{
class Image;
class Text;
} // namespace Engine

namespace PXGameplay
{
// A bar that fills towards the experience manager's progress fraction, step by step, with the current
// and the next level beside it. A level-up snaps the bar to the new level's fraction.
class ExperienceWidget : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::ExperienceWidget, Engine::Behaviour)

public:
    void Init();
    void SetValue(float newValue, bool animate);
    void HandleXPChanged(float obj);
    void HandleLevelUp(int32_t obj, int32_t reward);

    float ShownFill() const { return m_followValue; }
    float TargetFill() const { return m_value; }

    // For rigs built in code (set before the object is switched on).
    void SetParts(Engine::Ref<Engine::Text> levelText, Engine::Ref<Engine::Text> nextLevelText,
                  Engine::Ref<Engine::Image> progressImage);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine Fill();
    void WriteLevel(Engine::Text* label, int32_t shownLevel);
    void ShowFill();

    Engine::Ref<Engine::Text> m_levelText;      // designer-set
    Engine::Ref<Engine::Text> m_nextLevelText;  // designer-set
    Engine::Ref<Engine::Image> m_progressImage; // designer-set
    std::string m_prefix;                       // designer-set
    std::string m_suffix;                       // designer-set
    int32_t m_valueInterpSpeed = 4;             // designer-set
    float m_valueDelay = 0.03f;                 // designer-set
    float m_stepValue = 0.02f;                  // designer-set
    float m_value = 0.0f;
    float m_followValue = 0.0f;
    bool m_listening = false;
    LabelText m_text;
    ENGINE_FIELDS(m_levelText, m_nextLevelText, m_progressImage, m_prefix, m_suffix, m_valueInterpSpeed,
                  m_valueDelay, m_stepValue)
};
} // namespace PXGameplay
