/*
 * Draws the cameras' views and then the UI canvases into the GL device's frame, and skips or
 * narrows that work when little has changed. Render gathers first: it builds one draw list per
 * view, merges and sorts the canvases, and has Record turn the result into hashes, pixel areas and
 * vertex copies. ChangedArea compares that record with the one of the last drawn frame, which
 * decides between no drawing, a partial redraw and a full one. Views, lists and canvas scratch are
 * members that Render refills, so Record must run after they are complete and sorted.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UISystem.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>

namespace Engine
{
namespace
{
double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// A 64-bit hash of plain values, eight bytes at a time (FNV-1a's prime on words, then a final mix).
class FrameHash
{
public:
    template <class T> void Add(const T& value)
    {
        // Add hashes the object's own bytes, so the check keeps out types such as std::vector,
        // whose bytes are a handle and not the content. Contents go through AddBytes.
        static_assert(std::is_trivially_copyable_v<T>);
        AddBytes(&value, sizeof(T));
    }
    void AddBytes(const void* data, size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        size_t i = 0;
        for (; i + 8 <= size; i += 8)
        {
            uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            Mix(word);
        }
        // The last 0 to 7 bytes are padded with zeros, and the low byte of the size goes into the
        // top byte so that the padding stays distinguishable. A 12-byte value gives one full word,
        // then a 4-byte tail combined with 12 << 56.
        uint64_t tail = 0;
        std::memcpy(&tail, bytes + i, size - i);
        Mix(tail ^ (static_cast<uint64_t>(size) << 56));
    }
    // Works on a copy of the state, so more values can be added after reading a hash.
    uint64_t Value() const
    {
        uint64_t h = m_state;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return h;
    }

private:
    void Mix(uint64_t word)
    {
        m_state ^= word;
        m_state *= 0x100000001b3ULL;
        m_state ^= m_state >> 29;
    }
    // Must not start at zero: Mix would leave a zero state at zero for every leading zero word.
    uint64_t m_state = 0xcbf29ce484222325ULL;
};
} // namespace

RenderSystem::RenderSystem()
{
    // Starts asleep until something asks for the system through Get(); Current() leaves the
    // sleeping state as it is.
    SetSleeping(true);
}
// Defined here, where DrawList is a complete type; the header only declares it, and destroying
// m_lists needs the full definition.
RenderSystem::~RenderSystem() = default;

RenderSystem& RenderSystem::Get()
{
    RenderSystem& system = Application::SystemOf<RenderSystem>();
    system.SetSleeping(false);
    return system;
}

RenderSystem* RenderSystem::Current()
{
    return Application::FindSystemOf<RenderSystem>();
}

bool RenderSystem::StartDevice()
{
    // Repeated calls are cheap, so Render calls this every frame. If the GLDevice constructor
    // throws, m_device stays empty and a direct caller gets the exception; only Render remembers
    // the failure.
    if (m_device)
        return true;
    if (!Application::GetPlatform().HasGraphics())
        return false;
    m_device = std::make_unique<GLDevice>();
    Log::Info("Render: " + m_device->Version() + " on " + m_device->RendererName());
    return true;
}

void RenderSystem::AddCanvas(const UICanvasMesh* canvas)
{
    // Null and already added canvases are ignored, since a second entry would draw the canvas
    // twice. Only the pointer is kept.
    if (canvas && std::find(m_extraCanvases.begin(), m_extraCanvases.end(), canvas) == m_extraCanvases.end())
        m_extraCanvases.push_back(canvas);
}

void RenderSystem::RemoveCanvas(const UICanvasMesh* canvas)
{
    std::erase(m_extraCanvases, canvas);
}

Mat4 RenderSystem::BuildView(const Camera& camera, DrawList& list)
{
    // The camera matrix applies first and the projection second. The product is returned because
    // culling, change detection and drawing must all use the same matrix.
    const Mat4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    list.Begin(viewProjection, camera.Transform().Position(), camera.Transform().Forward());
    for (Renderer* renderer : Renderer::Internal_Active())
        renderer->Internal_Collect(list, camera);
    list.Finish();
    return viewProjection;
}

LightingState RenderSystem::CurrentLighting()
{
    LightingState state;
    state.ambient = RenderSettings::AmbientLight();
    if (const Light* sun = Light::Main().Get())
    {
        // Direction() is the way the light travels, so it is negated to point from a surface to
        // the light: (0, -1, 0) becomes (0, 1, 0). Without a main light these two fields keep
        // LightingState's defaults.
        state.towardsLight = -glm::normalize(sun->Direction());
        state.lightColor = sun->Color() * sun->Intensity();
    }
    return state;
}

void RenderSystem::Render()
{
    // Cleared before any early return, so a failed, kept or graphics-less frame never reports a
    // new picture to present.
    m_drewFrame = false;
    if (m_failed || !Application::GetPlatform().HasGraphics())
        return;
    const auto frameStart = std::chrono::steady_clock::now();
    try
    {
        StartDevice();
    }
    catch (const std::exception& e)
    {
        // Latched for good: later frames return at the top, so the error is logged once and not
        // every frame.
        m_failed = true;
        Log::Error(std::string("Render: ") + e.what() + "; nothing is drawn from now on");
        return;
    }
    FrameStats stats;
    Platform& platform = Application::GetPlatform();
    const Vec2 screen = platform.ScreenSize();
    const LightingState lighting = CurrentLighting();

    // Every view and the canvases are gathered before anything is drawn, so a frame that would look
    // as the last one can be known and left undrawn.
    const auto buildStart = std::chrono::steady_clock::now();
    m_views.clear();
    for (Camera* camera : Camera::AllCameras())
    {
        const Rect pixels = camera->PixelRect();
        if (pixels.width < 1.0f || pixels.height < 1.0f)
            continue;
        // Lists are indexed by accepted views, not by cameras, so m_lists[i] belongs to m_views[i]
        // even when a camera under one pixel is skipped. The pool only grows; entries past
        // m_views.size() are stale and must not be read.
        if (m_lists.size() <= m_views.size())
            m_lists.push_back(std::make_unique<DrawList>());
        DrawList& list = *m_lists[m_views.size()];
        m_views.push_back({camera, pixels, BuildView(*camera, list)});
    }
    m_canvasScratch.clear();
    // A set source replaces the UISystem's canvases entirely. The extra canvases are appended
    // after either, so the stable sort draws them over UI canvases of the same sorting order.
    if (m_canvasSource)
        m_canvasSource(m_canvasScratch);
    else if (const UISystem* ui = UISystem::Current())
        m_canvasScratch.insert(m_canvasScratch.end(), ui->CanvasMeshes().begin(), ui->CanvasMeshes().end());
    m_canvasScratch.insert(m_canvasScratch.end(), m_extraCanvases.begin(), m_extraCanvases.end());
    std::stable_sort(m_canvasScratch.begin(), m_canvasScratch.end(),
                     [](const UICanvasMesh* a, const UICanvasMesh* b)
                     { return a->sortingOrder < b->sortingOrder; });
    // Where the screen keeps the last frame, only what changed since it is drawn: nothing at all for a
    // still frame, the part that changed when that is small, else the whole frame. Elsewhere frames
    // are neither recorded nor compared.
    std::optional<FrameRecord> record;
    if (platform.KeepsLastFrame())
        record = Record(screen, lighting);
    stats.buildMilliseconds = MillisecondsSince(buildStart);
    std::optional<Rect> redraw;
    // Items and canvases are comparable only under equal whole hashes. A new screen size, a moved
    // camera or changed lighting skips the comparison and leaves redraw empty, which means a full
    // frame.
    if (record && m_lastFrame && m_lastFrame->whole == record->whole)
    {
        const std::optional<Rect> changed = ChangedArea(*m_lastFrame, *record);
        if (!changed)
        {
            // The stored record stays, as it still describes what the screen shows. Draw counts in
            // the stats remain zero for this frame.
            stats.kept = true;
            stats.frameMilliseconds = MillisecondsSince(frameStart);
            m_stats = stats;
            ++m_keptFrames;
            return;
        }
        // The bounding rectangle counts, not the pixels that really differ. On a 1000 x 800 screen
        // the limit is 400000: a 300 x 200 change (60000) is redrawn alone, while small changes in
        // opposite corners span nearly everything and redraw the whole frame.
        if (changed->width * changed->height < PART_REDRAW_SHARE * screen.x * screen.y)
            redraw = changed;
    }
    // Also empties the stored record when the platform does not keep its last frame, so a later
    // frame cannot be compared with an outdated one.
    m_lastFrame = std::move(record);
    stats.partial = redraw.has_value();
    m_partlyDrawnFrames += stats.partial;
    m_device->BeginFrame(static_cast<int32_t>(std::lround(screen.x)),
                         static_cast<int32_t>(std::lround(screen.y)), redraw);
    for (size_t i = 0; i < m_views.size(); ++i)
    {
        const View& view = m_views[i];
        const DrawList& list = *m_lists[i];
        const Camera::ClearFlags flags = view.camera->GetClearFlags();
        // SolidColor passes true for both flags and Nothing passes false for both; other clear
        // modes set only the last.
        m_device->BeginView(view.pixels, flags == Camera::ClearFlags::SolidColor,
                            view.camera->BackgroundColor(), flags != Camera::ClearFlags::Nothing);
        m_device->DrawScene(list, view.viewProjection, lighting);
        ++stats.cameras;
        stats.drawItems += static_cast<int32_t>(list.ItemCount());
        stats.batches += static_cast<int32_t>(list.Batches().size());
    }
    for (const UICanvasMesh* canvas : m_canvasScratch)
    {
        m_device->DrawCanvas(*canvas);
        ++stats.canvases;
    }
    m_device->EndFrame(platform.PresentsParts(), platform.ShowsFrames());
    m_presentedPart = m_device->CopiedPart();
    stats.drawCalls = m_device->DrawCalls();
    stats.frameMilliseconds = MillisecondsSince(frameStart);
    m_stats = stats;
    m_drewFrame = true;
    ++m_drawnFrames;
}

namespace
{
// The pixels of `view` that a box placed by `model` can cover; the whole view when part of the box is
// behind the camera.
Rect ScreenArea(const Bounds& box, const Mat4& model, const Mat4& viewProjection, const Rect& view)
{
    const Mat4 toClip = viewProjection * model;
    Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (int corner = 0; corner < 8; ++corner)
    {
        // The three low bits of the corner number choose min or max per axis: corner 5 (binary
        // 101) is max x, min y, max z.
        const Vec4 p = toClip * Vec4(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                                     corner & 4 ? box.max.z : box.min.z, 1.0f);
        // Dividing by a w near zero or negative would mirror or blow up the point. Written as a
        // negated test so that NaN also falls back to the whole view.
        if (!(p.w > 1e-5f))
            return view;
        const Vec2 ndc(p.x / p.w, p.y / p.w);
        lo = glm::min(lo, ndc);
        hi = glm::max(hi, ndc);
    }
    // Clip space to the view's pixels, widened a little for rasterisation's rounding.
    constexpr float MARGIN = 2.0f;
    // Clamping keeps the area at the view, give or take the margin. With a view at x 0, 800 wide,
    // clip x from -0.5 to 0.25 gives pixels 200 to 500, widened to 198 and 502.
    lo = glm::clamp(lo, Vec2(-1.0f), Vec2(1.0f));
    hi = glm::clamp(hi, Vec2(-1.0f), Vec2(1.0f));
    const float x0 = view.x + (lo.x * 0.5f + 0.5f) * view.width - MARGIN;
    const float y0 = view.y + (lo.y * 0.5f + 0.5f) * view.height - MARGIN;
    const float x1 = view.x + (hi.x * 0.5f + 0.5f) * view.width + MARGIN;
    const float y1 = view.y + (hi.y * 0.5f + 0.5f) * view.height + MARGIN;
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect Union(const Rect& a, const Rect& b)
{
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.width, b.x + b.width), y1 = std::max(a.y + a.height, b.y + b.height);
    return {x0, y0, x1 - x0, y1 - y0};
}
} // namespace

RenderSystem::FrameRecord RenderSystem::Record(Vec2 screen, const LightingState& lighting) const
{
    // Scene objects go in by instance id and version, so a new object at a freed address still counts
    // as new; canvases go in by what they hold.
    FrameRecord record;
    // Holds what forces a full redraw when it changes. Scene items stay out of it, so that a moved
    // object costs only its own area.
    FrameHash whole;
    whole.Add(screen);
    whole.Add(lighting);
    for (size_t i = 0; i < m_views.size(); ++i)
    {
        const View& view = m_views[i];
        const DrawList& list = *m_lists[i];
        whole.Add(view.pixels);
        whole.Add(view.viewProjection);
        whole.Add(view.camera->GetClearFlags());
        whole.Add(view.camera->BackgroundColor());
        const std::vector<Mat4>& matrices = list.Matrices();
        for (const DrawBatch& batch : list.Batches())
        {
            const Material& material = batch.material ? *batch.material : DrawList::DefaultMaterial();
            FrameHash drawn;
            // The view index is part of the key, because the same object seen by two cameras
            // covers different pixels in each.
            drawn.Add(i);
            drawn.Add(batch.mesh ? batch.mesh->GetInstanceID() : 0);
            drawn.Add(batch.mesh ? batch.mesh->Version() : 0u);
            drawn.Add(material.GetInstanceID());
            drawn.Add(material.Version());
            drawn.Add(material.ShaderVersion());
            if (const Texture2D* texture = material.MainTexture().Get())
            {
                drawn.Add(texture->GetInstanceID());
                drawn.Add(texture->Version());
            }
            drawn.Add(batch.doubleSided);
            for (uint32_t m = batch.firstMatrix; m < batch.firstMatrix + batch.count; ++m)
            {
                // Each item continues from a copy of the batch's hash, so the shared mesh,
                // material and texture part is computed once per batch. The matrix makes a moved
                // object a new key.
                FrameHash item = drawn;
                item.Add(matrices[m]);
                const Rect area = batch.mesh ? ScreenArea(batch.mesh->LocalBounds(), matrices[m],
                                                          view.viewProjection, view.pixels)
                                             : view.pixels;
                record.items.push_back({item.Value(), area});
            }
        }
    }
    // A canvas's batches and triangles must stay as they were for its pixels to be compared; what its
    // vertices then show differently is found by ChangedArea.
    whole.Add(m_canvasScratch.size());
    for (const UICanvasMesh* canvas : m_canvasScratch)
    {
        whole.Add(canvas->sortingOrder);
        whole.Add(canvas->vertices.size());
        whole.AddBytes(canvas->indices.data(), canvas->indices.size() * sizeof(uint32_t));
        for (const UIBatch& batch : canvas->batches)
        {
            whole.Add(batch.texture ? batch.texture->GetInstanceID() : 0);
            whole.Add(batch.texture ? batch.texture->Version() : 0u);
            whole.Add(batch.hasClip);
            whole.Add(batch.clip);
            whole.Add(batch.firstIndex);
            whole.Add(batch.indexCount);
        }
        // Copied, because the canvas belongs to others and its vertices may be rewritten before
        // the next frame is compared.
        record.canvases.push_back({canvas->indices, canvas->vertices});
    }
    record.whole = whole.Value();
    std::sort(record.items.begin(), record.items.end(),
              [](const DrawnItem& a, const DrawnItem& b) { return a.key < b.key; });
    return record;
}

std::optional<Rect> RenderSystem::ChangedArea(const FrameRecord& before, const FrameRecord& now)
{
    std::optional<Rect> area;
    auto add = [&](const Rect& r) { area = area ? Union(*area, r) : r; };
    // Items are sorted by key: what only one frame holds appeared, went or moved.
    size_t i = 0, j = 0;
    // Merges the two sorted lists in one pass. Keys {3, 7} before and {3, 9} now: 3 pairs off, 7
    // adds its old area, 9 adds its new one. Equal keys pair one to one, so a lost duplicate is
    // noticed too.
    while (i < before.items.size() || j < now.items.size())
    {
        if (j == now.items.size() || (i < before.items.size() && before.items[i].key < now.items[j].key))
            add(before.items[i++].area);
        else if (i == before.items.size() || now.items[j].key < before.items[i].key)
            add(now.items[j++].area);
        else
            ++i, ++j;
    }
    // Canvases hold the same triangles in both (the whole-frame hash says so): a triangle with a vertex
    // that differs covers changed pixels where it was and where it is.
    constexpr float MARGIN = 2.0f;
    auto triangleArea = [&](const std::vector<UIVertex>& vertices, const uint32_t* corner)
    {
        Vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
        for (int k = 0; k < 3; ++k)
        {
            lo = glm::min(lo, vertices[corner[k]].position);
            hi = glm::max(hi, vertices[corner[k]].position);
        }
        // Vertex positions are taken as screen pixels without conversion. A triangle from x 10 to
        // 30 gives x 8 and width 24.
        return Rect{lo.x - MARGIN, lo.y - MARGIN, hi.x - lo.x + 2 * MARGIN, hi.y - lo.y + 2 * MARGIN};
    };
    for (size_t c = 0; c < now.canvases.size() && c < before.canvases.size(); ++c)
    {
        const std::vector<UIVertex>& was = before.canvases[c].vertices;
        const std::vector<UIVertex>& is = now.canvases[c].vertices;
        const std::vector<uint32_t>& indices = now.canvases[c].indices;
        if (was.size() != is.size() || std::memcmp(was.data(), is.data(), is.size() * sizeof(UIVertex)) == 0)
            continue;
        for (size_t t = 0; t + 2 < indices.size(); t += 3)
        {
            const uint32_t* corner = &indices[t];
            // Both vertex arrays have the same size here, so one check against the new one covers
            // reads from both.
            if (corner[0] >= is.size() || corner[1] >= is.size() || corner[2] >= is.size())
                continue;
            bool differs = false;
            for (int k = 0; k < 3 && !differs; ++k)
                differs = std::memcmp(&was[corner[k]], &is[corner[k]], sizeof(UIVertex)) != 0;
            if (differs)
            {
                add(triangleArea(was, corner));
                add(triangleArea(is, corner));
            }
        }
    }
    // Still empty when every key paired off and no triangle differed; Render takes that as a frame
    // to leave undrawn.
    return area;
}

bool RenderSystem::ReadFrame(Texture2D& out)
{
    return m_device && m_device->ReadFrame(out);
}
} // namespace Engine
