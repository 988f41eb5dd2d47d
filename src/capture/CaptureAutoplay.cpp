/*
 * Sends timed press and release events to the touch area while a capture is recorded. BeforeFrame
 * turns its own call count into seconds and picks hold or release from them, so it has to run once
 * per frame. The completion event ends the pattern and starts the closing wait. Done() turns true
 * after that wait or at the time limit.
 */
#include "capture/CaptureAutoplay.h"

#include "capture/CPIAnimationPlayer.h"
#include "capture/CPICompletedEvent.h"
#include "engine/animation/Timeline.h"
#include "engine/core/Object.h"
#include "gameplay/kit/TouchArea.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double HOLD_SECONDS = 2.0;
constexpr double RELEASE_SECONDS = 0.5;
constexpr double OVERLAY_SECONDS = 1.5; // the overlay on screen before the recording ends
// Upper limit for content that never reports completion.
constexpr double GIVE_UP_SECONDS = 600.0;
} // namespace

CaptureAutoplay::CaptureAutoplay(double framesPerSecond) : m_fps(framesPerSecond)
{
    CPICompletedEvent::CPILevelComplete.Add({this, &CaptureAutoplay::OnComplete});
}

CaptureAutoplay::~CaptureAutoplay()
{
    CPICompletedEvent::CPILevelComplete.Remove({this, &CaptureAutoplay::OnComplete});
    // Completion can arrive during a hold, so the finger may still be down; listeners get the
    // matching release here.
    if (m_held)
        PXGameplay::TouchArea::SendInputEvent(PXGameplay::TouchArea::PressType::UP);
}

bool CaptureAutoplay::SceneIsCapture()
{
    return static_cast<bool>(Engine::Object::FindObjectOfType<CPIAnimationPlayer>());
}

void CaptureAutoplay::OnComplete()
{
    // Only the first completion counts, as a repeat would start the overlay wait again.
    if (!m_completed)
    {
        m_completed = true;
        m_completedAt = m_frame;
    }
}

void CaptureAutoplay::BeforeFrame()
{
    if (m_done)
        return;
    const double seconds = static_cast<double>(m_frame) / m_fps;
    if (m_completed)
    {
        // At 30 frames per second the wait is 45 frames: completed at frame 100, done at frame
        // 145.
        m_done = static_cast<double>(m_frame - m_completedAt) / m_fps >= OVERLAY_SECONDS;
    }
    else if (seconds >= GIVE_UP_SECONDS)
    {
        m_done = true;
    }
    else
    {
        // One cycle lasts 2.5 s. At 30 frames per second, frame 60 gives phase 2.0 and lifts the
        // finger; frame 75 gives phase 0 and presses again.
        const double phase = std::fmod(seconds, HOLD_SECONDS + RELEASE_SECONDS);
        const bool hold = phase < HOLD_SECONDS;
        // Events go out only on a change; the first is a DOWN at frame 0.
        if (hold != m_held)
        {
            m_held = hold;
            PXGameplay::TouchArea::SendInputEvent(hold ? PXGameplay::TouchArea::PressType::DOWN
                                                       : PXGameplay::TouchArea::PressType::UP);
        }
    }
    ++m_frame;
}

int64_t CaptureAutoplay::EstimatedFrames() const
{
    double content = 0.0;
    const auto players = Engine::Object::FindObjectsOfType<CPIAnimationPlayer>();
    for (const Engine::Ref<CPIAnimationPlayer>& player : players)
        for (const Engine::Ref<Engine::Timeline>& timeline : player->Directors())
            if (timeline)
                content = std::max(content, timeline->Duration());
    // Content advances only while held (ramps aside), so the real length stretches by the duty cycle.
    const double seconds = content * (HOLD_SECONDS + RELEASE_SECONDS) / HOLD_SECONDS + OVERLAY_SECONDS;
    // For 8 s of content: 8 * 2.5 / 2 + 1.5 = 11.5 s, which is 345 frames at 30 per second.
    // Without timelines only the overlay time remains.
    return static_cast<int64_t>(std::ceil(seconds * m_fps));
}
