#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "gameplay/kit/TouchArea.h"

#include <vector>

namespace Engine
{
class Animator;
class GameObject;
class Timeline;
class VideoPlayer;
} // namespace Engine

// Plays the capture content (state machines, timelines, videos under the designer's roots) only while
// a finger is held on the touch area, ramping playback in and out so the footage looks player-driven.
class CPIAnimationPlayer : public Engine::Behaviour
{
    ENGINE_TYPE(CPIAnimationPlayer, Engine::Behaviour)

public:
    void SetGameObjects(std::vector<Engine::Ref<Engine::GameObject>> roots)
    {
        m_gameObjects = std::move(roots);
    }
    void SetPlayStopTime(float seconds) { m_playStopTime = seconds; }
    float PlayStopTime() const { return m_playStopTime; }
    bool InputEnabled() const { return m_enabled; }
    bool IsPlaying() const { return m_playing; }

    const std::vector<Engine::Ref<Engine::Animator>>& Animators() const { return m_animators; }
    const std::vector<Engine::Ref<Engine::Timeline>>& Directors() const { return m_directors; }
    const std::vector<Engine::Ref<Engine::VideoPlayer>>& Videos() const { return m_videos; }

    void Play(float time);
    void Stop(float time);

    // Ramps run in real time so that a global time-scale ramp cannot slow itself down. Running ramps
    // are never cancelled: a quick press and release leaves two ramps until the older one ends.
    Engine::Routine SpeedOnTime(Engine::Ref<Engine::Animator> animator, float init, float end, float time);
    Engine::Routine TimeScaleOnTime(float init, float end, float time);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnInput(PXGameplay::TouchArea::PressType press);
    void OnLevelComplete();
    void Collect(Engine::GameObject& root);

    std::vector<Engine::Ref<Engine::GameObject>> m_gameObjects; // designer-set
    float m_playStopTime = 0.0f;                                // designer-set
    std::vector<Engine::Ref<Engine::Animator>> m_animators;
    std::vector<Engine::Ref<Engine::Timeline>> m_directors;
    std::vector<Engine::Ref<Engine::VideoPlayer>> m_videos;
    bool m_enabled = true;
    bool m_playing = false;
    bool m_listening = false;

    ENGINE_FIELDS(m_gameObjects, m_playStopTime)
};
