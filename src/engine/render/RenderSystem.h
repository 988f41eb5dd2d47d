#pragma once
#include "engine/core/Application.h"
#include "engine/math/Types.h"
#include "engine/render/GLDevice.h"

#include <functional>
#include <memory>
#include <vector>

namespace Engine
{
class Camera;
class DrawList;
class Texture2D;
struct UICanvasMesh;

// Rendering in the frame loop: after UI layout it draws every enabled camera's view of the scene (in
// camera depth order), then the UI canvases in sorting order on top, into the GL device's frame. On a
// platform without graphics (the null platform of unit tests) Render does nothing at all.
class RenderSystem : public EngineSystem
{
public:
    static constexpr SystemSlot SLOT = SystemSlot::RENDER;

    RenderSystem();
    ~RenderSystem() override;

    // The running application's render system (made at start-up); InvalidOperationError when none runs.
    static RenderSystem& Get();
    // The same, or none while no application runs.
    static RenderSystem* Current();

    void Render() override;

    // Starts the GL device now (it would start at the first frame); throws std::runtime_error with one
    // line when the platform's GL context cannot run the renderer. False on a platform without graphics.
    bool StartDevice();
    // The device while one runs; none on the null platform.
    GLDevice* Device() { return m_device.get(); }

    // Where the UI's canvas meshes come from: the running UISystem unless another source is set.
    // They may come in any order: they are drawn by sorting order, equal orders in the order given.
    using CanvasSource = std::function<void(std::vector<const UICanvasMesh*>& out)>;
    void SetCanvasSource(CanvasSource source) { m_canvasSource = std::move(source); }
    // Extra canvases (tests, overlays) drawn with the UI's until removed. The caller keeps them alive.
    void AddCanvas(const UICanvasMesh* canvas);
    void RemoveCanvas(const UICanvasMesh* canvas);

    // The CPU side of one camera's frame: culling, sorting and batching into `list`.
    static Mat4 BuildView(const Camera& camera, DrawList& list);
    static LightingState CurrentLighting();

    struct FrameStats
    {
        int32_t drawCalls = 0;
        int32_t cameras = 0;
        int32_t drawItems = 0; // renderers that passed culling
        int32_t batches = 0;
        int32_t canvases = 0;
        double buildMilliseconds = 0.0; // CPU: culling, sorting, batching, canvas gathering
        double frameMilliseconds = 0.0; // the whole Render, GL calls included
    };
    const FrameStats& LastFrame() const { return m_stats; }

    // The last frame drawn, RGBA8 rows bottom to top; false when nothing was drawn.
    bool ReadFrame(Texture2D& out);

private:
    std::unique_ptr<GLDevice> m_device;
    std::unique_ptr<DrawList> m_list;
    bool m_failed = false;
    CanvasSource m_canvasSource;
    std::vector<const UICanvasMesh*> m_extraCanvases;
    std::vector<const UICanvasMesh*> m_canvasScratch;
    FrameStats m_stats;
};
} // namespace Engine
