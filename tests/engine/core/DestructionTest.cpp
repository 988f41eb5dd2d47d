/*
 * Checks when destroyed objects leave the scene, in which order, and how often their OnDestroy
 * runs. Objects are queued with Object::Destroy, world.Step() runs the frame that removes them,
 * and each Doomed component notes its object's name in g_destroyed. The tests then compare that
 * list with the children or roots that remain. Doomed can also destroy a second object from inside
 * OnDestroy, which covers changes made while a removal is under way.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
using Engine::GameObject;
using Names = std::vector<std::string>;

// Holds names rather than pointers, because the objects are gone by the time a test reads it. The
// fixture clears it for each test.
Names g_destroyed;

// Notes its OnDestroy; may destroy another object from there, at once or at the frame's end.
class Doomed : public Engine::Behaviour
{
public:
    Engine::GameObject* alsoDestroy = nullptr;
    bool immediately = false;

protected:
    void OnDestroy() override
    {
        // The name is noted before the other object is destroyed, so in a nested destruction the
        // outer object comes first in the list.
        g_destroyed.push_back(GameObject().Name());
        if (alsoDestroy && immediately)
            Engine::Object::DestroyImmediate(alsoDestroy);
        else if (alsoDestroy)
            Engine::Object::Destroy(alsoDestroy);
    }
};

// Counts the notices of its object's children changing.
class ChildWatcher : public Engine::Behaviour
{
public:
    int changes = 0;

protected:
    void OnTransformChildrenChanged() override { ++changes; }
};

// The child carries a Doomed, so its end is recorded. Objects made directly with
// GameObject::Create leave no entry unless a test adds the component.
GameObject& Child(GameObject& parent, const std::string& name)
{
    GameObject& child = GameObject::Create(name, &parent.Transform());
    child.AddComponent<Doomed>();
    return child;
}

Names ChildNames(const GameObject& parent)
{
    Names names;
    for (int32_t i = 0; i < parent.Transform().ChildCount(); ++i)
        names.push_back(parent.Transform().GetChild(i).GameObject().Name());
    return names;
}

class DestructionTest : public ::testing::Test
{
protected:
    DestructionTest() { g_destroyed.clear(); }
    Engine::Testing::World world;
};

TEST_F(DestructionTest, ManySiblingsGoInOneFrameAndTheRestKeepTheirOrder)
{
    GameObject& parent = GameObject::Create("parent");
    ChildWatcher& watcher = parent.AddComponent<ChildWatcher>();
    std::vector<GameObject*> children;
    for (int i = 0; i < 8; ++i)
        children.push_back(&Child(parent, "c" + std::to_string(i)));
    // Starts the count afresh, so that notices from adding the eight children cannot enter the 4
    // expected below.
    watcher.changes = 0;
    // Queued out of sibling order, with neighbours 3 and 4 among them, so the removals cannot rely
    // on positions that stay put.
    for (int i : {6, 1, 3, 4})
        Engine::Object::Destroy(children[static_cast<size_t>(i)]);
    world.Step();

    EXPECT_EQ(ChildNames(parent), (Names{"c0", "c2", "c5", "c7"}));
    // Sorted because this test does not fix the order in which siblings queued together are
    // destroyed.
    std::sort(g_destroyed.begin(), g_destroyed.end());
    EXPECT_EQ(g_destroyed, (Names{"c1", "c3", "c4", "c6"}));
    EXPECT_EQ(watcher.changes, 4); // one notice for each child that left
}

TEST_F(DestructionTest, AParentAndItsChildQueuedTogetherGoOnce)
{
    // Each order: the child named before its parent and after it.
    for (bool childFirst : {true, false})
    {
        // Drops the names noted in the previous pass, so the count of "child" below covers one
        // order only.
        g_destroyed.clear();
        GameObject& root = GameObject::Create("root");
        GameObject& parent = Child(root, "parent");
        GameObject& child = Child(parent, "child");
        Child(root, "stays");
        // A Ref tests false once its object is destroyed, which a raw pointer could not show.
        Engine::Ref<GameObject> childRef(&child);
        if (childFirst)
            Engine::Object::Destroy(&child);
        Engine::Object::Destroy(&parent);
        if (!childFirst)
            Engine::Object::Destroy(&child);
        world.Step();

        EXPECT_FALSE(childRef) << childFirst;
        EXPECT_EQ(ChildNames(root), (Names{"stays"})) << childFirst;
        EXPECT_EQ(std::count(g_destroyed.begin(), g_destroyed.end(), "child"), 1) << childFirst;
        Engine::Object::DestroyImmediate(&root);
    }
}

TEST_F(DestructionTest, AnOnDestroyThatDestroysAQueuedSiblingAtOnceLeavesNoHole)
{
    GameObject& parent = GameObject::Create("parent");
    GameObject& a = Child(parent, "a");
    GameObject& b = Child(parent, "b");
    Child(parent, "c");
    // When a goes, its OnDestroy destroys b at once, although b still waits in the same frame's
    // queue. The queue must then pass over b: a second OnDestroy would add another "b" to the
    // list, and c must stay in place.
    a.GetComponent<Doomed>()->alsoDestroy = &b;
    a.GetComponent<Doomed>()->immediately = true;
    Engine::Object::Destroy(&a);
    Engine::Object::Destroy(&b);
    world.Step();

    EXPECT_EQ(ChildNames(parent), (Names{"c"}));
    EXPECT_EQ(g_destroyed, (Names{"a", "b"}));
}

TEST_F(DestructionTest, ADestroyAskedForByOnDestroyHappensAtTheNextFrameEnd)
{
    GameObject& b = GameObject::Create("b");
    b.AddComponent<Doomed>();
    GameObject& a = GameObject::Create("a");
    a.AddComponent<Doomed>().alsoDestroy = &b;
    // Counted relative to this value, so the test does not depend on which other roots the scene
    // holds.
    const int32_t roots = Engine::SceneManager::GetActiveScene().RootCount();
    Engine::Object::Destroy(&a);
    // This step destroys a, whose OnDestroy queues b. A request made during the removal waits for
    // the next step, so b is still a root here.
    world.Step();
    EXPECT_EQ(g_destroyed, (Names{"a"}));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().RootCount(), roots - 1);
    world.Step();
    EXPECT_EQ(g_destroyed, (Names{"a", "b"}));
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().RootCount(), roots - 2);
}
} // namespace
