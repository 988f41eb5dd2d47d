#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/ui/VertexHelper.h"

#include <cstdint>

namespace Engine
{
class Canvas;
class RectTransform;
class Texture2D;

// Anything drawn on a canvas: a colour, a touch-target flag and the triangles it fills in its
// rectangle. Changes set dirty flags; the UI system rebuilds what is dirty once a frame, before
// drawing (Layout phase), so any number of changes in a frame cost one rebuild.
class Graphic : public Behaviour
{
    ENGINE_TYPE(Engine::Graphic, Engine::Behaviour)

public:
    Graphic() = default;

    const Engine::Color& Color() const { return m_color; }
    void SetColor(const Engine::Color& color);
    // Touch target: the event system's raycast finds only graphics with this set.
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target);

    RectTransform& GetRectTransform() const;
    // The canvas the graphic is drawn on: the nearest enabled one up the hierarchy; none outside one.
    Canvas* GetCanvas() const;
    // The picture the graphic samples; none means plain white.
    virtual const Texture2D* MainTexture() const { return nullptr; }

    // Dirty flags: geometry (vertices), layout (preferred sizes changed) and both.
    void SetVerticesDirty();
    void SetLayoutDirty();
    void SetAllDirty();
    bool Internal_VerticesDirty() const { return m_verticesDirty; }

    // The tint selectables fade (a second colour multiplied with Color()), over `duration` seconds.
    // With useAlpha false only the RGB channels move.
    void CrossFadeColor(const Engine::Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
    void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);
    const Engine::Color& TintColor() const { return m_tint; }
    // Sets the tint at once, ending any fade.
    void SetTintColor(const Engine::Color& tint);

    // Whether a point in screen pixels that lies inside the rectangle counts as a hit. Graphics
    // that are see-through in parts may say no.
    virtual bool Raycast(Vec2 screenPoint) const { return true; }

    // The geometry in local space, rebuilt by OnPopulateMesh and the mesh effects when dirty.
    const VertexHelper& Internal_Geometry();
    // One step of building the geometry ahead of the graphic's first show, switched on or off, so that
    // it is built later without growing its lists (and a text finds its glyphs rasterised); true while
    // steps are left. `step` counts from 0. UISystem::Prewarm takes the steps over frames.
    bool Internal_Prewarm(int32_t step);
    // Advances a running tint fade; false when it has ended.
    bool Internal_AdvanceFade(float unscaledDelta, float scaledDelta);

protected:
    // A graphic whose default colour is not white (text).
    explicit Graphic(const Engine::Color& color) : m_color(color) {}
    // A graphic that is never drawn (an invisible touch area): nothing it does marks its geometry or
    // its canvas's mesh for a rebuild.
    struct NoGeometry
    {
    };
    explicit Graphic(NoGeometry) : m_hasGeometry(false), m_verticesDirty(false) {}
    // The prewarm's steps before the geometry is built (a text's glyphs, one a step): true when it
    // took the step, false once none are left.
    virtual bool OnPrewarm(int32_t step) { return false; }
    // The most quads the prewarm makes room for (a text set longer in play); 0 for what it builds now.
    virtual size_t PrewarmQuads() const { return 0; }

    void OnEnable() override;
    void OnDisable() override;
    void OnRectTransformDimensionsChange() override;
    void OnTransformParentChanged() override;
    void OnCanvasHierarchyChanged() override;
    // Fills the geometry; the default is a quad over the rectangle in the graphic's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);
    // The canvas's scale factor changed (text rasterises at a new pixel size).
    virtual void OnCanvasScaleChanged() {}
    // Geometry built earlier went stale for a reason no flag saw (a font atlas was rebuilt).
    virtual bool GeometryStale() const { return false; }
    void MarkCanvasDirty() const;
    float CanvasScaleFactor() const;

private:
    // A prewarm's build is padded to `padQuads` quads, so the geometry and the mesh effects' lists
    // take that room; it is built again as it is when next asked for.
    const VertexHelper& BuildGeometry(bool prewarm, size_t padQuads = 0);

    Engine::Color m_color = Engine::Color::White(); // designer-set
    bool m_raycastTarget = true;                    // designer-set

    Engine::Color m_tint = Engine::Color::White();
    Engine::Color m_fadeFrom = Engine::Color::White();
    Engine::Color m_fadeTo = Engine::Color::White();
    float m_fadeDuration = 0.0f;
    float m_fadeElapsed = 0.0f;
    bool m_fadeIgnoreTimeScale = true;
    bool m_fading = false;

    VertexHelper m_geometry;
    bool m_hasGeometry = true;
    bool m_verticesDirty = true;
    float m_builtScale = 0.0f;
    friend class UISystem;

public:
    ENGINE_FIELDS(m_color, m_raycastTarget)
};
} // namespace Engine
