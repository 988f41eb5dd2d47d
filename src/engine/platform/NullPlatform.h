#pragma once
#include "engine/platform/Platform.h"

namespace Engine
{
// No window, no GL, no device: for unit tests. Lifecycle notices are raised by the test.
class NullPlatform final : public Platform
{
public:
    explicit NullPlatform(Vec2 screenSize = {720.0f, 1280.0f}) : m_screenSize(screenSize), m_safeArea{0, 0, screenSize.x, screenSize.y} {}

    PlatformEvents PollEvents(InputState& input) override
    {
        PlatformEvents events = m_pending;
        m_pending = {};
        return events;
    }
    Vec2 ScreenSize() const override { return m_screenSize; }
    Rect SafeArea() const override { return m_safeArea; }
    NetworkReachability InternetReachability() const override { return m_reachability; }

    void SetScreenSize(Vec2 size) { m_screenSize = size, m_safeArea = {0, 0, size.x, size.y}; }
    void SetSafeArea(Rect area) { m_safeArea = area; }
    void SetReachability(NetworkReachability r) { m_reachability = r; }
    // Delivered at the next frame's poll, as a real platform would.
    void RequestQuit() { m_pending.quitRequested = true; }
    void SetPaused(bool paused) { m_pending.paused = paused; }
    void RaiseMemoryWarning() { m_pending.memoryWarning = true; }

private:
    Vec2 m_screenSize;
    Rect m_safeArea;
    NetworkReachability m_reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    PlatformEvents m_pending;
};
} // namespace Engine
