/*
 * Adds its mesh to the draw list with the object's world matrix, unless no mesh is set, it has no
 * triangles, or its transformed box is out of view.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Transform.h"

namespace Engine
{
void MeshRenderer::Internal_Collect(DrawList& list, const Camera& camera)
{
    const Engine::Mesh* mesh = m_mesh.Get();
    if (!mesh || mesh->Triangles().empty())
        return;
    const Mat4 model = Transform().LocalToWorldMatrix();
    if (!list.IsVisible(mesh->LocalBounds(), model))
        return;
    list.Add(*mesh, DrawMaterial(), model, GetInstanceID());
}
} // namespace Engine
