/*
 * Runs the game's window on SDL 2 with an OpenGL context, or an offscreen one when headless. The
 * constructor starts the video driver, settles on a GLES or desktop GL context and decides whether
 * frames are paced; the destructor undoes this in reverse. Each frame then polls events into the
 * input state, presents the whole picture or a part of it, and sleeps to hold the frame rate.
 * These steps share one state block: resize and expose events mark the shown picture as lost,
 * which rules out skipped and partial presents until a full swap, and focus events switch the
 * sleeping rate.
 */
#include "engine/platform/SdlPlatform.h"

#include "engine/core/Log.h"
#include "engine/input/InputState.h"
#include "engine/time/FramePacer.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

namespace Engine
{
namespace
{
// Without a prefix this is the file's first line. With one, it is the value after the colon of the
// first line starting with it: "model name\t: Foo 3000" gives "Foo 3000". A file that cannot be
// opened, or has no such line, gives an empty string, which callers take as "keep the default".
std::string FirstLineOf(const char* path, const std::string& prefix = {})
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line))
    {
        if (prefix.empty())
            return line;
        if (line.rfind(prefix, 0) == 0)
        {
            const size_t colon = line.find(':');
            return colon == std::string::npos ? line : line.substr(line.find_first_not_of(" \t", colon + 1));
        }
    }
    return {};
}

#if defined(SDL_VIDEO_DRIVER_X11)
using NativeWindow = ::Window;
// Copies a rectangle (origin bottom-left) of a GLX window's back buffer to what it shows.
using CopySubBufferFunction = void (*)(Display* display, NativeWindow drawable, int x, int y, int width,
                                       int height);

// The window system's copy of part of a frame to the window: GLX_MESA_copy_sub_buffer, where SDL's
// context is a GLX one on X11 and the extension is offered; none elsewhere (EGL, Wayland).
CopySubBufferFunction FindCopySubBuffer(SDL_Window* window, SDL_GLContext context, Display*& display,
                                        NativeWindow& drawable)
{
    // Needs the context to be current already, because it is compared with what GLX reports as
    // current. Both output arguments are written only once the extension has been found.
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo checks this version against its own and fails when it is not filled in.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    using CurrentContextFunction = void* (*)();
    using ExtensionsFunction = const char* (*)(Display*, int);
    // The GLX functions are looked up at run time, so a system without GLX yields null here rather
    // than a link error.
    const auto current =
        reinterpret_cast<CurrentContextFunction>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    const auto extensions =
        reinterpret_cast<ExtensionsFunction>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    // SDL's context is the GLX context itself when it runs on GLX (an EGL one otherwise).
    if (!current || !extensions || current() != context)
        return nullptr;
    const char* names = extensions(info.info.x11.display, DefaultScreen(info.info.x11.display));
    // The extension list is one string separated by spaces. Comparing whole words keeps a longer
    // name that merely contains this one from matching.
    std::istringstream words(names ? names : "");
    const std::istream_iterator<std::string> end;
    if (std::find(std::istream_iterator<std::string>(words), end, "GLX_MESA_copy_sub_buffer") == end)
        return nullptr;
    display = info.info.x11.display;
    drawable = info.info.x11.window;
    return reinterpret_cast<CopySubBufferFunction>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
}
#else
using Display = void;
using NativeWindow = unsigned long;
using CopySubBufferFunction = void (*)(Display* display, NativeWindow drawable, int x, int y, int width,
                                       int height);
CopySubBufferFunction FindCopySubBuffer(SDL_Window*, SDL_GLContext, Display*&, NativeWindow&)
{
    // A null function makes every present a full swap, so the callers need no platform checks of
    // their own.
    return nullptr;
}
#endif

