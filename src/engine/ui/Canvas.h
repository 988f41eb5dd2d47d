#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/math/Types.h"

namespace Engine
{
class RectTransform;

// A screen-space overlay the UI is drawn in. A root canvas covers the screen: its rectangle is the
// screen size divided by the scale factor its CanvasScaler sets.
class Canvas : public Behaviour
{
    ENGINE_TYPE(Engine::Canvas, Engine::Behaviour)

public:
    int32_t SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int32_t order) { m_sortingOrder = order; }
    float ScaleFactor() const { return m_scaleFactor; }
    void SetScaleFactor(float factor);
    bool IsRootCanvas() const;
    RectTransform& GetRectTransform() const;
    // Fits a root canvas to the current screen size; the frame loop's UI layout calls it each frame.
    void FitToScreen();

protected:
    void Awake() override;

private:
    int32_t m_sortingOrder = 0; // designer-set
    float m_scaleFactor = 1.0f;
    ENGINE_FIELDS(m_sortingOrder)
};

// Scales a root canvas with the screen: with match mode expand, the canvas is at least the reference
// resolution in both directions.
class CanvasScaler : public Behaviour
{
    ENGINE_TYPE(Engine::CanvasScaler, Engine::Behaviour)

public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    Vec2 ReferenceResolution() const { return m_referenceResolution; }
    void SetReferenceResolution(Vec2 resolution);
    ScreenMatchMode MatchMode() const { return m_screenMatchMode; }
    void SetMatchMode(ScreenMatchMode mode);
    ScaleMode UiScaleMode() const { return m_uiScaleMode; }
    void SetUiScaleMode(ScaleMode mode);
    float MatchWidthOrHeight() const { return m_matchWidthOrHeight; }
    // The scale factor for a screen of this size.
    float ScaleFactorFor(Vec2 screenSize) const;
    void Apply();

protected:
    void OnEnable() override;

private:
    ScaleMode m_uiScaleMode = ScaleMode::ScaleWithScreenSize;          // designer-set
    Vec2 m_referenceResolution{1242.0f, 2208.0f};                     // designer-set
    ScreenMatchMode m_screenMatchMode = ScreenMatchMode::Expand;       // designer-set
    float m_matchWidthOrHeight = 0.0f;                                 // designer-set
    ENGINE_FIELDS(m_uiScaleMode, m_referenceResolution, m_screenMatchMode, m_matchWidthOrHeight)
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::CanvasScaler::ScaleMode, "ConstantPixelSize", "ScaleWithScreenSize")
ENGINE_ENUM_NAMES(Engine::CanvasScaler::ScreenMatchMode, "MatchWidthOrHeight", "Expand", "Shrink")
