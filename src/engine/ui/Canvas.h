#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Types.h"
#include "engine/ui/UIMesh.h"

#include <cstdint>

namespace Engine
{
class RectTransform;

// A screen-space overlay the UI is drawn in. A root canvas covers the screen: its rectangle is the
// screen size divided by the scale factor its CanvasScaler sets, and its world space is screen
// pixels. Canvases draw in sorting order (ties: the one enabled first is below). A canvas inside
// another draws as part of it unless it overrides sorting, and then has its own sorting order.
class Canvas : public Behaviour
{
    ENGINE_TYPE(Engine::Canvas, Engine::Behaviour)

public:
    // Only the overlay is drawn; the other modes are kept for files and draw as overlays.
    enum class RenderMode
    {
        ScreenSpaceOverlay,
        ScreenSpaceCamera,
        WorldSpace
    };

    int32_t SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int32_t order);
    bool OverrideSorting() const { return m_overrideSorting; }
    void SetOverrideSorting(bool override);
    RenderMode GetRenderMode() const { return m_renderMode; }
    void SetRenderMode(RenderMode mode) { m_renderMode = mode; }
    // A nested canvas reports its root's factor.
    float ScaleFactor() const;
    void SetScaleFactor(float factor);
    bool IsRootCanvas() const;
    // The outermost enabled canvas above (or this one).
    Canvas& RootCanvas();
    // The canvas whose mesh this one's graphics go into: itself when root or overriding sorting.
    Canvas& DrawingCanvas();
    RectTransform& GetRectTransform() const;
    // Fits a root canvas to the current screen size; the frame loop's UI layout calls it each frame.
    void FitToScreen();

    // Runs the layout and rebuilds the meshes of every canvas now, as the frame loop does before drawing.
    static void ForceUpdateCanvases();

    // The UI system's per-canvas state.
    void Internal_MarkMeshDirty() { m_meshDirty = true; }
    bool Internal_MeshDirty() const { return m_meshDirty; }
    void Internal_ClearMeshDirty() { m_meshDirty = false; }
    UICanvasMesh& Internal_Mesh() { return m_mesh; }
    uint64_t m_enableOrder = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    void HierarchyChanged();

    RenderMode m_renderMode = RenderMode::ScreenSpaceOverlay; // designer-set
    int32_t m_sortingOrder = 0;                               // designer-set
    bool m_overrideSorting = false;                           // designer-set
    bool m_pixelPerfect = false;                              // designer-set (drawing is never snapped)
    float m_scaleFactor = 1.0f;
    bool m_meshDirty = true;
    UICanvasMesh m_mesh;

public:
    ENGINE_FIELDS(m_renderMode, m_sortingOrder, m_overrideSorting, m_pixelPerfect)
};

// Scales a root canvas with the screen: with match mode expand, the canvas is at least the reference
// resolution in both directions.
class CanvasScaler : public Behaviour
{
    ENGINE_TYPE(Engine::CanvasScaler, Engine::Behaviour)

public:
    enum class ScaleMode
    {
        ConstantPixelSize,
        ScaleWithScreenSize
    };
    enum class ScreenMatchMode
    {
        MatchWidthOrHeight,
        Expand,
        Shrink
    };

    Vec2 ReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vec2 resolution);
    ScreenMatchMode MatchMode() const { return m_screenMatchMode; }
    void SetMatchMode(ScreenMatchMode mode);
    ScaleMode UiScaleMode() const { return m_uiScaleMode; }
    void SetUiScaleMode(ScaleMode mode);
    float MatchWidthOrHeight() const { return m_matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);
    // With constant pixel size, the canvas scale factor.
    float ScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor);
    // The scale factor for a screen of this size.
    float ScaleFactorFor(Vec2 screenSize) const;
    void Apply();

protected:
    void OnEnable() override;

private:
    ScaleMode m_uiScaleMode = ScaleMode::ScaleWithScreenSize;    // designer-set
    Vec2 m_referenceResolution{1242.0f, 2208.0f};                // designer-set
    ScreenMatchMode m_screenMatchMode = ScreenMatchMode::Expand; // designer-set
    float m_matchWidthOrHeight = 0.0f;                           // designer-set
    float m_scaleFactor = 1.0f;                                  // designer-set

public:
    ENGINE_FIELDS(m_uiScaleMode, m_referenceResolution, m_screenMatchMode, m_matchWidthOrHeight,
                  m_scaleFactor)
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::Canvas::RenderMode, "ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace")
ENGINE_ENUM_NAMES(Engine::CanvasScaler::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")
ENGINE_ENUM_NAMES(Engine::CanvasScaler::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink")
