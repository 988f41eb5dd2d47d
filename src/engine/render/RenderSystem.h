#pragma once
#include "engine/core/Application.h"
#include "engine/math/Types.h"
#include "engine/render/GLDevice.h"
#include "engine/ui/UIMesh.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Engine
{
class Camera;
class DrawList;
class Texture2D;

// Rendering in the frame loop: after UI layout it draws every enabled camera's view of the scene (in
// camera depth order), then the UI canvases in sorting order on top, into the GL device's frame. On a
// platform without graphics (the null platform of unit tests) Render does nothing at all. Where the
// platform keeps showing the last frame (a paced window), only what changed is drawn: a frame that
// would look exactly as the last one is left undrawn and unpresented, and one where a few things moved
// redraws the pixels they covered before and cover now.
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
        bool kept = false;              // the frame looked as the last one and was not drawn
        bool partial = false;           // only the part that changed was drawn anew
    };
    const FrameStats& LastFrame() const { return m_stats; }
    // Whether this frame's Render drew a new picture: the platform presents only then.
    bool DrewFrame() const { return m_drewFrame; }
    // Where the platform shows part of a frame (PresentsParts), the pixels this frame's Render handed
    // to the window when it drew only those anew: the platform presents just them. None when the whole
    // frame was handed over.
    std::optional<Rect> PresentedPart() const { return m_drewFrame ? m_presentedPart : std::nullopt; }
    // Frames drawn (of them, those where only the changed part was drawn anew), and frames left
    // undrawn because they looked as the last, since start-up.
    int64_t DrawnFrames() const { return m_drawnFrames; }
    int64_t PartlyDrawnFrames() const { return m_partlyDrawnFrames; }
    int64_t KeptFrames() const { return m_keptFrames; }

    // The last frame drawn, RGBA8 rows bottom to top; false when nothing was drawn.
    bool ReadFrame(Texture2D& out);

private:
    struct View
    {
        const Camera* camera = nullptr;
        Rect pixels;
        Mat4 viewProjection{1.0f};
    };
    // One thing the scene draws (a mesh, its material, its place) and the pixels it can cover.
    struct DrawnItem
    {
        uint64_t key = 0;
        Rect area;
    };
    struct CanvasCopy
    {
        std::vector<uint32_t> indices;
        std::vector<UIVertex> vertices;
    };
    // What a frame draws: a hash of everything that changes the whole picture (screen, lighting,
    // cameras, the canvases' batches and triangles), the scene's items sorted by key and a copy of
    // each canvas, in drawing order.
    struct FrameRecord
    {
        uint64_t whole = 0;
        std::vector<DrawnItem> items;
        std::vector<CanvasCopy> canvases;
    };
    // A frame whose changed part covers less than this share of the screen redraws only that part.
    static constexpr float PART_REDRAW_SHARE = 0.5f;

    FrameRecord Record(Vec2 screen, const LightingState& lighting) const;
    // The pixels that what differs between two frames of the same whole covers (scene items that
    // appeared, went or moved; canvas triangles that changed); none when nothing differs.
    static std::optional<Rect> ChangedArea(const FrameRecord& before, const FrameRecord& now);

    std::unique_ptr<GLDevice> m_device;
    std::vector<View> m_views;
    std::vector<std::unique_ptr<DrawList>> m_lists; // one a view, kept between frames
    std::optional<FrameRecord> m_lastFrame;         // of the last frame drawn
    bool m_drewFrame = false;
    std::optional<Rect> m_presentedPart;
    int64_t m_drawnFrames = 0;
    int64_t m_keptFrames = 0;
    int64_t m_partlyDrawnFrames = 0;
    bool m_failed = false;
    CanvasSource m_canvasSource;
    std::vector<const UICanvasMesh*> m_extraCanvases;
    std::vector<const UICanvasMesh*> m_canvasScratch;
    FrameStats m_stats;
};
} // namespace Engine
