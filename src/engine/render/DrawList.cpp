/*
 * Turns what one camera sees into sorted, instanced draw batches on the CPU. Begin() takes the
 * frustum planes from the clip matrix and empties the lists, IsVisible() tests boxes against those
 * planes, Add() records an item with its matrix and view depth, and Finish() sorts the items and
 * lays out the matrices in batch order. Finish() runs once per Begin(), because it appends to
 * lists that only Begin() empties.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Engine
{
DrawList::DrawList() = default;
DrawList::~DrawList() = default;

const Material& DrawList::DefaultMaterial()
{
    static Material material("Lit");
    return material;
}

void DrawList::Begin(const Mat4& m, Vec3 cameraPosition, Vec3 cameraForward)
{
    // Planes from the rows of the clip matrix; a point is inside when dot(plane, (p, 1)) >= 0 for all.
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Clip space keeps -w <= x <= w, so w + x >= 0 is the left plane and w - x >= 0 the right; y
    // and z follow. The planes are not normalised, which is enough for the sign test in
    // IsVisible().
    m_planes[0] = row3 + row0;
    m_planes[1] = row3 - row0;
    m_planes[2] = row3 + row1;
    m_planes[3] = row3 - row1;
    m_planes[4] = row3 + row2;
    m_planes[5] = row3 - row2;
    m_cameraPosition = cameraPosition;
    m_cameraForward = cameraForward;
    m_items.clear();
    m_matrices.clear();
    m_sortedMatrices.clear();
    m_batches.clear();
}

bool DrawList::IsVisible(const Bounds& b, const Mat4& model) const
{
    const Vec3 centre = Vec3(model * Vec4(b.Center(), 1.0f));
    const Vec3 e = b.Extents();
    // The world box around the turned local box: each world axis gathers |column| * extent.
    const Vec3 extents =
        glm::abs(Vec3(model[0])) * e.x + glm::abs(Vec3(model[1])) * e.y + glm::abs(Vec3(model[2])) * e.z;
    for (const Vec4& p : m_planes)
    {
        const float distance = p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w;
        const float radius =
            std::abs(p.x) * extents.x + std::abs(p.y) * extents.y + std::abs(p.z) * extents.z;
        // Hidden only when the whole box is behind one plane: a distance of -2 with radius 1 gives
        // -1, but with radius 3 gives 1 and stays. A box near a frustum corner can pass though it
        // is out of view.
        if (distance + radius < 0.0f)
            return false;
    }
    return true;
}

void DrawList::Add(const Mesh& mesh, const Material* material, const Mat4& model, int32_t tieBreak,
                   bool doubleSided)
{
    if (!material)
        material = &DefaultMaterial();
    const Vec3 position(model[3]);
    const float depth = glm::dot(position - m_cameraPosition, m_cameraForward);
    // The item keeps the matrix's index, so sorting moves small items and not matrices.
    m_items.push_back({&mesh, material, static_cast<uint32_t>(m_matrices.size()), depth,
                       material->RenderQueue(), tieBreak, doubleSided});
    m_matrices.push_back(model);
}

void DrawList::Finish()
{
    std::sort(m_items.begin(), m_items.end(),
              [](const Item& a, const Item& b)
              {
                  if (a.queue != b.queue)
                      return a.queue < b.queue;
                  // Blending needs far before near, so material and mesh do not count here.
                  if (a.queue >= Material::TRANSPARENT_QUEUE)
                  {
                      if (a.depth != b.depth)
                          return a.depth > b.depth;
                      return a.tieBreak < b.tieBreak;
                  }
                  if (a.material != b.material)
                      return a.material->GetInstanceID() < b.material->GetInstanceID();
                  if (a.mesh != b.mesh)
                      return a.mesh->GetInstanceID() < b.mesh->GetInstanceID();
                  if (a.depth != b.depth)
                      return a.depth < b.depth;
                  return a.tieBreak < b.tieBreak;
              });
    m_sortedMatrices.reserve(m_items.size());
    for (const Item& item : m_items)
    {
        DrawBatch* last = m_batches.empty() ? nullptr : &m_batches.back();
        // Equal neighbours share a batch: A, A, B gives A from matrix 0 with count 2, then B from
        // matrix 2.
        if (last && last->mesh == item.mesh && last->material == item.material &&
            last->doubleSided == item.doubleSided)
            ++last->count;
        else
            m_batches.push_back({item.mesh, item.material, static_cast<uint32_t>(m_sortedMatrices.size()), 1,
                                 item.doubleSided});
        m_sortedMatrices.push_back(m_matrices[item.matrix]);
    }
}
} // namespace Engine
