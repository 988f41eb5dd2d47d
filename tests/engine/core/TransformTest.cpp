/*
 * Pins down how a transform combines its pose with its parents', what reparenting keeps, how
 * children are ordered and found, and when a watcher is told of a change. Every test builds a
 * World before its first GameObject and then works through the objects' transforms. Poses are
 * compared with a small tolerance, while names, indices and watcher reports must match exactly.
 */
#include "engine/scene/Transform.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
void ExpectNear(Engine::Vec3 a, Engine::Vec3 b)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
} // namespace

TEST(Transform, WorldPoseFollowsTheParentChain)
{
    Engine::Testing::World world;
    auto& parent = Engine::GameObject::Create("parent");
    parent.Transform().SetLocalPosition({1, 0, 0});
    parent.Transform().SetLocalEulerAngles({0, 90, 0}); // +Z forward turns to +X
    parent.Transform().SetLocalScale({2, 2, 2});
    auto& child = Engine::GameObject::Create("child", &parent.Transform());
    child.Transform().SetLocalPosition({0, 0, 1});
    // Scale, then turn, then move: (0, 0, 1) doubles to (0, 0, 2), yaw 90 makes it (2, 0, 0), and
    // the parent's (1, 0, 0) gives (3, 0, 0).
    ExpectNear(child.Transform().Position(), {3, 0, 0});
    ExpectNear(child.Transform().Forward(), {1, 0, 0});
    ExpectNear(parent.Transform().InverseTransformPoint(child.Transform().Position()), {0, 0, 1});

    // The reverse path: minus the parent's position leaves (0, 0, 4), undoing the yaw gives (-4,
    // 0, 0), and halving gives (-2, 0, 0).
    child.Transform().SetPosition({1, 0, 4});
    ExpectNear(child.Transform().LocalPosition(), {-2, 0, 0});
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalValues)
{
    Engine::Testing::World world;
    auto& a = Engine::GameObject::Create("a");
    a.Transform().SetLocalPosition({5, 0, 0});
    auto& b = Engine::GameObject::Create("b");
    b.Transform().SetLocalPosition({1, 2, 3});

    // True keeps the world pose, so the local position is rewritten: (1, 2, 3) - (5, 0, 0) = (-4,
    // 2, 3).
    b.Transform().SetParent(&a.Transform(), true);
    ExpectNear(b.Transform().Position(), {1, 2, 3});
    ExpectNear(b.Transform().LocalPosition(), {-4, 2, 3});
    // False keeps the local values, which without a parent become the world pose.
    b.Transform().SetParent(nullptr, false);
    ExpectNear(b.Transform().Position(), {-4, 2, 3});
    EXPECT_THROW(a.Transform().SetParent(&a.Transform()), Engine::InvalidOperationError);
}

TEST(Transform, SiblingOrderAndFinding)
{
    Engine::Testing::World world;
    auto& root = Engine::GameObject::Create("root");
    auto& x = Engine::GameObject::Create("x", &root.Transform());
    auto& y = Engine::GameObject::Create("y", &root.Transform());
    auto& z = Engine::GameObject::Create("z", &root.Transform());
    Engine::GameObject::Create("deep", &z.Transform());

    // The order becomes z, x, y, and the next move makes it y, z, x.
    z.Transform().SetAsFirstSibling();
    EXPECT_EQ(&root.Transform().GetChild(0), &z.Transform());
    EXPECT_EQ(x.Transform().GetSiblingIndex(), 1);
    y.Transform().SetSiblingIndex(0);
    EXPECT_EQ(root.Transform().GetChild(0).GameObject().Name(), "y");
    EXPECT_EQ(root.Transform().Find("z/deep")->GameObject().Name(), "deep");
    EXPECT_EQ(root.Transform().Find("missing"), nullptr);
    // One past the end: root has three children, as "deep" counts under z.
    EXPECT_THROW(root.Transform().GetChild(3), std::out_of_range);
}

TEST(Transform, AWatchedTransformReportsTheFirstChangeOfItsWorldPoseFromItselfOrAbove)
{
    struct Recorder final : Engine::TransformWatcher
    {
        std::vector<std::string> heard;
        void Internal_TransformChanged(Engine::Transform& transform) override
        {
            heard.push_back(transform.GameObject().Name());
        }
    } recorder;
    Engine::Testing::World world;
    // The watcher is shared by all transforms, so the previous one is put back at the end, before
    // the local recorder goes away.
    Engine::TransformWatcher* before = Engine::Transform::Internal_Watcher();
    Engine::Transform::Internal_SetWatcher(&recorder);
    auto& root = Engine::GameObject::Create("root");
    auto& middle = Engine::GameObject::Create("middle", &root.Transform());
    auto& leaf = Engine::GameObject::Create("leaf", &middle.Transform());
    auto& sibling = Engine::GameObject::Create("sibling", &middle.Transform());
    const Engine::Transform& watched = leaf.Transform();

    // Nothing above was read before the watch: a change at the root still reaches the leaf, once.
    watched.Internal_Watch();
    root.Transform().SetLocalPosition({1, 0, 0});
    root.Transform().SetLocalScale({2, 2, 2});
    // Two changes but one report: the first uses up the watch, and another needs a new
    // Internal_Watch.
    EXPECT_EQ(recorder.heard, std::vector<std::string>{"leaf"});

    // The order matters: the third change hangs the leaf directly under root, so the fourth
    // reaches it without middle. That reparenting keeps the world pose and is still reported.
    const std::function<void()> changes[] = {
        [&] {
            middle.Transform().SetLocalEulerAngles({0, 30, 0});
        },
        [&] {
            leaf.Transform().SetPosition({0, 5, 0});
        },
        [&] { leaf.Transform().SetParent(&root.Transform(), true); },
        [&] {
            root.Transform().SetLocalScale({1, 1, 1});
        },
    };
    for (const auto& change : changes)
    {
        recorder.heard.clear();
        watched.Internal_Watch();
        sibling.Transform().SetLocalPosition({0, 1, 0}); // beside it: no news
        // Run twice on one watch, so a repeated report would show as a second "leaf".
        change();
        change();
        EXPECT_EQ(recorder.heard, std::vector<std::string>{"leaf"});
    }

    recorder.heard.clear();
    watched.Internal_Watch();
    watched.Internal_Unwatch();
    root.Transform().SetLocalPosition({3, 0, 0});
    EXPECT_TRUE(recorder.heard.empty());
    Engine::Transform::Internal_SetWatcher(before);
}
