// The CPU side of a frame: what is culled, how it is sorted and batched. No GPU involved.
#include "engine/render/DrawList.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

namespace
{
using namespace Engine;

// Gives each test a world, a camera at z = -10 looking along +z, and an empty list. The world is a
// member, so it already exists when the constructor body creates the camera object.
class DrawListFixture : public ::testing::Test
{
protected:
    DrawListFixture()
    {
        Camera& camera = GameObject::Create("Camera").AddComponent<Camera>();
        camera.Transform().SetPosition({0, 0, -10});
        m_camera = &camera;
    }

    // Hands the renderer plain pointers: the mesh and material stay with the caller and have to
    // live until BuildView has run.
    MeshRenderer& Add(Mesh& mesh, Material& material, Vec3 position)
    {
        MeshRenderer& r = GameObject::Create("R").AddComponent<MeshRenderer>();
        r.Transform().SetPosition(position);
        r.SetMesh(&mesh);
        r.SetSharedMaterial(&material);
        return r;
    }

    Testing::World m_world;
    Camera* m_camera = nullptr;
    DrawList m_list;
};

TEST_F(DrawListFixture, EqualMeshAndMaterialPairsMergeIntoOneBatch)
{
    auto box = ProceduralMesh::Box();
    auto ball = ProceduralMesh::Sphere();
    Material red, blue;
    // Interleaved on purpose: sorting brings equal pairs together.
    for (int i = 0; i < 12; ++i)
        Add(i % 2 ? *box : *ball, i % 3 ? red : blue,
            {static_cast<float>(i % 4) - 2, 0, static_cast<float>(i)});
    RenderSystem::BuildView(*m_camera, m_list);
    EXPECT_EQ(m_list.ItemCount(), 12u);
    // Two meshes times two materials. Blue falls on i = 0, 3, 6, 9, two of each mesh, and red on
    // the other eight, four of each mesh.
    ASSERT_EQ(m_list.Batches().size(), 4u);
    uint32_t next = 0;
    for (const DrawBatch& b : m_list.Batches())
    {
        // A batch finds its instances by firstMatrix and count alone, so a gap or an overlap would
        // draw an object with another's matrix.
        EXPECT_EQ(b.firstMatrix, next); // the batches tile the matrix list
        next += b.count;
    }
    EXPECT_EQ(next, 12u);
}

// From the camera at z = -10 the solids are 12 and 18 away and the glass boxes 11 and 16. The
// nearest glass box still comes last, since the queue outranks distance.
TEST_F(DrawListFixture, OpaqueDrawsNearToFarAndTransparentFarToNearAfterIt)
{
    auto box = ProceduralMesh::Box();
    Material solid, glass;
    glass.SetRenderQueue(Material::TRANSPARENT_QUEUE);
    // Separate meshes so nothing batches and the order shows.
    auto box2 = ProceduralMesh::Box();
    Add(*box, glass, {0, 0, 1});
    Add(*box2, glass, {0, 0, 6});
    Add(*box, solid, {0, 0, 8});
    Add(*box, solid, {0, 0, 2});
    RenderSystem::BuildView(*m_camera, m_list);
    const auto& batches = m_list.Batches();
    const auto& m = m_list.Matrices();
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[0].material, &solid);
    // The solids share mesh and material, so they form one batch, and near to far shows in the
    // order of its matrices.
    EXPECT_EQ(batches[0].count, 2u);
    // Column 3 of a matrix holds the translation, so its z is the object's position.
    EXPECT_FLOAT_EQ(m[batches[0].firstMatrix][3].z, 2.0f); // near first
    EXPECT_FLOAT_EQ(m[batches[0].firstMatrix + 1][3].z, 8.0f);
    EXPECT_EQ(batches[1].material, &glass);
    EXPECT_FLOAT_EQ(m[batches[1].firstMatrix][3].z, 6.0f); // far first
    EXPECT_FLOAT_EQ(m[batches[2].firstMatrix][3].z, 1.0f);
}

// Seven boxes go in and two remain: the one at the origin and the one straddling the right edge.
// Disabling the component and deactivating its object are separate switches, and either one must
// drop the box.
TEST_F(DrawListFixture, CullsWhatTheCameraCannotSeeAndWhatIsSwitchedOff)
{
    auto box = ProceduralMesh::Box();
    Material m;
    Add(*box, m, {0, 0, 0});
    Add(*box, m, {0, 0, -20});  // behind the camera
    Add(*box, m, {0, 0, 2000}); // beyond the far plane
    Add(*box, m, {30, 0, 0});   // outside the side planes
    Add(*box, m, {3.5f, 0, 0}); // partly inside the right edge (3.25 at this distance): kept
    MeshRenderer& off = Add(*box, m, {0, 1, 0});
    off.SetEnabled(false);
    MeshRenderer& inactive = Add(*box, m, {0, -1, 0});
    inactive.GameObject().SetActive(false);
    RenderSystem::BuildView(*m_camera, m_list);
    EXPECT_EQ(m_list.ItemCount(), 2u);
}

TEST(RenderSystem, WithoutGraphicsEveryRenderCallIsANoOp)
{
    Testing::World world;
    RenderSystem& system = RenderSystem::Get();
    EXPECT_EQ(&RenderSystem::Get(), &system); // added once
    auto box = ProceduralMesh::Box();
    GameObject::Create("Camera").AddComponent<Camera>().Transform().SetPosition({0, 0, -5});
    GameObject::Create("Box").AddComponent<MeshRenderer>().SetMesh(box.get());
    // Frames run with a camera and a box that would otherwise be drawn, so the zero counters below
    // mean that drawing was skipped, not that the scene was empty.
    world.Step(3);
    EXPECT_FALSE(system.StartDevice());
    EXPECT_EQ(system.Device(), nullptr);
    EXPECT_EQ(system.LastFrame().drawCalls, 0);
    EXPECT_EQ(system.LastFrame().cameras, 0);
    Texture2D frame;
    EXPECT_FALSE(Screenshot::ReadFrame(frame));
}
} // namespace
