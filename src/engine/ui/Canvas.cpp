#include "engine/ui/Canvas.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
RectTransform& Canvas::GetRectTransform() const
{
    auto* rect = dynamic_cast<RectTransform*>(&Transform());
    if (!rect)
        throw InvalidOperationError("The canvas \"" + GameObject().Name() + "\" has no RectTransform");
    return *rect;
}

bool Canvas::IsRootCanvas() const
{
    for (Engine::Transform* t = Transform().Parent(); t; t = t->Parent())
        if (t->GameObject().GetComponent<Canvas>())
            return false;
    return true;
}

void Canvas::SetScaleFactor(float factor)
{
    m_scaleFactor = factor > 0.0f ? factor : 1.0f;
    FitToScreen();
}

void Canvas::Awake()
{
    if (auto* scaler = GetComponent<CanvasScaler>())
        m_scaleFactor = scaler->ScaleFactorFor(Application::GetPlatform().ScreenSize());
    FitToScreen();
}

void Canvas::FitToScreen()
{
    if (!IsRootCanvas())
        return;
    const Vec2 screen = Application::GetPlatform().ScreenSize();
    RectTransform& rect = GetRectTransform();
    const Vec2 size = screen / m_scaleFactor;
    if (rect.SizeDelta() == size && rect.AnchorMin() == Vec2(0.0f) && rect.AnchorMax() == Vec2(0.0f))
        return;
    rect.SetAnchorMin(Vec2(0.0f));
    rect.SetAnchorMax(Vec2(0.0f));
    rect.SetPivot(Vec2(0.5f));
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(size * 0.5f);
    rect.SetLocalScale(Vec3(m_scaleFactor, m_scaleFactor, 1.0f));
}

void CanvasScaler::SetReferenceResolution(Vec2 resolution) { m_referenceResolution = resolution, Apply(); }
void CanvasScaler::SetMatchMode(ScreenMatchMode mode) { m_screenMatchMode = mode, Apply(); }
void CanvasScaler::SetUiScaleMode(ScaleMode mode) { m_uiScaleMode = mode, Apply(); }

float CanvasScaler::ScaleFactorFor(Vec2 screen) const
{
    if (m_uiScaleMode == ScaleMode::ConstantPixelSize || m_referenceResolution.x <= 0 || m_referenceResolution.y <= 0)
        return 1.0f;
    const float sx = screen.x / m_referenceResolution.x;
    const float sy = screen.y / m_referenceResolution.y;
    switch (m_screenMatchMode)
    {
    case ScreenMatchMode::Expand:
        return std::min(sx, sy);
    case ScreenMatchMode::Shrink:
        return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight:
    default:
        // Interpolated in log space so that halving one side and doubling the other balance out.
        return std::pow(2.0f, std::log2(sx) * (1.0f - m_matchWidthOrHeight) + std::log2(sy) * m_matchWidthOrHeight);
    }
}

void CanvasScaler::Apply()
{
    if (!IsActiveAndEnabled())
        return;
    if (auto* canvas = GetComponent<Canvas>())
        canvas->SetScaleFactor(ScaleFactorFor(Application::GetPlatform().ScreenSize()));
}

void CanvasScaler::OnEnable() { Apply(); }
} // namespace Engine