// The major version from "OpenGL ES 3.2 Mesa ..." or "4.6 (Core Profile) Mesa ...".
int MajorVersion(const std::string& version)
{
    // Reads a single digit, the first in the text: "OpenGL ES 3.2" gives 3 and "4.6 (Core
    // Profile)" gives 4. Text without a digit, such as the empty string kept for a null GL
    // version, gives 0 and so fails the test for version 3.
    for (size_t i = 0; i < version.size(); ++i)
        if (version[i] >= '0' && version[i] <= '9')
            return version[i] - '0';
    return 0;
}
} // namespace

// The window, its context and what the events have said about them. Sizes are kept both in window
// points and in drawable pixels, since mouse events arrive in the former and the engine works in
// the latter.
struct SdlPlatform::Impl
{
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int windowWidth = 0, windowHeight = 0;
    int drawableWidth = 0, drawableHeight = 0;
    // Kept apart from the background flag so that gaining focus while still minimised does not
    // resume the game.
    bool minimised = false;
    bool background = false;         // focus lost or minimised: the slow pace
    std::optional<FramePacer> pacer; // none: frames do not wait
    double frontRate = 0.0;          // the pacer's rate while the window has focus
    // Starts true, as nothing has been presented yet. Resizing, exposing or showing the window
    // sets it again, and a full Present clears it.
    bool pictureLost = true;         // the window shows nothing worth keeping until the next present
    CopySubBufferFunction copySubBuffer = nullptr; // none: every present shows the whole frame
    Display* display = nullptr;
    NativeWindow drawable = 0;
    // Which SDL touch finger holds which of our finger slots.
    std::array<SDL_FingerID, InputState::MAX_FINGERS> fingers{};
    // Says whether the finger id in the same slot means anything; an id left behind in a free slot
    // is ignored.
    std::array<bool, InputState::MAX_FINGERS> fingerUsed{};

    // Must run after each size change, since both coordinate conversions, the screen size and the
    // clamping of partial presents read these cached numbers.
    void UpdateSizes()
    {
        SDL_GetWindowSize(window, &windowWidth, &windowHeight);
        SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
        // With no usable drawable size, one pixel per point is assumed.
        if (drawableWidth <= 0 || drawableHeight <= 0)
            drawableWidth = windowWidth, drawableHeight = windowHeight;
    }

    // Window coordinates (origin top-left, points) to screen pixels (origin bottom-left).
    Vec2 ToPixels(int x, int y) const
    {
        // The ratio is above 1 on high-density displays. With a 400x300 window and an 800x600
        // drawable, a click at (100, 50) becomes (200, 500): x is 100 * 2 and y is (300 - 50) * 2.
        // A zero window size falls back to 1 to avoid dividing by zero.
        const float sx =
            windowWidth > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(windowWidth) : 1.0f;
        const float sy =
            windowHeight > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(windowHeight) : 1.0f;
        return {static_cast<float>(x) * sx, static_cast<float>(windowHeight - y) * sy};
    }

    // SDL gives touches as fractions of the window, from the top-left, so they scale by the
    // drawable size directly. On an 800x600 drawable, (0.25, 0.25) becomes (200, 450).
    Vec2 TouchToPixels(float x, float y) const
    {
        return {x * static_cast<float>(drawableWidth), (1.0f - y) * static_cast<float>(drawableHeight)};
    }

    // Finds the slot a finger holds, or with `claim` gives it the lowest free one. Returns -1 when
    // the finger is unknown and not claiming, or when all slots are taken; callers then drop the
    // event.
    int32_t SlotOf(SDL_FingerID id, bool claim)
    {
        // The search for an existing slot comes first, so a repeated down event for the same
        // finger does not take a second slot.
        for (int32_t i = 0; i < InputState::MAX_FINGERS; ++i)
            if (fingerUsed[i] && fingers[i] == id)
                return i;
        if (!claim)
            return -1;
        for (int32_t i = 0; i < InputState::MAX_FINGERS; ++i)
            if (!fingerUsed[i])
            {
                fingerUsed[i] = true;
                fingers[i] = id;
                return i;
            }
        return -1;
    }
};

