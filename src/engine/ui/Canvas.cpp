/*
 * Works out how nested canvases relate and fits the root one to the screen. A canvas finds its
 * root, its drawing canvas and its scale by climbing through the enabled canvases above it, so
 * switching one on or off changes the answers for those below. Such changes go through
 * HierarchyChanged, which marks meshes for rebuilding and tells the behaviours underneath.
 * CanvasScaler turns the screen size into a factor and passes it to SetScaleFactor, which fits the
 * canvas again.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
// Starts at the parent, so a canvas does not find itself, and passes over disabled canvases to
// return the nearest enabled one.
Canvas* EnabledCanvasAbove(const Engine::Transform& transform)
{
    for (const Engine::Transform* t = transform.Parent(); t; t = t->Parent())
        for (const auto& component : t->GameObject().Components())
            if (auto* canvas = dynamic_cast<Canvas*>(component.get()); canvas && canvas->IsActiveAndEnabled())
                return canvas;
    return nullptr;
}

void SendHierarchyChanged(Engine::GameObject& root)
{
    root.VisitTree(false,
                   [](const Engine::GameObject& object)
                   {
                       // By index and without a list: a canvas switched on or off allocates nothing.
                       const auto& components = object.Components();
                       for (size_t i = 0; i < components.size(); ++i)
                           if (auto* b = dynamic_cast<Behaviour*>(components[i].get());
                               b && b->IsActiveAndEnabled())
                               b->Internal_OnCanvasHierarchyChanged();
                       return true;
                   });
}
} // namespace

RectTransform& Canvas::GetRectTransform() const
{
    auto* rect = dynamic_cast<RectTransform*>(&Transform());
    if (!rect)
        throw InvalidOperationError("The canvas \"" + GameObject().Name() + "\" has no RectTransform");
    return *rect;
}

bool Canvas::IsRootCanvas() const
{
    return EnabledCanvasAbove(Transform()) == nullptr;
}

Canvas& Canvas::RootCanvas()
{
    Canvas* root = this;
    while (Canvas* above = EnabledCanvasAbove(root->Transform()))
        root = above;
    return *root;
}

Canvas& Canvas::DrawingCanvas()
{
    Canvas* canvas = this;
    // Climbs until a canvas sorts on its own or none is above. With A at the top, then B, then C
    // overriding, then D, D is drawn by C and B by A.
    while (!canvas->m_overrideSorting)
    {
        Canvas* above = EnabledCanvasAbove(canvas->Transform());
        if (!above)
            break;
        canvas = above;
    }
    return *canvas;
}

void Canvas::SetSortingOrder(int32_t order)
{
    if (order == m_sortingOrder)
        return;
    m_sortingOrder = order;
    if (UISystem* ui = UISystem::Current())
        ui->Internal_SortingChanged();
}

void Canvas::SetOverrideSorting(bool value)
{
    if (value == m_overrideSorting)
        return;
    m_overrideSorting = value;
    // Graphics below now belong to a different drawing canvas, so this needs the full update and
    // not just a new sort.
    HierarchyChanged();
}

float Canvas::ScaleFactor() const
{
    // A nested canvas takes the root's factor; its own m_scaleFactor counts only while no enabled
    // canvas is above it.
    if (Canvas* above = EnabledCanvasAbove(Transform()))
        return above->ScaleFactor();
    return m_scaleFactor;
}

void Canvas::SetScaleFactor(float factor)
{
    // FitToScreen divides by this, so it has to stay positive. Zero, negative and NaN factors all
    // fail the comparison and become 1.
    m_scaleFactor = factor > 0.0f ? factor : 1.0f;
    FitToScreen();
}

void Canvas::Awake()
{
    // Asks the scaler directly, so the first fit already uses its factor without waiting for the
    // scaler's OnEnable.
    if (auto* scaler = GetComponent<CanvasScaler>())
        m_scaleFactor = scaler->ScaleFactorFor(Application::GetPlatform().ScreenSize());
    FitToScreen();
}

void Canvas::OnEnable()
{
    UISystem::Instance().Internal_Register(*this);
    HierarchyChanged();
}

void Canvas::OnDisable()
{
    if (UISystem* ui = UISystem::Current())
        ui->Internal_Unregister(*this);
    HierarchyChanged();
}

void Canvas::OnTransformParentChanged()
{
    HierarchyChanged();
}

void Canvas::HierarchyChanged()
{
    RectTransform::Internal_CanvasesChanged();
    if (UISystem* ui = UISystem::Current())
        ui->Internal_SortingChanged();
    m_meshDirty = true;
    if (GameObject().ActiveInHierarchy())
    {
        // The canvas that drew these graphics until now must drop them too.
        if (Canvas* above = EnabledCanvasAbove(Transform()))
            above->DrawingCanvas().m_meshDirty = true;
        SendHierarchyChanged(GameObject());
    }
}

void Canvas::FitToScreen()
{
    // A nested canvas keeps the rectangle it was given.
    if (!IsRootCanvas())
        return;
    const Vec2 screen = Application::GetPlatform().ScreenSize();
    RectTransform& rect = GetRectTransform();
    // A 1080x1920 screen at factor 1.5 gives 720x1280 units, which the scale of 1.5 turns back
    // into 1080x1920 pixels centred at (540, 960).
    const Vec2 size = screen / m_scaleFactor;
    // The root's world space is screen pixels: its centre sits at the screen's centre and its scale
    // turns canvas units into pixels.
    const Vec3 scale(m_scaleFactor, m_scaleFactor, 1.0f);
    // Exact comparison works because the same screen and factor give the same values again.
    // Returning here avoids running the setters, and their hooks, for an unchanged fit.
    if (rect.SizeDelta() == size && rect.AnchorMin() == Vec2(0.0f) && rect.AnchorMax() == Vec2(0.0f) &&
        rect.Pivot() == Vec2(0.5f) && rect.AnchoredPosition() == screen * 0.5f &&
        rect.LocalScale() == scale && rect.LocalRotation() == Quat(1.0f, 0.0f, 0.0f, 0.0f))
        return;
    rect.SetAnchorMin(Vec2(0.0f));
    rect.SetAnchorMax(Vec2(0.0f));
    rect.SetPivot(Vec2(0.5f));
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(screen * 0.5f);
    rect.SetLocalScale(scale);
    rect.SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void Canvas::ForceUpdateCanvases()
{
    if (UISystem* ui = UISystem::Current())
        ui->UpdateNow();
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution)
{
    m_referenceResolution = resolution, Apply();
}
void CanvasScaler::SetMatchMode(ScreenMatchMode mode)
{
    m_screenMatchMode = mode, Apply();
}
void CanvasScaler::SetUiScaleMode(ScaleMode mode)
{
    m_uiScaleMode = mode, Apply();
}
void CanvasScaler::SetMatchWidthOrHeight(float match)
{
    // Clamped because it is a blend weight: 0 follows the width alone, 1 the height alone.
    m_matchWidthOrHeight = std::clamp(match, 0.0f, 1.0f), Apply();
}
void CanvasScaler::SetScaleFactor(float factor)
{
    m_scaleFactor = factor, Apply();
}

float CanvasScaler::ScaleFactorFor(Vec2 screen) const
{
    if (m_uiScaleMode == ScaleMode::ConstantPixelSize)
        return m_scaleFactor > 0.0f ? m_scaleFactor : 1.0f;
    // Guards the divisions and logarithms below against empty sizes.
    if (m_referenceResolution.x <= 0 || m_referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    const float sx = screen.x / m_referenceResolution.x;
    const float sy = screen.y / m_referenceResolution.y;
    // For a 720x1280 reference on a 1440x1920 screen, sx is 2 and sy 1.5. Expand takes 1.5, giving
    // a 960x1280 canvas that holds the whole reference; Shrink takes 2, giving 720x960, which
    // never exceeds it.
    switch (m_screenMatchMode)
    {
    case ScreenMatchMode::Expand:
        return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
        return std::max(sx, sy);
    // With sx 2, sy 0.5 and an even match, the logarithms 1 and -1 average to 0, so the factor is
    // 1; a plain average would give 1.25.
    case ScreenMatchMode::MatchWidthOrHeight:
    default:
        // Interpolated in log space so that halving one side and doubling the other balance out.
        return std::pow(2.0f,
                        std::log2(sx) * (1.0f - m_matchWidthOrHeight) + std::log2(sy) * m_matchWidthOrHeight);
    }
}

void CanvasScaler::Apply()
{
    // While disabled, the setters only store their values; OnEnable applies them later. Disabling
    // the scaler leaves the canvas at its last factor.
    if (!IsActiveAndEnabled())
        return;
    if (auto* canvas = GetComponent<Canvas>())
        canvas->SetScaleFactor(ScaleFactorFor(Application::GetPlatform().ScreenSize()));
}

void CanvasScaler::OnEnable()
{
    Apply();
}
} // namespace Engine
