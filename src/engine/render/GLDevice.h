#pragma once
#include "engine/math/Types.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine
{
class DrawList;
class Texture2D;
struct UICanvasMesh;

// The scene's lighting as the lit shaders see it.
struct LightingState
{
    Vec3 towardsLight{0.0f, 1.0f, 0.0f};
    Color lightColor{0.0f, 0.0f, 0.0f, 1.0f};
    Color ambient{0.4f, 0.4f, 0.4f, 1.0f};
};

// Everything that talks to GL. It draws into its own framebuffer the size of the screen and copies that
// to the window at Present, so the finished frame can be read back at any time (screenshots, tests)
// and a context without a window (headless) works the same way. Needs a current GL context (GLES 3.0,
// or desktop GL 3.3 core running the same shaders).
class GLDevice
{
public:
    // Throws std::runtime_error (one line) when the context is missing or too old.
    GLDevice();
    ~GLDevice();
    GLDevice(const GLDevice&) = delete;
    GLDevice& operator=(const GLDevice&) = delete;

    const std::string& Version() const { return m_version; }
    const std::string& RendererName() const { return m_renderer; }
    bool IsDesktopGL() const { return m_desktopGL; }

    // Starts a frame of this size: the framebuffer follows the screen and is cleared to black. With
    // `redraw`, only the pixels inside it (screen pixels) are cleared and drawn anew and the rest keep
    // the last frame; the whole frame is drawn when there is no last frame of this size.
    void BeginFrame(int32_t width, int32_t height, std::optional<Rect> redraw = std::nullopt);
    // Camera viewport in pixels; clears colour and/or depth inside it.
    void BeginView(Rect pixels, bool clearColor, Color color, bool clearDepth);
    void DrawScene(const DrawList& list, const Mat4& viewProjection, const LightingState& lighting);
    void DrawCanvas(const UICanvasMesh& canvas);
    // Copies the frame to the window's framebuffer (before the platform swaps). With `onlyRedrawn`, a
    // frame drawn in part copies only that part, for a window that shows just it (CopiedPart). Without
    // `toWindow` (nobody sees the window) the frame only stays for ReadFrame: on a software driver the
    // copy is a draw of its own, whose shaders the first frame would compile.
    void EndFrame(bool onlyRedrawn = false, bool toWindow = true);
    // The pixels the last EndFrame copied to the window when it copied only a part; none when it copied
    // the whole frame.
    std::optional<Rect> CopiedPart() const { return m_copiedPart; }

    // The last frame, RGBA8 rows bottom to top; false before the first frame.
    bool ReadFrame(Texture2D& out);
    int32_t FrameWidth() const { return m_width; }
    int32_t FrameHeight() const { return m_height; }

    // Draw calls issued since BeginFrame.
    int32_t DrawCalls() const { return m_drawCalls; }

private:
    // The scissor box, kept inside the part being redrawn; RestoreScissor leaves just that part.
    void Scissor(int32_t x, int32_t y, int32_t width, int32_t height);
    void RestoreScissor();

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    std::string m_version;
    std::string m_renderer;
    bool m_desktopGL = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_drawCalls = 0;
    bool m_hasFrame = false;
    bool m_clipped = false;          // only m_clip is drawn this frame
    std::array<int32_t, 4> m_clip{}; // x, y, width, height in pixels
    std::optional<Rect> m_copiedPart;
};
} // namespace Engine
