#include "gameplay/motion/Pool.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistration.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class Coin : public Engine::Behaviour
{
    ENGINE_TYPE(Coin, Engine::Behaviour)
};
class Gem : public Engine::Behaviour
{
    ENGINE_TYPE(Gem, Engine::Behaviour)
};

// A template object with a Coin, a parent for idle elements and another for elements in use.
struct PoolWorld
{
    Engine::Testing::World world;
    Coin* prefab = &Engine::GameObject::Create("Coin").AddComponent<Coin>();
    Engine::Transform& idle = Engine::GameObject::Create("Idle").Transform();
    Engine::Transform& board = Engine::GameObject::Create("Board").Transform();

    PoolWorld()
    {
        Engine::RegisterType<Coin>(); // copies are made through the type registry
        Engine::RegisterType<Gem>();
        prefab->Transform().SetLocalPosition({1.0f, 2.0f, 3.0f});
        idle.SetPosition({10.0f, 0.0f, 0.0f});
    }
};
} // namespace

TEST(Pool, HandsOutItsElementsInCreationOrderThenGrowsOrGivesNone)
{
    for (bool dynamicSize : {false, true})
    {
        PoolWorld w;
        PXGameplay::Pool pool(dynamicSize, *w.prefab, 3, &w.idle);
        ASSERT_EQ(w.idle.ChildCount(), 3);
        std::vector<Coin*> created;
        for (int i = 0; i < 3; ++i)
        {
            Engine::GameObject& element = w.idle.GetChild(i).GameObject();
            EXPECT_EQ(element.Name(), "Coin");
            EXPECT_FALSE(element.ActiveSelf());
            // Copies keep the template's local placement under the idle parent.
            EXPECT_EQ(element.Transform().LocalPosition(), Engine::Vec3(1.0f, 2.0f, 3.0f));
            created.push_back(element.GetComponent<Coin>());
        }

        for (int i = 0; i < 3; ++i)
        {
            Coin* coin = pool.GetElement<Coin>(&w.board);
            ASSERT_EQ(coin, created[static_cast<size_t>(i)]);
            EXPECT_TRUE(coin->GameObject().ActiveSelf());
            EXPECT_EQ(coin->Transform().Parent(), &w.board);
            // World placement kept by default: 10 units of the idle parent are now in the local position.
            EXPECT_EQ(coin->Transform().LocalPosition(), Engine::Vec3(11.0f, 2.0f, 3.0f));
        }
        Coin* fourth = pool.GetElement<Coin>();
        if (!dynamicSize)
            EXPECT_EQ(fourth, nullptr);
        else
        {
            ASSERT_NE(fourth, nullptr);
            EXPECT_EQ(fourth->GameObject().Name(), "Coin");
            EXPECT_EQ(fourth->Transform().Parent(), &w.idle); // none given: the default parent
            EXPECT_TRUE(fourth->GameObject().ActiveSelf());
        }
    }
}

TEST(Pool, ReturnedElementsComeBackFirstInFirstOut)
{
    PoolWorld w;
    PXGameplay::Pool pool(false, *w.prefab, 2, &w.idle);
    Coin* a = pool.GetElement<Coin>(&w.board, false);
    Coin* b = pool.GetElement<Coin>(&w.board, false);
    EXPECT_EQ(a->Transform().LocalPosition(), Engine::Vec3(1.0f, 2.0f, 3.0f)); // local placement kept
    pool.ReturnElement(*b);
    pool.ReturnElement(*a);
    EXPECT_FALSE(a->GameObject().ActiveSelf());
    EXPECT_EQ(a->Transform().Parent(), &w.idle);
    EXPECT_EQ(pool.GetElement<Coin>(), b);
    EXPECT_EQ(pool.GetElement<Coin>(), a);
}

TEST(Pool, OnlyTheTemplatesKindIsHandedOutAndClearRemovesTheComponents)
{
    PoolWorld w;
    PXGameplay::Pool pool(true, *w.prefab, 2, &w.idle);
    EXPECT_EQ(pool.GetElement<Gem>(), nullptr);
    EXPECT_EQ(pool.IdleCount(), 2); // nothing was taken
    pool.Clear();
    EXPECT_EQ(pool.IdleCount(), 0);
    w.world.Step(); // destruction happens at the end of the frame
    ASSERT_EQ(w.idle.ChildCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(w.idle.GetChild(i).GameObject().GetComponent<Coin>(), nullptr);
    // The pool grows again from an empty queue.
    EXPECT_NE(pool.GetElement<Coin>(), nullptr);
}
