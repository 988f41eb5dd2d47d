#pragma once
#include "engine/math/Types.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Engine
{
class InputState;

struct DeviceInfo
{
    std::string name = "Desktop";
    std::string model = "Desktop";
    std::string operatingSystem = "Linux";
    std::string processorType = "unknown";
    int32_t processorCount = 1;
    int32_t systemMemoryMB = 0;
    std::string uniqueIdentifier = "0";
    std::string deviceType = "Desktop"; // "Handheld" on a phone
    int32_t processorFrequencyMHz = 0;  // 0 when the system does not say
    int32_t graphicsMemoryMB = 0;       // 0 when the driver does not say
};

enum class NetworkReachability
{
    NotReachable,
    ReachableViaCarrierDataNetwork,
    ReachableViaLocalAreaNetwork,
};

// What the platform reports from one poll of its events.
struct PlatformEvents
{
    bool quitRequested = false;
    std::optional<bool> paused; // set when focus was lost (true) or regained (false)
    bool memoryWarning = false; // the system asks the app to give memory back
};

// The one seam to the outside: window, events, screen, device facts. SdlPlatform serves a desktop
// (and headless pictures), BrowserPlatform the browser build; NullPlatform serves tests.
class Platform
{
public:
    virtual ~Platform() = default;

    // Feeds pointer, touch and text events into the input state and reports lifecycle notices.
    virtual PlatformEvents PollEvents(InputState& input) = 0;
    // Called after rendering; a windowed platform swaps its buffers here.
    virtual void Present() {}
    // Whether the window system can show just a part of the next frame, the rest of the window keeping
    // what it shows: then a frame drawn in part is handed to the window only in that part, and
    // PresentPart shows it. Only where the window keeps the last frame (KeepsLastFrame).
    virtual bool PresentsParts() const { return false; }
    // Shows the pixels of `part` (screen pixels, origin bottom-left) of a frame copied to the window
    // only there; called instead of Present where PresentsParts.
    virtual void PresentPart(const Rect& part) { Present(); }
    // Called at the end of every frame, drawn or not; a window sleeps here to keep to its frame rate.
    virtual void PaceFrame() {}
    // Whether the screen still shows the last frame presented, so a frame that would look the same
    // need not be drawn or presented again: a paced window, until the window system has lost what it
    // showed (exposed, resized). Elsewhere (headless pictures, uncapped runs) every frame is drawn.
    virtual bool KeepsLastFrame() const { return false; }
    // Whether the game stands still while the app is paused (a desktop window that lost focus): its
    // frames then only take events, so nothing moves and nothing is drawn until it comes back.
    virtual bool HoldsGameWhilePaused() const { return false; }
    virtual bool HasGraphics() const { return false; }
    // Whether anybody sees the window: a headless one shows nothing, so the renderer keeps each frame in
    // its own frame buffer (where pictures are read) and does not copy it to the window.
    virtual bool ShowsFrames() const { return HasGraphics(); }

    virtual Vec2 ScreenSize() const = 0;
    virtual float Dpi() const { return 160.0f; }
    // The part of the screen clear of notches and rounded corners, in pixels, origin bottom-left.
    virtual Rect SafeArea() const
    {
        const Vec2 size = ScreenSize();
        return {0.0f, 0.0f, size.x, size.y};
    }
    virtual DeviceInfo Device() const { return {}; }
    virtual NetworkReachability InternetReachability() const
    {
        return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    virtual std::string LanguageCode() const { return "en"; }
    virtual std::string Region() const { return "US"; }
    virtual bool SupportsVibration() const { return false; }
    virtual void Vibrate(int32_t milliseconds) {}
    virtual std::string Clipboard() const { return m_clipboard; }
    virtual void SetClipboard(std::string text) { m_clipboard = std::move(text); }
    // Opening a URL needs a browser; platforms without one log the request.
    virtual void OpenURL(const std::string& url);
    // Shows or hides the system pointer over the window (Engine::Cursor calls it); nothing without one.
    virtual void SetCursorVisible(bool visible) {}

private:
    std::string m_clipboard;
};
} // namespace Engine