SdlPlatform::SdlPlatform(const SdlPlatformOptions& options)
    : m_impl(std::make_unique<Impl>()), m_options(options)
{
    // The executable handles SIGTERM itself; touches must not come twice (as touches and as a mouse).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Hints go in before the video subsystem starts, so they hold from the first event on.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (options.headless)
    {
        // Headless always means the offscreen driver, whatever SDL_VIDEODRIVER says.
        if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0 || SDL_VideoInit("offscreen") != 0)
        {
            // The message is copied before the clean-up, because further SDL calls may replace it.
            const std::string error = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_EVENTS);
            throw GraphicsUnavailableError("the offscreen video driver could not start (" + error + ")");
        }
    }
    else
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
            throw GraphicsUnavailableError(std::string("no display to open a window on (") + SDL_GetError() +
                                           ")");
        // Without a display SDL falls back to drivers that show nothing; a window nobody sees is no window.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (driver == "offscreen" || driver == "dummy" || driver == "evdev")
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            throw GraphicsUnavailableError("no display to open a window on (only the \"" + driver +
                                           "\" video driver started; --headless draws offscreen)");
        }
    }

    struct Attempt
    {
        int profile, major, minor;
    };
    // GLES 3.0 is tried first and GL 3.3 core second, or the other way round when desktop GL is
    // preferred.
    Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 3, 0}, {SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}};
    if (options.preferDesktopGL)
        std::swap(attempts[0], attempts[1]);
    // A high-density window may have more pixels than points, which is why input positions are
    // scaled.
    const Uint32 flags =
        SDL_WINDOW_OPENGL |
        (options.headless ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    std::string lastError;
    Impl& d = *m_impl;
    for (const Attempt& a : attempts)
    {
        // Clears what the previous attempt asked for. SDL reads these attributes when it creates
        // the window as well as the context, so each attempt sets them first and makes a new
        // window.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        // Sizes are raised to at least 1, so a zero or negative option still asks for a valid
        // window.
        d.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    std::max(options.width, 1), std::max(options.height, 1), flags);
        if (!d.window)
        {
            lastError = SDL_GetError();
            continue;
        }
        d.context = SDL_GL_CreateContext(d.window);
        if (d.context)
        {
            // A driver may hand out an older context than was asked for, so the version it reports
            // decides. Below 3, the context and window are destroyed and the next attempt begins.
            const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
            m_glVersion = version ? version : "";
            if (MajorVersion(m_glVersion) >= 3)
                break;
            lastError = "the context is only " + m_glVersion;
            SDL_GL_DeleteContext(d.context);
            d.context = nullptr;
        }
        else
            lastError = SDL_GetError();
        SDL_DestroyWindow(d.window);
        d.window = nullptr;
    }
    if (!d.context)
    {
        // The destructor does not run when the constructor throws, so the video system is shut
        // down here. The loop has already destroyed the windows of failed attempts.
        ShutDownVideo();
        throw GraphicsUnavailableError("no GL context (GLES 3.0 or GL 3.3 core) could be made: " + lastError);
    }
    SDL_GL_MakeCurrent(d.window, d.context);
    // Headless and uncapped frames run as fast as they can; a window waits for the display, and for
    // its pacer where the display does not make it wait.
    const bool paced = !options.headless && options.frameRate >= 0.0;
#ifndef __EMSCRIPTEN__
    // In the browser the page's animation frames set the pace; a swap interval there would retime them.
    SDL_GL_SetSwapInterval(paced ? 1 : 0);
