/*
 * Draws a frame in two passes: each camera's view of the scene, then the UI canvases over them.
 * For each camera BuildView gathers the active renderers into the one shared draw list, which the
 * device draws before the next camera refills it. The device starts at the first frame or through
 * StartDevice, and a failed start inside Render turns drawing off for good. Statistics are
 * gathered locally and published only when the frame is complete.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UISystem.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace Engine
{
namespace
{
double MillisecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

RenderSystem::RenderSystem() : m_list(std::make_unique<DrawList>())
{
    // Starts asleep; Get wakes the system, while Current only looks it up and leaves that state
    // alone.
    SetSleeping(true);
}
// Defined here because the header only forward-declares DrawList, and unique_ptr needs the full
// type to delete it.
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
    if (m_device)
        return true;
    if (!Application::GetPlatform().HasGraphics())
        return false;
    // If the constructor throws, m_device stays empty, so a direct call may try again; only Render
    // remembers the failure.
    m_device = std::make_unique<GLDevice>();
    Log::Info("Render: " + m_device->Version() + " on " + m_device->RendererName());
    return true;
}

void RenderSystem::AddCanvas(const UICanvasMesh* canvas)
{
    // Null and repeated canvases are ignored, so a canvas added twice is drawn once and one
    // RemoveCanvas is enough.
    if (canvas && std::find(m_extraCanvases.begin(), m_extraCanvases.end(), canvas) == m_extraCanvases.end())
        m_extraCanvases.push_back(canvas);
}

void RenderSystem::RemoveCanvas(const UICanvasMesh* canvas)
{
    std::erase(m_extraCanvases, canvas);
}

Mat4 RenderSystem::BuildView(const Camera& camera, DrawList& list)
{
    // The view matrix is on the right, so points go to camera space first and are then projected.
    const Mat4 viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    list.Begin(viewProjection, camera.Transform().Position(), camera.Transform().Forward());
    // Internal_Collect must not enable or disable renderers, as that would change the vector under
    // this loop.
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
        // Direction is the way the light travels, so it is negated to point at the light: (0, -1,
        // 0) becomes (0, 1, 0). With no main light the state keeps its default direction and
        // colour.
        state.towardsLight = -glm::normalize(sun->Direction());
        state.lightColor = sun->Color() * sun->Intensity();
    }
    return state;
}

void RenderSystem::Render()
{
    if (m_failed || !Application::GetPlatform().HasGraphics())
        return;
    const auto frameStart = std::chrono::steady_clock::now();
    try
    {
        StartDevice();
    }
    catch (const std::exception& e)
    {
        m_failed = true;
        Log::Error(std::string("Render: ") + e.what() + "; nothing is drawn from now on");
        return;
    }
    FrameStats stats;
    const Vec2 screen = Application::GetPlatform().ScreenSize();
    // Rounds to the nearest pixel; a plain cast would turn 1279.6 into 1279 instead of 1280.
    m_device->BeginFrame(static_cast<int32_t>(std::lround(screen.x)),
                         static_cast<int32_t>(std::lround(screen.y)));
    const LightingState lighting = CurrentLighting();
    for (Camera* camera : Camera::AllCameras())
    {
        const Rect pixels = camera->PixelRect();
        // A view less than a pixel wide or high is skipped before any work and is not counted in
        // the statistics.
        if (pixels.width < 1.0f || pixels.height < 1.0f)
            continue;
        const auto buildStart = std::chrono::steady_clock::now();
        const Mat4 viewProjection = BuildView(*camera, *m_list);
        stats.buildMilliseconds += MillisecondsSince(buildStart);
        const Camera::ClearFlags flags = camera->GetClearFlags();
        // SolidColor turns both flags on, Nothing turns both off, and other modes set only the
        // last one.
        m_device->BeginView(pixels, flags == Camera::ClearFlags::SolidColor, camera->BackgroundColor(),
                            flags != Camera::ClearFlags::Nothing);
        m_device->DrawScene(*m_list, viewProjection, lighting);
        ++stats.cameras;
        stats.drawItems += static_cast<int32_t>(m_list->ItemCount());
        stats.batches += static_cast<int32_t>(m_list->Batches().size());
    }

    const auto canvasStart = std::chrono::steady_clock::now();
    m_canvasScratch.clear();
    if (m_canvasSource)
        m_canvasSource(m_canvasScratch);
    else if (const UISystem* ui = UISystem::Current())
        m_canvasScratch.insert(m_canvasScratch.end(), ui->CanvasMeshes().begin(), ui->CanvasMeshes().end());
    m_canvasScratch.insert(m_canvasScratch.end(), m_extraCanvases.begin(), m_extraCanvases.end());
    // The sort must be stable to keep equal orders as given. Extra canvases were appended last, so
    // they land on top of UI canvases with the same sortingOrder.
    std::stable_sort(m_canvasScratch.begin(), m_canvasScratch.end(),
                     [](const UICanvasMesh* a, const UICanvasMesh* b)
                     { return a->sortingOrder < b->sortingOrder; });
    stats.buildMilliseconds += MillisecondsSince(canvasStart);
    for (const UICanvasMesh* canvas : m_canvasScratch)
    {
        m_device->DrawCanvas(*canvas);
        ++stats.canvases;
    }
    m_device->EndFrame();
    stats.drawCalls = m_device->DrawCalls();
    stats.frameMilliseconds = MillisecondsSince(frameStart);
    m_stats = stats;
}

bool RenderSystem::ReadFrame(Texture2D& out)
{
    return m_device && m_device->ReadFrame(out);
}
} // namespace Engine
