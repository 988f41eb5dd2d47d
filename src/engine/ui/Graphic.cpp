/*
 * Turns changes to a graphic's colour, size, parent or canvas into marks for later work, and does
 * that work when the geometry is asked for. A change to the mesh sets m_verticesDirty and marks
 * the drawing canvas, while a tint change marks the canvas alone. BuildGeometry then refills
 * m_geometry through OnPopulateMesh and runs the mesh effects over it. A tint fade is handed to
 * UISystem once and moved on by Internal_AdvanceFade until that returns false.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>

namespace Engine
{
void Graphic::SetColor(const Engine::Color& color)
{
    // OnPopulateMesh writes m_color into the vertices, so a real change needs new geometry, unlike
    // a change of tint.
    if (color == m_color)
        return;
    m_color = color;
    SetVerticesDirty();
}

void Graphic::SetRaycastTarget(bool target)
{
    m_raycastTarget = target;
}

RectTransform& Graphic::GetRectTransform() const
{
    auto* rect = dynamic_cast<RectTransform*>(&Transform());
    if (!rect)
        throw InvalidOperationError("The graphic on \"" + GameObject().Name() + "\" has no RectTransform");
    return *rect;
}

// Returns null without a RectTransform, where GetRectTransform throws.
Canvas* Graphic::GetCanvas() const
{
    auto* rect = dynamic_cast<RectTransform*>(&Transform());
    return rect ? rect->Internal_NearestCanvas() : nullptr;
}

float Graphic::CanvasScaleFactor() const
{
    auto* rect = dynamic_cast<RectTransform*>(&Transform());
    Canvas* canvas = rect ? rect->Internal_DrawingCanvas() : nullptr;
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

void Graphic::MarkCanvasDirty() const
{
    if (!m_hasGeometry)
        return;
    if (auto* rect = dynamic_cast<RectTransform*>(&Transform()))
        if (Canvas* canvas = rect->Internal_DrawingCanvas())
            canvas->Internal_MarkMeshDirty();
}

void Graphic::SetVerticesDirty()
{
    if (!m_hasGeometry)
        return;
    m_verticesDirty = true;
    MarkCanvasDirty();
}

void Graphic::SetLayoutDirty()
{
    if (auto* rect = dynamic_cast<RectTransform*>(&Transform()))
        LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void Graphic::SetAllDirty()
{
    SetLayoutDirty();
    SetVerticesDirty();
}

void Graphic::OnEnable()
{
    SetAllDirty();
}

// The graphic's own geometry stays as it is; only the canvas mesh that contained it and the
// surrounding layout have to change.
void Graphic::OnDisable()
{
    MarkCanvasDirty();
    SetLayoutDirty();
}

void Graphic::OnRectTransformDimensionsChange()
{
    SetVerticesDirty();
}
void Graphic::OnTransformParentChanged()
{
    SetAllDirty();
}
void Graphic::OnCanvasHierarchyChanged()
{
    SetVerticesDirty();
}

void Graphic::SetTintColor(const Engine::Color& tint)
{
    // Cleared before the equality test, so setting the tint a fade has just reached still stops
    // that fade.
    m_fading = false;
    if (tint == m_tint)
        return;
    m_tint = tint;
    MarkCanvasDirty();
}

void Graphic::CrossFadeColor(const Engine::Color& target, float duration, bool ignoreTimeScale, bool useAlpha)
{
    Engine::Color to = target;
    if (!useAlpha)
        to.a = m_tint.a;
    // Past this point the duration is above zero, which Internal_AdvanceFade relies on when it
    // divides by it.
    if (duration <= 0.0f || !IsActiveAndEnabled())
    {
        SetTintColor(to);
        return;
    }
    // While a fade runs, a target equal to the current tint must still replace the old target, or
    // the tint would move on towards the old one.
    if (to == m_tint && !m_fading)
        return;
    // Starting from the current tint lets a fade be redirected halfway without a jump.
    m_fadeFrom = m_tint;
    m_fadeTo = to;
    m_fadeDuration = duration;
    m_fadeElapsed = 0.0f;
    m_fadeIgnoreTimeScale = ignoreTimeScale;
    if (!m_fading)
    {
        m_fading = true;
        UISystem::Instance().Internal_StartFade(*this);
    }
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale)
{
    Engine::Color to = m_tint;
    to.a = alpha;
    CrossFadeColor(to, duration, ignoreTimeScale, true);
}

bool Graphic::Internal_AdvanceFade(float unscaledDelta, float scaledDelta)
{
    if (!m_fading)
        return false;
    m_fadeElapsed += m_fadeIgnoreTimeScale ? unscaledDelta : scaledDelta;
    // With a duration of 0.5 and 0.2 elapsed, t is 0.4, so an alpha going from 1 to 0 stands at
    // 0.6. The clamp makes a long last frame land exactly on the target.
    const float t = std::clamp(m_fadeElapsed / m_fadeDuration, 0.0f, 1.0f);
    m_tint = Engine::Color::Lerp(m_fadeFrom, m_fadeTo, t);
    MarkCanvasDirty();
    if (t >= 1.0f)
        m_fading = false;
    return m_fading;
}

void Graphic::OnPopulateMesh(VertexHelper& vh)
{
    const Rect r = GetRectTransform().GetRect();
    vh.AddRect(r.Min(), r.Max(), m_color, Vec2(0.0f), Vec2(1.0f));
}

const VertexHelper& Graphic::Internal_Geometry()
{
    return BuildGeometry(false);
}

const VertexHelper& Graphic::BuildGeometry(bool prewarm, size_t padQuads)
{
    const float scale = CanvasScaleFactor();
    if (scale != m_builtScale)
    {
        // A built scale of 0 means nothing was built yet, so the first build doesn't count as a
        // scale change.
        if (m_builtScale != 0.0f)
            OnCanvasScaleChanged();
        m_builtScale = scale;
        if (m_hasGeometry)
            m_verticesDirty = true;
    }
    if (m_verticesDirty || GeometryStale())
    {
        // Cleared before the fill, so a SetVerticesDirty made during OnPopulateMesh survives and
        // causes another build.
        m_verticesDirty = false;
        m_geometry.Clear();
        OnPopulateMesh(m_geometry);
        // Empty quads up to the room asked for: they make the effects' lists as long as they will be.
        while (static_cast<size_t>(m_geometry.VertexCount()) < 4 * padQuads)
            m_geometry.AddRect(Vec2(0.0f), Vec2(0.0f), m_color, Vec2(0.0f), Vec2(0.0f));
        // Effects run in component order, each on the mesh the one before it left.
        for (const auto& component : GameObject().Components())
            if (component->GetType().IsA(BaseMeshEffect::StaticType()))
                // A prewarm builds a switched-off part as it will show: with the effects it has on.
                if (auto* effect = static_cast<BaseMeshEffect*>(component.get());
                    prewarm ? effect->Enabled() : effect->IsActiveAndEnabled())
                    effect->ModifyMesh(m_geometry);
    }
    return m_geometry;
}

bool Graphic::Internal_Prewarm(int32_t step)
{
    if (!m_hasGeometry)
        return false;
    if (OnPrewarm(step))
        return true;
    if (const size_t room = PrewarmQuads(); room > 0)
    {
        // Set before the build to force it, and again afterwards so that the padded mesh is
        // replaced at once by the real one below.
        m_verticesDirty = true;
        BuildGeometry(true, room);
        m_verticesDirty = true;
    }
    BuildGeometry(true);
    return false;
}
} // namespace Engine
