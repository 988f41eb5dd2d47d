#include "PhysicsTestKit.h"

#include "engine/physics/ShapeCache.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Engine::GameObject;

GameObject& Wedge(Engine::Vec3 position, Engine::Vec3 size)
{
    GameObject& wedge = GameObject::Create("wedge");
    wedge.Transform().SetPosition(position);
    wedge.AddComponent<Engine::BoxCollider>().SetSize(size);
    wedge.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
    return wedge;
}

TEST(SharedShapes, EqualBoxesShareOneShapeUntilTheLastGoes)
{
    Engine::Testing::World world(0.02);
    const size_t before = Engine::Detail::ShapeCache::Size();
    std::vector<GameObject*> wedges;
    for (int i = 0; i < 20; ++i)
        wedges.push_back(&Wedge({static_cast<float>(i), 0.0f, 0.0f}, {0.32f, 0.27f, 0.32f}));
    GameObject& odd = Wedge({0.0f, 5.0f, 0.0f}, {1.0f, 0.27f, 0.32f});
    world.Step(2);
    EXPECT_EQ(Engine::Detail::ShapeCache::Size(), before + 2); // one for the twenty, one for the odd box

    Engine::Object::Destroy(&odd);
    for (size_t i = 1; i < wedges.size(); ++i)
        Engine::Object::Destroy(wedges[i]);
    world.Step(2);
    EXPECT_EQ(Engine::Detail::ShapeCache::Size(), before + 1); // the last wedge still holds it

    // Let go, the kinematic boxes fall as before: a shared shape is still each body's own collider.
    wedges[0]->GetComponent<Engine::Rigidbody>()->SetIsKinematic(false);
    world.Step(40);
    EXPECT_LT(wedges[0]->Transform().Position().y, -1.0f);
    Engine::Object::Destroy(wedges[0]);
    world.Step();
    EXPECT_EQ(Engine::Detail::ShapeCache::Size(), before);
}
} // namespace
