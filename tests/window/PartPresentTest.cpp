#include "render/RenderWorld.h"

#include "engine/platform/SdlPlatform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>

// Last: Xlib's macros (None, Bool, Expose) would clash with names in the headers above.
#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

using namespace Engine;
using RenderTesting::RenderWorld;

namespace
{
constexpr int32_t WIDTH = 160, HEIGHT = 120;

struct Rgb
{
    int r, g, b;
};
constexpr Rgb SCRIBBLE{255, 0, 255};

int Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask & 1))
        mask >>= 1, ++shift;
    return static_cast<int>(((pixel >> shift) & mask) * 255 / mask);
}

bool Near(const Rgb& a, const Rgb& b)
{
    return std::abs(a.r - b.r) <= 4 && std::abs(a.g - b.g) <= 4 && std::abs(a.b - b.b) <= 4;
}

// The test's own connection to the X server, looking at the game window from outside: what the
// server shows in it, and paint over it.
class WindowOnScreen
{
public:
    WindowOnScreen()
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
            return;
        m_gameDisplay = info.info.x11.display;
        m_window = info.info.x11.window;
        m_display = XOpenDisplay(nullptr);
        // Clear of any other test's window near the screen's middle.
        SDL_SetWindowPosition(window, 0, 0);
        Sync();
    }
    ~WindowOnScreen()
    {
        if (m_display)
            XCloseDisplay(m_display);
    }
    bool IsOpen() const { return m_display != nullptr; }

    // Waits until the server has carried out all the game's requests and ours.
    void Sync()
    {
        XSync(m_gameDisplay, False);
        XSync(m_display, False);
    }
    // Paints the whole window a colour the game never draws.
    void Scribble()
    {
        GC gc = XCreateGC(m_display, m_window, 0, nullptr);
        XSetForeground(m_display, gc, 0xff00ff);
        XFillRectangle(m_display, m_window, gc, 0, 0, WIDTH, HEIGHT);
        XFreeGC(m_display, gc);
        Sync();
    }
    // As when another window had covered it: the game is told its picture is lost.
    void ExposeIt()
    {
        XClearArea(m_display, m_window, 0, 0, 0, 0, True);
        Sync();
    }
    // Pixel (x, y) from the bottom-left, as GL counts.
    Rgb Pixel(int32_t x, int32_t y) const
    {
        const unsigned long p = XGetPixel(m_image.get(), x, HEIGHT - 1 - y);
        return {Channel(p, m_image->red_mask), Channel(p, m_image->green_mask),
                Channel(p, m_image->blue_mask)};
    }
    void Capture()
    {
        Sync();
        m_image.reset(XGetImage(m_display, m_window, 0, 0, WIDTH, HEIGHT, AllPlanes, ZPixmap));
        if (!m_image)
            throw std::runtime_error("the window's pixels could not be read");
    }

private:
    struct ImageDeleter
    {
        void operator()(XImage* image) const { XDestroyImage(image); }
    };
    Display* m_gameDisplay = nullptr;
    Display* m_display = nullptr;
    ::Window m_window = 0;
    std::unique_ptr<XImage, ImageDeleter> m_image;
};

Rgb FramePixel(const Texture2D& frame, int32_t x, int32_t y)
{
    const Color c = RenderTesting::PixelOf(frame, x, y);
    return {static_cast<int>(c.r * 255.0f + 0.5f), static_cast<int>(c.g * 255.0f + 0.5f),
            static_cast<int>(c.b * 255.0f + 0.5f)};
}

struct Comparison
{
    int32_t insideWrong = 0;      // pixels of `part` that differ from the frame
    int32_t outsideScribbled = 0; // pixels outside `part` still showing the scribble
    int32_t outside = 0;
};

Comparison Compare(const WindowOnScreen& screen, const Texture2D& frame, const Rect& part)
{
    Comparison out;
    for (int32_t y = 0; y < HEIGHT; ++y)
        for (int32_t x = 0; x < WIDTH; ++x)
        {
            const Rgb shown = screen.Pixel(x, y);
            if (part.Contains({x + 0.5f, y + 0.5f}))
                out.insideWrong += !Near(shown, FramePixel(frame, x, y));
            else
            {
                ++out.outside;
                out.outsideScribbled += Near(shown, SCRIBBLE);
            }
        }
    return out;
}
} // namespace

// A frame drawn in part reaches the window only in that part, with the very pixels of the frame; a
// picture the window lost (exposed) and a frame drawn whole are presented whole. Paint over the window
// shows what each present covered.
TEST(PartPresent, TheWindowShowsTheChangedPartAloneAndTheWholeFrameAfterExposeOrABigChange)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no X display: the window tests run under Xvfb (scripts/test starts one)";
    RenderWorld world(RenderWorld::InWindow{WIDTH, HEIGHT});
    WindowOnScreen screen;
    ASSERT_TRUE(screen.IsOpen()) << "the game's window is not an X11 window";
    world.AddCamera({0, 6, -10}, {0, 0, 0}, 60.0f, {0.1f, 0.2f, 0.3f, 1});
    world.AddLight({0.2f, -1, 0.4f});
    world.AddMesh(ProceduralMesh::Plane(6, 6), {0, 0, 0}, "Lit", {0.3f, 0.8f, 0.3f, 1});
    MeshRenderer& box = world.AddMesh(ProceduralMesh::Box(Vec3(0.6f)), {-1, 0.3f, 0});
    world.Step(5);
    if (!world.Platform().PresentsParts())
        GTEST_SKIP() << "this window system cannot present part of a frame";
    RenderSystem& render = RenderSystem::Get();
    const Rect whole{0, 0, WIDTH, HEIGHT};

    // A small move: drawn and presented in part.
    screen.Scribble();
    const int64_t partlyDrawn = render.PartlyDrawnFrames();
    box.Transform().SetPosition({-0.7f, 0.3f, 0.2f});
    world.Step();
    ASSERT_EQ(render.PartlyDrawnFrames(), partlyDrawn + 1);
    const std::optional<Rect> part = render.PresentedPart();
    ASSERT_TRUE(part.has_value());
    EXPECT_LT(part->width * part->height, 0.5f * WIDTH * HEIGHT);
    screen.Capture();
    Comparison seen = Compare(screen, world.Frame(), *part);
    EXPECT_EQ(seen.insideWrong, 0);
    EXPECT_EQ(seen.outsideScribbled, seen.outside) << "more than the changed part was presented";

    // The window lost its picture: the next frame is presented whole, though nothing changed.
    screen.ExposeIt();
    const int64_t drawn = render.DrawnFrames();
    for (int i = 0; i < 20 && render.DrawnFrames() == drawn; ++i)
        world.Step();
    ASSERT_GT(render.DrawnFrames(), drawn) << "no frame drawn after the window was exposed";
    EXPECT_FALSE(render.PresentedPart().has_value());
    screen.Capture();
    seen = Compare(screen, world.Frame(), whole);
    EXPECT_EQ(seen.insideWrong, 0) << "after the expose";

    // A change over most of the screen is drawn and presented whole.
    screen.Scribble();
    box.Transform().SetLocalScale(Vec3(12.0f));
    world.Step();
    EXPECT_FALSE(render.PresentedPart().has_value());
    screen.Capture();
    seen = Compare(screen, world.Frame(), whole);
    EXPECT_EQ(seen.insideWrong, 0) << "after a big change";
}
