#pragma once
#include "engine/core/Behaviour.h"

namespace Engine
{
// Marks a canvas as one that takes touches. Every enabled canvas is hit-tested by the event system
// whether or not it has one; the component is kept so objects built like the designers' (a canvas,
// a scaler and a raycaster) load and copy as they are written.
class GraphicRaycaster : public Behaviour
{
    ENGINE_TYPE(Engine::GraphicRaycaster, Engine::Behaviour)

public:
    bool IgnoreReversedGraphics() const { return m_ignoreReversedGraphics; }
    void SetIgnoreReversedGraphics(bool ignore) { m_ignoreReversedGraphics = ignore; }

private:
    bool m_ignoreReversedGraphics = true; // designer-set (graphics are hit from both sides)

public:
    ENGINE_FIELDS(m_ignoreReversedGraphics)
};
} // namespace Engine
