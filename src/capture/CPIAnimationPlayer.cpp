/*
 * Gathers animators, timelines and videos once in Awake, then turns presses into Play and releases
 * into Stop. Animators are ramped through their own speed and timelines through the global time
 * scale, while videos start or pause at once. The ramps are coroutines that advance once a frame.
 * Level completion only closes the input and does not stop what is running.
 */
#include "capture/CPIAnimationPlayer.h"

#include "capture/CPICompletedEvent.h"
#include "engine/animation/Animator.h"
#include "engine/animation/Timeline.h"
#include "engine/animation/VideoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/time/Time.h"

void CPIAnimationPlayer::Awake()
{
    PXGameplay::TouchArea::Input.Add({this, &CPIAnimationPlayer::OnInput});
    CPICompletedEvent::CPILevelComplete.Add({this, &CPIAnimationPlayer::OnLevelComplete});
    m_listening = true;

    for (const Engine::Ref<Engine::GameObject>& root : m_gameObjects)
    {
        if (Engine::GameObject* object = root.Get())
        {
            Collect(*object);
        }
    }
    // m_playing is still false here, so this stop takes animators to speed 0 and pauses videos
    // without ramping the time scale.
    Stop(0.0f);
    // Stop can leave the global time scale at 0, so Awake sets a known starting value.
    Engine::Time::SetTimeScale(1.0f);
}

// Appends without looking for duplicates, so a root nested under another listed root has its
// components entered twice.
void CPIAnimationPlayer::Collect(Engine::GameObject& root)
{
    // The root itself counts whatever its state; below it only switched-on children do.
    for (Engine::Animator* animator : root.GetComponentsInChildren<Engine::Animator>(false))
    {
        m_animators.emplace_back(animator);
    }
    for (Engine::Timeline* timeline : root.GetComponentsInChildren<Engine::Timeline>(false))
    {
        m_directors.emplace_back(timeline);
    }
    for (Engine::VideoPlayer* video : root.GetComponentsInChildren<Engine::VideoPlayer>(false))
    {
        m_videos.emplace_back(video);
    }
}

void CPIAnimationPlayer::OnDestroy()
{
    if (m_listening)
    {
        PXGameplay::TouchArea::Input.Remove({this, &CPIAnimationPlayer::OnInput});
        CPICompletedEvent::CPILevelComplete.Remove({this, &CPIAnimationPlayer::OnLevelComplete});
        m_listening = false;
    }
}

void CPIAnimationPlayer::OnInput(PXGameplay::TouchArea::PressType press)
{
    if (!m_enabled)
    {
        return;
    }
    // Press types other than DOWN all count as a release.
    if (press == PXGameplay::TouchArea::PressType::DOWN)
    {
        Play(m_playStopTime);
    }
    else
    {
        Stop(m_playStopTime);
    }
}

void CPIAnimationPlayer::OnLevelComplete()
{
    // From here a release no longer reaches Stop, so content that completes under a held finger
    // keeps playing.
    m_enabled = false;
}

void CPIAnimationPlayer::Play(float time)
{
    for (const Engine::Ref<Engine::Animator>& animator : m_animators)
    {
        StartCoroutine(SpeedOnTime(animator, 0.0f, 1.0f, time));
    }
    // m_playing is never cleared, so it means "started once", not "running now". Timelines get
    // Play() only the first time; later presses resume them by raising the time scale, because
    // Stop does not pause them.
    if (m_playing)
    {
        if (!m_directors.empty())
        {
            StartCoroutine(TimeScaleOnTime(0.0f, 1.0f, time));
        }
    }
    else
    {
        for (const Engine::Ref<Engine::Timeline>& director : m_directors)
        {
            if (Engine::Timeline* timeline = director.Get())
            {
                timeline->Play();
            }
        }
    }
    for (const Engine::Ref<Engine::VideoPlayer>& video : m_videos)
    {
        if (Engine::VideoPlayer* player = video.Get())
        {
            player->Play();
        }
    }
    m_playing = true;
}

void CPIAnimationPlayer::Stop(float time)
{
    for (const Engine::Ref<Engine::Animator>& animator : m_animators)
    {
        StartCoroutine(SpeedOnTime(animator, 1.0f, 0.0f, time));
    }
    // One ramp serves all timelines, since the scale is global. Before the first Play there is
    // nothing to slow down, so the scale is left alone.
    if (m_playing && !m_directors.empty())
    {
        StartCoroutine(TimeScaleOnTime(1.0f, 0.0f, time));
    }
    for (const Engine::Ref<Engine::VideoPlayer>& video : m_videos)
    {
        if (Engine::VideoPlayer* player = video.Get())
        {
            player->Pause();
        }
    }
}

Engine::Routine CPIAnimationPlayer::SpeedOnTime(Engine::Ref<Engine::Animator> animator, float init, float end,
                                                float time)
{
    float elapsed = 0.0f;
    // With init 0, end 1, time 1 and frames of 0.25 s the speeds are 0, 0.25, 0.5, 0.75 and then 1
    // after the loop. A time of 0 skips the loop, which also avoids dividing by it.
    while (elapsed < time)
    {
        // Resolved again on each pass, because the animator can go away while the ramp waits for a
        // frame.
        if (Engine::Animator* target = animator.Get())
        {
            target->SetSpeed(Engine::Math::Lerp(init, end, elapsed / time));
        }
        elapsed += Engine::Time::UnscaledDeltaTime();
        co_await Engine::NextFrame{};
    }
    if (Engine::Animator* target = animator.Get())
    {
        target->SetSpeed(end);
    }
}

Engine::Routine CPIAnimationPlayer::TimeScaleOnTime(float init, float end, float time)
{
    float elapsed = 0.0f;
    while (elapsed < time)
    {
        Engine::Time::SetTimeScale(Engine::Math::Lerp(init, end, elapsed / time));
        elapsed += Engine::Time::UnscaledDeltaTime();
        co_await Engine::NextFrame{};
    }
    // The loop ends without applying the end value, so it is set exactly here.
    Engine::Time::SetTimeScale(end);
}
