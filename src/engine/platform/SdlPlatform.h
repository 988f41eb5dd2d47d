#pragma once
#include "engine/platform/Platform.h"

#include <memory>
#include <stdexcept>
#include <string>

namespace Engine
{
// No GL context could be made (no display, no driver, too old a GL). The message is one line.
class GraphicsUnavailableError : public std::runtime_error
{
public:
    explicit GraphicsUnavailableError(const std::string& what) : std::runtime_error(what) {}
};

struct SdlPlatformOptions
{
    bool headless = false; // SDL's offscreen video driver: no X, no Wayland, same renderer
    int32_t width = 720;
    int32_t height = 1280;
    // A simulated notch and home bar: pixels kept clear at the top and bottom of the safe area.
    float safeAreaTop = 0.0f;
    float safeAreaBottom = 0.0f;
    std::string title = "stumpcut";
    // Try desktop GL 3.3 core before GLES 3.0 (what a desktop without GLES gets; tests use it to run
    // the same shaders down that path).
    bool preferDesktopGL = false;
    // Frames a second a window keeps to: 0 for the display's refresh rate (60 when it reports none), a
    // negative number for no cap at all (runs of fixed-length frames go as fast as they can). A
    // headless platform never waits.
    double frameRate = 0.0;
};

// The desktop (and headless) platform on SDL2: a resizable window with a GL context (GLES 3.0 where the
// driver offers it, else desktop GL 3.3 core), its events fed into the input state (the left mouse
// button is finger 0, touches are fingers, Escape is the system back notice, typed text for input
// fields, Backspace as "\b" and Return as "\n" in the text), window close as the quit notice and focus
// loss or minimising as pause. In the browser (BrowserPlatform) the window is the page's canvas.
class SdlPlatform : public Platform
{
public:
    // Opens the window and its GL context; throws GraphicsUnavailableError when that cannot be done.
    explicit SdlPlatform(const SdlPlatformOptions& options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    PlatformEvents PollEvents(InputState& input) override;
    void Present() override;
    void PaceFrame() override;
    bool KeepsLastFrame() const override;
    bool PresentsParts() const override;
    void PresentPart(const Rect& part) override;
    bool HoldsGameWhilePaused() const override { return !m_options.headless; }
    bool HasGraphics() const override { return true; }
    bool ShowsFrames() const override { return !m_options.headless; }

    Vec2 ScreenSize() const override;
    float Dpi() const override;
    Rect SafeArea() const override;
    DeviceInfo Device() const override;
    std::string LanguageCode() const override;
    std::string Region() const override;
    std::string Clipboard() const override;
    void SetClipboard(std::string text) override;
    void OpenURL(const std::string& url) override;
    void SetCursorVisible(bool visible) override;

    bool IsHeadless() const { return m_options.headless; }
    // The frames a second this window keeps to in front; 0 when it does not wait (headless, uncapped).
    double FrameRateCap() const;
    // The rate of a window in the background: enough to notice it coming back, little work besides.
    static constexpr double BACKGROUND_FRAME_RATE = 10.0;
    static constexpr double DEFAULT_FRAME_RATE = 60.0;
    void SetSafeAreaInsets(float top, float bottom);
    // "OpenGL ES 3.2 Mesa ..." and the like, as the context reports it.
    const std::string& GLVersion() const { return m_glVersion; }

private:
    void ShutDownVideo();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    SdlPlatformOptions m_options;
    std::string m_glVersion;
};
} // namespace Engine