#endif
    // A negative rate means no pacer, zero means the display's own refresh rate and a positive one
    // is taken as given. With 0 on a 60 Hz display the pacer runs at 60; where the display does
    // not tell its rate, the default applies.
    if (paced)
    {
        double rate = options.frameRate;
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(d.window);
        if (rate == 0.0 && SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 &&
            mode.refresh_rate > 0)
            rate = mode.refresh_rate;
        d.frontRate = rate > 0.0 ? rate : DEFAULT_FRAME_RATE;
        d.pacer.emplace(d.frontRate);
    }
    // Only a paced window keeps its frames, so only there can a part of one be shown.
    if (d.pacer)
        d.copySubBuffer = FindCopySubBuffer(d.window, d.context, d.display, d.drawable);
    d.UpdateSizes();
    // Typed characters arrive as SDL_TEXTINPUT events only while text input is on.
    if (!options.headless)
        SDL_StartTextInput();
    const std::string pace = d.pacer ? ", at most " +
                                           std::to_string(static_cast<int>(std::lround(d.pacer->Rate()))) +
                                           " frames a second"
                                     : "";
    const std::string parts = d.copySubBuffer ? ", changed parts presented alone" : "";
    Log::Info(std::string("Platform: ") + (options.headless ? "headless " : "window ") +
              std::to_string(d.drawableWidth) + "x" + std::to_string(d.drawableHeight) + ", " + m_glVersion +
              pace + parts);
}

SdlPlatform::~SdlPlatform()
{
    // The context goes before the window it was made for, and both before the video subsystem.
    Impl& d = *m_impl;
    if (d.context)
        SDL_GL_DeleteContext(d.context);
    if (d.window)
        SDL_DestroyWindow(d.window);
    ShutDownVideo();
}

