/*
 * Fits a canvas rectangle to the screen's safe area. Start resolves the rectangle and the
 * background, then applies the insets; later hierarchy changes apply them again.
 */
#include "core/ui/PellixCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Sprite.h"

#include <cmath>

namespace PXCore::UI
{
void PellixCanvas::Start()
{
    if (m_canvas)
        m_rect = dynamic_cast<Engine::RectTransform*>(&m_canvas->Transform());
    if (m_backgroundImage)
    {
        if (m_bgSprite)
            m_backgroundImage->SetSprite(m_bgSprite.Get());
        else
            m_backgroundImage->GameObject().SetActive(false);
    }
    UpdateSafeArea();
}

void PellixCanvas::OnCanvasHierarchyChanged()
{
    UpdateSafeArea();
}

void PellixCanvas::UpdateSafeArea()
{
    // Empty until Start has found the canvas's RectTransform, so an earlier hierarchy change has
    // no effect.
    Engine::RectTransform* rect = m_rect.Get();
    if (rect == nullptr)
        return;
    // Only an edge with an inset is moved: the other keeps the offset the designer gave it.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    const Engine::Rect safeArea = Engine::Screen::SafeArea();
    float bottom = safeArea.y;
    float top = safeArea.y + safeArea.height;
    if (std::isnan(bottom))
        bottom = 0.0f;
    if (std::isnan(top))
        top = 0.0f;
    const float screenHeight = static_cast<float>(Engine::Screen::Height());
    // Without a screen height the divisions below have no meaning.
    if (screenHeight == 0.0f)
        return;
    const float rectHeight = rect->GetRect().height;
    const float bottomOffset = bottom == 0.0f ? 0.0f : bottom / screenHeight * rectHeight;
    // Screen pixels are scaled to rectangle units, and the top offset is measured down from the
    // upper edge. With a screen height of 2000, a rectangle height of 1000 and a safe area from
    // 100 to 1900, the offsets are 50 and -50.
    const float topOffset = top == 0.0f ? 0.0f : top / screenHeight * rectHeight - rectHeight;
    if (bottomOffset != 0.0f && m_useBottomSafeArea)
        rect->SetOffsetMin({0.0f, bottomOffset});
    if (topOffset != 0.0f && m_useTopSafeArea)
        rect->SetOffsetMax({0.0f, topOffset});
}
} // namespace PXCore::UI
