#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Types.h"

namespace Engine
{
class RectTransform;

// Clips everything below it to its rectangle (drawing and touches). Nested masks intersect.
// Padding (left, bottom, right, top) shrinks the clip area inwards.
class RectMask2D : public Behaviour
{
    ENGINE_TYPE(Engine::RectMask2D, Engine::Behaviour)

public:
    Vec4 Padding() const { return m_padding; }
    void SetPadding(Vec4 padding);
    // The clip rectangle in screen pixels: the bounds of the rectangle's world corners, less padding.
    Rect ScreenClipRect() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vec4 m_padding{0.0f}; // designer-set

public:
    ENGINE_FIELDS(m_padding)
};
} // namespace Engine