void SdlPlatform::ShutDownVideo()
{
    // The headless path started video with SDL_VideoInit, which SDL's subsystem counting does not
    // cover, so it needs SDL_VideoQuit. The window path went through SDL_InitSubSystem and is
    // undone by its counterpart.
    if (m_options.headless)
    {
        SDL_VideoQuit();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    else
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

PlatformEvents SdlPlatform::PollEvents(InputState& input)
{
    Impl& d = *m_impl;
    // `paused` stays unset when focus did not change. If several changes arrive in one poll the
    // last one wins: lost then regained reports false.
    PlatformEvents out;
    SDL_Event e;
    // Drains the whole queue, so the frame sees all input that has arrived so far.
    while (SDL_PollEvent(&e))
    {
        switch (e.type)
        {
        case SDL_QUIT:
            out.quitRequested = true;
            break;
        case SDL_APP_LOWMEMORY:
            out.memoryWarning = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event)
            {
            case SDL_WINDOWEVENT_CLOSE:
                out.quitRequested = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                d.UpdateSizes();
                // The old picture no longer fits the window, so the next frame has to be drawn and
                // presented whole.
                d.pictureLost = true;
                break;
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SHOWN:
                d.pictureLost = true;
                break;
            // A hidden offscreen window has no focus to lose; only a real window pauses.
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (!m_options.headless)
                    out.paused = d.background = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                d.minimised = true;
                if (!m_options.headless)
                    out.paused = d.background = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                // A window can be given focus while still minimised; the resume then waits for the
                // restored event.
                if (!m_options.headless && !d.minimised)
                {
                    out.paused = false;
                    d.background = false;
                }
                break;
            case SDL_WINDOWEVENT_RESTORED:
                d.minimised = false;
                if (!m_options.headless)
                {
                    out.paused = false;
                    d.background = false;
                }
                break;
            default:
                break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Events SDL makes up from touches are skipped, as the finger events below already
            // report them. The left button acts as pointer 0, the same number as the first finger
            // slot.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input.PressButton(0, d.ToPixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                input.ReleaseButton(0, d.ToPixels(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                input.MovePointer(d.ToPixels(e.motion.x, e.motion.y), 0);
            break;
        case SDL_MOUSEWHEEL:
        {
            // With a flipped ("natural") scroll direction SDL reports the opposite sign, so
            // multiplying by -1 makes both settings scroll alike.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            input.Scroll(Vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);
            break;
        }
        case SDL_FINGERDOWN:
            // Only a finger going down claims a slot. One that found none free stays ignored
            // through its motion and release.
            if (const int32_t slot = d.SlotOf(e.tfinger.fingerId, true); slot >= 0)
                input.PressButton(slot, d.TouchToPixels(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            if (const int32_t slot = d.SlotOf(e.tfinger.fingerId, false); slot >= 0)
                input.MovePointer(d.TouchToPixels(e.tfinger.x, e.tfinger.y), slot);
            break;
        case SDL_FINGERUP:
            if (const int32_t slot = d.SlotOf(e.tfinger.fingerId, false); slot >= 0)
            {
                input.ReleaseButton(slot, d.TouchToPixels(e.tfinger.x, e.tfinger.y));
                // Freed after the release is reported, so the next finger to go down can take this
                // slot.
                d.fingerUsed[slot] = false;
            }
            break;
        case SDL_KEYDOWN:
            // Back fires once per press, because key repeats are left out. Backspace and Enter do
            // repeat while held, and go in as the characters "\b" and "\n" since text input events
            // do not carry them.
            if (e.key.repeat == 0 && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                input.PressBack();
            else if (e.key.keysym.sym == SDLK_BACKSPACE)
                input.AddText("\b");
            else if (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
                input.AddText("\n");
            break;
        case SDL_TEXTINPUT:
            input.AddText(e.text.text);
            break;
        default:
            break;
        }
    }
    return out;
}

void SdlPlatform::Present()
{
    SDL_GL_SwapWindow(m_impl->window);
    // A full swap is what makes the window's picture current again; until one happens, unchanged
    // frames may not be skipped.
    m_impl->pictureLost = false;
}

bool SdlPlatform::KeepsLastFrame() const
{
    // Without a pacer this is always false, so headless and uncapped runs draw every frame.
    return m_impl->pacer && !m_impl->pictureLost;
}

bool SdlPlatform::PresentsParts() const
{
    // A part can be copied only over a picture that is still intact, so after a resize or expose
    // the next frame has to go through Present.
    return m_impl->copySubBuffer && KeepsLastFrame();
}

void SdlPlatform::PresentPart(const Rect& part)
{
    Impl& d = *m_impl;
    if (!d.copySubBuffer)
    {
        Present();
        return;
    }
    // Edges are rounded outwards so no partly covered pixel is left stale: x 10.4 with width 20.2
    // covers pixels 10 to 31, a copy 21 wide. Clamping keeps the rectangle inside the drawable.
    const int x0 = std::clamp(static_cast<int>(std::floor(part.x)), 0, d.drawableWidth);
    const int y0 = std::clamp(static_cast<int>(std::floor(part.y)), 0, d.drawableHeight);
    const int x1 = std::clamp(static_cast<int>(std::ceil(part.x + part.width)), 0, d.drawableWidth);
    const int y1 = std::clamp(static_cast<int>(std::ceil(part.y + part.height)), 0, d.drawableHeight);
    // A part that is empty or wholly off the screen copies nothing.
    if (x1 > x0 && y1 > y0)
        d.copySubBuffer(d.display, d.drawable, x0, y0, x1 - x0, y1 - y0);
}

void SdlPlatform::PaceFrame()
{
    Impl& d = *m_impl;
    if (!d.pacer)
        return;
    // In the background the slow rate takes over, whatever the front rate is, and the first frame
    // after focus returns switches back.
    const double rate = d.background ? BACKGROUND_FRAME_RATE : d.frontRate;
    if (d.pacer->Rate() != rate)
        d.pacer->SetRate(rate);
    std::this_thread::sleep_for(d.pacer->DelayAfter(std::chrono::steady_clock::now()));
}

double SdlPlatform::FrameRateCap() const
{
    // Reports the rate with focus even while the background rate is in use; 0 means no cap.
    return m_impl->pacer ? m_impl->frontRate : 0.0;
}

Vec2 SdlPlatform::ScreenSize() const
{
    return {static_cast<float>(m_impl->drawableWidth), static_cast<float>(m_impl->drawableHeight)};
}

float SdlPlatform::Dpi() const
{
    float ddpi = 0.0f;
    const int display = m_impl->window ? SDL_GetWindowDisplayIndex(m_impl->window) : 0;
    // A headless run skips the display query, so its value does not depend on the machine.
    if (!m_options.headless && SDL_GetDisplayDPI(display < 0 ? 0 : display, &ddpi, nullptr, nullptr) == 0 &&
        ddpi > 0.0f)
        return ddpi;
    return 96.0f;
}

Rect SdlPlatform::SafeArea() const
{
    const Vec2 size = ScreenSize();
    // The top inset is clamped first and the bottom one gets what is left, so the height cannot go
    // negative. On a height of 1280, insets of 100 and 50 give y 50 and height 1130; a top of 2000
    // gives height 0.
    const float top = std::clamp(m_options.safeAreaTop, 0.0f, size.y);
    const float bottom = std::clamp(m_options.safeAreaBottom, 0.0f, size.y - top);
    return {0.0f, bottom, size.x, size.y - top - bottom};
}

void SdlPlatform::SetSafeAreaInsets(float top, float bottom)
{
    m_options.safeAreaTop = top;
    m_options.safeAreaBottom = bottom;
}

DeviceInfo SdlPlatform::Device() const
{
    DeviceInfo info;
    // Zero-filled and passed one byte short, so the name stays terminated even if it is cut off.
    char host[256] = {};
    if (gethostname(host, sizeof(host) - 1) == 0 && host[0])
        info.name = host;
    info.model = m_options.headless ? "Headless" : "Desktop";
    utsname u{};
    if (uname(&u) == 0)
        info.operatingSystem = std::string(u.sysname) + " " + u.release;
    // Each fact read from the system replaces its default only when it was found.
    const std::string cpu = FirstLineOf("/proc/cpuinfo", "model name");
    if (!cpu.empty())
        info.processorType = cpu;
    info.processorCount = SDL_GetCPUCount();
    info.systemMemoryMB = SDL_GetSystemRAM();
    const std::string id = FirstLineOf("/etc/machine-id");
    if (!id.empty())
        info.uniqueIdentifier = id;
    return info;
}

std::string SdlPlatform::LanguageCode() const
{
    std::string code = Platform::LanguageCode();
    // SDL returns the user's locales in order of preference, ended by an entry without a language,
    // so the first entry may already be that end. The array is the caller's to free.
    if (SDL_Locale* locales = SDL_GetPreferredLocales())
    {
        if (locales[0].language)
            code = locales[0].language;
        SDL_free(locales);
    }
    return code;
}

std::string SdlPlatform::Region() const
{
    std::string region = Platform::Region();
    if (SDL_Locale* locales = SDL_GetPreferredLocales())
    {
        // The country is optional in a locale; a bare "en" leaves the default region in place.
        if (locales[0].language && locales[0].country)
            region = locales[0].country;
        SDL_free(locales);
    }
    return region;
}

std::string SdlPlatform::Clipboard() const
{
    // Headless runs keep their clipboard in the base class, so they neither read nor change the
    // user's own.
    if (m_options.headless)
        return Platform::Clipboard();
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL allocates the returned text, so it is copied and then released with SDL_free.
    SDL_free(text);
    return out;
}

void SdlPlatform::SetClipboard(std::string text)
{
    if (m_options.headless || SDL_SetClipboardText(text.c_str()) != 0)
        Platform::SetClipboard(std::move(text));
}

void SdlPlatform::SetCursorVisible(bool visible)
{
    if (!m_options.headless)
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlPlatform::OpenURL(const std::string& url)
{
    // The base class takes the request when headless, or when SDL could not open the address.
    if (m_options.headless || SDL_OpenURL(url.c_str()) != 0)
        Platform::OpenURL(url);
}
} // namespace Engine
