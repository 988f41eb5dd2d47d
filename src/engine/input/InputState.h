#pragma once
#include "engine/math/Types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine
{
// Pointer, text and back-button state for one frame, fed by the platform (or an InputSimulator) and read
// through Input. Events queue up between frames; BeginFrame turns them into this frame's state and
// EndFrame clears the this-frame flags again. Finger 0 is the mouse pointer on a desktop.
//
// A press and release of the same finger queued for one frame are split over two frames (down and held in
// the first, up in the next), so a quick tap is never lost.
class InputState
{
public:
    static constexpr int32_t MAX_FINGERS = 10;

    // The event queue has room for a busy frame's events from the start, so a first touch in play
    // allocates nothing.
    InputState()
    {
        m_queue.reserve(4 * MAX_FINGERS);
        m_later.reserve(4 * MAX_FINGERS);
    }

    // ---- Feeding (platform, frame loop, simulator) ----
    // The finger-taking calls throw std::out_of_range for a finger outside 0..MAX_FINGERS-1.

    // A finger lands (or the mouse button goes down) at pos. It does not count as pointer motion: a finger
    // that lands somewhere new has not moved there. Pressing a held finger only moves it.
    void PressButton(int32_t finger, Vec2 pos);
    // A finger lifts at pos; a release of a finger that is not down is ignored.
    void ReleaseButton(int32_t finger, Vec2 pos);
    // The finger (or the hovering mouse, finger 0) moves to pos. Motion of finger 0 feeds the mouse axes.
    void MovePointer(Vec2 pos, int32_t finger = 0);
    void AddText(const std::string& utf8);
    void PressBack();
    // Wheel or trackpad scroll, in wheel steps (y up).
    void Scroll(Vec2 delta);

    // Applies the queued events: computes this frame's down/up flags, positions, motion and text.
    void BeginFrame();
    // Clears the this-frame flags (down, up, motion, scroll, text, back); held fingers stay held.
    void EndFrame();
    // Forgets everything, queued events and held fingers included (focus loss, tests).
    void Reset();

    // ---- Queries for the current frame; an out-of-range finger reads as not pressed ----

    bool ButtonDown(int32_t finger) const;
    bool ButtonUp(int32_t finger) const;
    bool ButtonHeld(int32_t finger) const;
    // Pixels, origin bottom-left. The mouse pointer is finger 0.
    Vec2 PointerPosition() const { return m_fingers[0].position; }
    // Last known position of a finger; (0, 0) for an out-of-range finger.
    Vec2 FingerPosition(int32_t finger) const;
    // Finger 0's motion this frame in pixels.
    Vec2 PointerDelta() const { return m_pointerDelta; }
    Vec2 ScrollDelta() const { return m_scrollDelta; }
    // Fingers held this frame.
    int32_t TouchCount() const;
    const std::string& Text() const { return m_text; }
    bool BackPressed() const { return m_backPressed; }
    // Any finger held, text typed or back pressed this frame.
    bool AnyKey() const;

private:
    enum class EventKind
    {
        Press,
        Release,
        Move
    };
    struct Event
    {
        EventKind kind;
        int32_t finger;
        Vec2 position;
    };
    struct Finger
    {
        bool held = false;
        bool down = false;
        bool up = false;
        Vec2 position{0.0f, 0.0f};
    };

    static void CheckFinger(int32_t finger);
    void ClearFrameFlags();
    void MoveFinger(int32_t finger, Vec2 pos);

    std::array<Finger, MAX_FINGERS> m_fingers{};
    std::vector<Event> m_queue;
    std::vector<Event> m_later; // a frame's deferred events while the queue is read
    std::string m_pendingText;
    bool m_pendingBack = false;
    Vec2 m_pendingScroll{0.0f, 0.0f};

    Vec2 m_pointerDelta{0.0f, 0.0f};
    Vec2 m_scrollDelta{0.0f, 0.0f};
    std::string m_text;
    bool m_backPressed = false;
};
} // namespace Engine
