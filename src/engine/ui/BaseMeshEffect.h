#pragma once
#include "engine/core/Behaviour.h"

namespace Engine
{
class Graphic;
class VertexHelper;

// Rewrites the geometry of the graphic on the same object after it is built (shadows, outlines).
// Enabling, disabling or changing an effect rebuilds the graphic.
class BaseMeshEffect : public Behaviour
{
    ENGINE_TYPE(Engine::BaseMeshEffect, Engine::Behaviour)

public:
    virtual void ModifyMesh(VertexHelper& vh) = 0;

protected:
    void OnEnable() override { GraphicChanged(); }
    void OnDisable() override { GraphicChanged(); }
    void GraphicChanged() const;
};
} // namespace Engine
