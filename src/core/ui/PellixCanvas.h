#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Engine
{
class Canvas;
class Image;
class RectTransform;
class Sprite;
} // namespace Engine

namespace PXCore::UI
{
// Keeps the canvas's content clear of the screen's top and bottom insets (notches, home bars), and
// shows the canvas's background picture or hides its background.
class PellixCanvas : public Engine::Behaviour
{
    ENGINE_TYPE(PXCore::UI::PellixCanvas, Engine::Behaviour)

public:
    void UpdateSafeArea();
    // For canvases built in code; read at start.
    void SetCanvas(Engine::Ref<Engine::Canvas> canvas) { m_canvas = canvas; }

protected:
    void Start() override;
    void OnCanvasHierarchyChanged() override;

private:
    Engine::Ref<Engine::Canvas> m_canvas;         // designer-set
    Engine::Ref<Engine::Image> m_backgroundImage; // designer-set
    Engine::Ref<Engine::Sprite> m_bgSprite;       // designer-set
    bool m_useTopSafeArea = true;                 // designer-set
    bool m_useBottomSafeArea = true;              // designer-set
    bool m_simulateIphoneX = false;               // designer-set; the platform's safe area decides
    Engine::Ref<Engine::RectTransform> m_rect;
    ENGINE_FIELDS(m_canvas, m_backgroundImage, m_bgSprite, m_useTopSafeArea, m_useBottomSafeArea,
                  m_simulateIphoneX)
};
} // namespace PXCore::UI
