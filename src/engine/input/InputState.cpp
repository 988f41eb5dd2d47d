/*
 * Turns events queued between frames into the input state of one frame. The feeding calls only
 * append to m_queue or to the pending text, back and scroll fields, so a query sees nothing new
 * until BeginFrame runs. BeginFrame applies the queue in arrival order to m_fingers and moves the
 * pending fields into the ones the queries read. EndFrame, or the next BeginFrame, clears whatever
 * belongs to a single frame.
 */
#include "engine/input/InputState.h"

#include <stdexcept>

namespace Engine
{
// Runs before an event is queued, because BeginFrame indexes its arrays with the finger number
// unchecked.
void InputState::CheckFinger(int32_t finger)
{
    if (finger < 0 || finger >= MAX_FINGERS)
        throw std::out_of_range("InputState: finger " + std::to_string(finger) + " is outside 0.." +
                                std::to_string(MAX_FINGERS - 1) + "; the event is not queued");
}

void InputState::PressButton(int32_t finger, Vec2 pos)
{
    CheckFinger(finger);
    m_queue.push_back({EventKind::Press, finger, pos});
}

void InputState::ReleaseButton(int32_t finger, Vec2 pos)
{
    CheckFinger(finger);
    m_queue.push_back({EventKind::Release, finger, pos});
}

void InputState::MovePointer(Vec2 pos, int32_t finger)
{
    CheckFinger(finger);
    m_queue.push_back({EventKind::Move, finger, pos});
}

void InputState::AddText(const std::string& utf8)
{
    m_pendingText += utf8;
}

void InputState::PressBack()
{
    m_pendingBack = true;
}

void InputState::Scroll(Vec2 delta)
{
    m_pendingScroll += delta;
}

// Adds each step to the delta, so several moves in one frame sum up: x going 10, 14, 11 gives 4 -
// 3 = 1.
void InputState::MoveFinger(int32_t finger, Vec2 pos)
{
    Finger& f = m_fingers[finger];
    if (finger == 0)
        m_pointerDelta += pos - f.position;
    f.position = pos;
}

void InputState::BeginFrame()
{
    // Also covers a frame loop that skipped EndFrame: old flags never leak into the new frame.
    ClearFrameFlags();

    // A release that follows a press of the same finger in this batch waits for the next frame, and with
    // it everything that finger does afterwards, so the finger's events keep their order.
    std::array<bool, MAX_FINGERS> pressedNow{};
    std::array<bool, MAX_FINGERS> deferred{};
    std::vector<Event>& later = m_later;
    // After the last swap this list still holds events that were already handled.
    later.clear();
    for (const Event& e : m_queue)
    {
        if (deferred[e.finger])
        {
            later.push_back(e);
            continue;
        }
        Finger& f = m_fingers[e.finger];
        switch (e.kind)
        {
        case EventKind::Press:
            // A second press while held counts as motion and raises no new down flag.
            if (f.held)
            {
                MoveFinger(e.finger, e.position);
                break;
            }
            f.held = true;
            f.down = true;
            // Set directly instead of through MoveFinger, so landing adds nothing to the pointer
            // delta.
            f.position = e.position;
            pressedNow[e.finger] = true;
            break;
        case EventKind::Release:
            if (!f.held)
                break;
            // Press, release, press in one batch: this frame shows down, and the other two events
            // wait. The next frame applies both, so up and down are set together and the finger
            // ends held.
            if (pressedNow[e.finger])
            {
                deferred[e.finger] = true;
                later.push_back(e);
                break;
            }
            MoveFinger(e.finger, e.position);
            f.held = false;
            f.up = true;
            break;
        case EventKind::Move:
            MoveFinger(e.finger, e.position);
            break;
        }
    }
    // The deferred events become the queue; both lists keep their room for the frames to come.
    m_queue.swap(later);

    m_text = std::move(m_pendingText);
    // A moved-from string has unspecified contents, so it must be emptied before more text is
    // appended.
    m_pendingText.clear();
    m_backPressed = m_pendingBack;
    m_pendingBack = false;
    m_scrollDelta = m_pendingScroll;
    m_pendingScroll = Vec2(0.0f);
}

void InputState::ClearFrameFlags()
{
    for (Finger& f : m_fingers)
    {
        f.down = false;
        f.up = false;
    }
    m_pointerDelta = Vec2(0.0f);
    m_scrollDelta = Vec2(0.0f);
    m_text.clear();
    m_backPressed = false;
}

void InputState::EndFrame()
{
    ClearFrameFlags();
}

void InputState::Reset()
{
    ClearFrameFlags();
    // m_later needs no clearing here, since BeginFrame empties it before use.
    m_fingers = {};
    m_queue.clear();
    m_pendingText.clear();
    m_pendingBack = false;
    m_pendingScroll = Vec2(0.0f);
}

bool InputState::ButtonDown(int32_t finger) const
{
    return finger >= 0 && finger < MAX_FINGERS && m_fingers[finger].down;
}

bool InputState::ButtonUp(int32_t finger) const
{
    return finger >= 0 && finger < MAX_FINGERS && m_fingers[finger].up;
}

bool InputState::ButtonHeld(int32_t finger) const
{
    return finger >= 0 && finger < MAX_FINGERS && m_fingers[finger].held;
}

Vec2 InputState::FingerPosition(int32_t finger) const
{
    return finger >= 0 && finger < MAX_FINGERS ? m_fingers[finger].position : Vec2(0.0f);
}

int32_t InputState::TouchCount() const
{
    int32_t count = 0;
    for (const Finger& f : m_fingers)
        count += f.held ? 1 : 0;
    return count;
}

// A finger released this frame no longer counts, and scrolling does not count either.
bool InputState::AnyKey() const
{
    return TouchCount() > 0 || !m_text.empty() || m_backPressed;
}
} // namespace Engine
