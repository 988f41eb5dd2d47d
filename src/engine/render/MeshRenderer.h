#pragma once
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

namespace Engine
{
class Mesh;

// Draws a mesh with the renderer's material at its object's transform. Renderers that share a mesh
// and a material are drawn together in one instanced draw call.
class MeshRenderer : public Renderer
{
    ENGINE_TYPE(Engine::MeshRenderer, Engine::Renderer)

public:
    Ref<Engine::Mesh> Mesh() const { return m_mesh; }
    void SetMesh(Ref<Engine::Mesh> mesh) { m_mesh = mesh; }

    void Internal_Collect(DrawList& list, const Camera& camera) override;

private:
    Ref<Engine::Mesh> m_mesh; // designer-set
    ENGINE_FIELDS(m_mesh)
};
} // namespace Engine
