/*
 * Checks what Instantiate makes from live objects, from components and from loaded templates. The
 * live tests build a small tree, copy it and compare names, state, references and hook counts; the
 * template tests write prefab JSON, load the prototype through Resources and then instantiate it.
 * The rule behind most checks is that a reference into the copied tree moves to the copy, while
 * one to anything outside stays as it was. Marker's counters show which copies woke, and that a
 * prototype did not.
 */
#include "AssetTestKit.h"
#include "FieldTypes.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using AssetTestKit::ContainsAll;
using Engine::GameObject;
using Engine::Instantiate;
using Engine::Resources;
using FieldTest::Marker;

class InstantiateTest : public ::testing::Test
{
protected:
    // The static awakeOrder outlives a test, so names left by an earlier one would break the exact
    // comparison in the nested template test.
    InstantiateTest()
    {
        FieldTest::RegisterTestTypes();
        Marker::awakeOrder.clear();
    }

    // Has to stay declared before world, whose initializer reads assets.Path(). Members are built
    // in declaration order and destroyed in reverse, so the folder object also outlives the world.
    AssetTestKit::AssetFolder assets;
    Engine::Testing::World world{1.0 / 60.0, {720.0f, 1280.0f}, assets.Path()};
};

TEST_F(InstantiateTest, ALiveCopyPointsIntoItselfAndKeepsOutsideRefs)
{
    GameObject& outside = GameObject::Create("Outside");
    GameObject& root = GameObject::Create("Root");
    GameObject& child = GameObject::Create("Child", &root.Transform());
    root.SetTag("Player");
    root.SetLayer(5);
    // The copy has to carry this flag over; it is what keeps the copied child's Marker from
    // waking.
    child.SetActive(false);
    child.Transform().SetLocalPosition({1, 2, 3});
    Marker& rootMarker = root.AddComponent<Marker>();
    Marker& childMarker = child.AddComponent<Marker>();
    rootMarker.m_value = 4;
    rootMarker.m_target = &child;        // inside the tree
    rootMarker.m_partner = &childMarker; // inside, a component
    childMarker.m_target = &outside;     // outside the tree
    childMarker.m_partner = &rootMarker; // up the tree
    // The call's target is a reference like the fields above and has to follow the same rule: it
    // points into the tree, so the copy's call must point at the copied child's Marker.
    rootMarker.m_onPoke.AddPersistentCall(Engine::Ref<Engine::Object>(&childMarker), "Poke");
    rootMarker.m_onPoke.AddListener([] {}); // runtime listeners are not copied
    rootMarker.SetEnabled(false);

    GameObject& copy = Instantiate(root);
    EXPECT_EQ(copy.Name(), "Root(Clone)");
    EXPECT_EQ(copy.Tag(), "Player");
    EXPECT_EQ(copy.Layer(), 5);
    // An ASSERT, because GetChild(0) on the next line needs the child to be there.
    ASSERT_EQ(copy.Transform().ChildCount(), 1);
    GameObject& copiedChild = copy.Transform().GetChild(0).GameObject();
    EXPECT_EQ(copiedChild.Name(), "Child"); // only the root is renamed
    EXPECT_FALSE(copiedChild.ActiveSelf());
    EXPECT_EQ(copiedChild.Transform().LocalPosition(), Engine::Vec3(1, 2, 3));

    Marker& copiedRoot = *copy.GetComponent<Marker>();
    Marker& copiedChildMarker = *copiedChild.GetComponent<Marker>();
    EXPECT_EQ(copiedRoot.m_value, 4);
    EXPECT_FALSE(copiedRoot.Enabled());
    EXPECT_EQ(copiedRoot.m_target.Get(), &copiedChild);
    EXPECT_EQ(copiedRoot.m_partner.Get(), &copiedChildMarker);
    EXPECT_EQ(copiedChildMarker.m_target.Get(), &outside);
    EXPECT_EQ(copiedChildMarker.m_partner.Get(), &copiedRoot);
    ASSERT_EQ(copiedRoot.m_onPoke.GetPersistentEventCount(), 1);
    EXPECT_EQ(copiedRoot.m_onPoke.PersistentCalls()[0].target.Get(), &copiedChildMarker);
    EXPECT_EQ(copiedRoot.m_onPoke.ListenerCount(), 0);

    // The disabled root marker wakes but is not enabled; the inactive child does not wake.
    EXPECT_EQ(copiedRoot.awakeCalls, 1);
    EXPECT_EQ(copiedRoot.enableCalls, 0);
    EXPECT_EQ(copiedChildMarker.awakeCalls, 0);
    // The originals are untouched.
    EXPECT_EQ(rootMarker.m_target.Get(), &child);
    // Still one child, so the copy was not placed under its original.
    EXPECT_EQ(root.Transform().ChildCount(), 1);
}

TEST_F(InstantiateTest, ACopyOfAComponentReturnsThatComponentOnTheCopy)
{
    GameObject& root = GameObject::Create("Root");
    GameObject& child = GameObject::Create("Child", &root.Transform());
    Marker& marker = child.AddComponent<Marker>();
    marker.m_value = 11;
    // Copies the whole object the component sits on and returns the matching component of the
    // copy, not a lone component.
    Marker& copy = Instantiate(marker);
    EXPECT_NE(&copy, &marker);
    EXPECT_EQ(copy.m_value, 11);
    EXPECT_EQ(copy.GameObject().Name(), "Child(Clone)"); // the component's own object is copied
    // The original sits under Root, but a copy made without a parent argument goes to the top
    // level.
    EXPECT_EQ(copy.GameObject().ParentObject(), nullptr);

    // Root was never moved, so the x of 5 holds for the local and the world position alike. A turn
    // of 90 degrees about y takes a forward of +z to +x, which is why Forward().x is expected to
    // be 1.
    Marker& placed = Instantiate(Engine::Ref<Marker>(marker), Engine::Vec3(5, 0, 0),
                                 Engine::Math::Euler(0, 90, 0), &root.Transform());
    EXPECT_EQ(placed.GameObject().ParentObject(), &root);
    EXPECT_NEAR(placed.Transform().Position().x, 5.0f, 1e-5f);
    EXPECT_NEAR(placed.Transform().Forward().x, 1.0f, 1e-5f);

    // Instantiate returns a C++ reference, so it has no null to hand back for an empty source and
    // throws instead.
    EXPECT_THROW(Instantiate(Engine::Ref<GameObject>()), Engine::NullReferenceError);
}

TEST_F(InstantiateTest, ALiveCopyKeepsItsWorldPoseUnlessAskedToKeepItsLocalOne)
{
    GameObject& holder = GameObject::Create("Holder");
    holder.Transform().SetLocalPosition({10, 0, 0});
    GameObject& thing = GameObject::Create("Thing", &holder.Transform());
    thing.Transform().SetLocalPosition({1, 0, 0}); // world x = 11
    GameObject& other = GameObject::Create("Other");
    other.Transform().SetLocalPosition({0, 100, 0});

    // True keeps the world pose: under Other at (0, 100, 0) the copy needs the local position (11,
    // -100, 0) to stay at world (11, 0, 0). The y check would catch a copy that was merely
    // reparented.
    GameObject& world = Instantiate(thing, &other.Transform(), true);
    EXPECT_NEAR(world.Transform().Position().x, 11.0f, 1e-5f);
    EXPECT_NEAR(world.Transform().Position().y, 0.0f, 1e-5f);
    // False keeps the local numbers, so this copy lands at world (1, 100, 0) instead.
    GameObject& local = Instantiate(thing, &other.Transform(), false);
    EXPECT_EQ(local.Transform().LocalPosition(), Engine::Vec3(1, 0, 0));
    EXPECT_EQ(other.Transform().ChildCount(), 2);
}

TEST_F(InstantiateTest, TemplateInstancesWakeOnceEachAndKeepTheTemplateLayout)
{
    assets.Resource("Prefabs/Screen.prefab.json", R"({
        "name": "Screen",
        "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -40],
                          "anchoredPosition": [0, 5], "pivot": [0.5, 0.5]},
        "components": [{"type": "FieldTest::Marker", "m_target": {"ref": "Hidden"}}],
        "children": [{"name": "Hidden", "active": false, "components": [{"type": "FieldTest::Marker"}]}]
    })");
    GameObject& canvas = GameObject::Create("Canvas", nullptr, GameObject::TransformKind::Rect);
    auto& canvasRect = static_cast<Engine::RectTransform&>(canvas.Transform());
    canvasRect.SetSizeDelta({720, 1280});
    // With this offset, a copy that kept its world pose would end up with another anchored
    // position than the (0, 5) written in the file.
    canvasRect.SetAnchoredPosition({300, 300}); // the parent sits away from the origin

    const Engine::Ref<GameObject> prototype = Resources::Load<GameObject>("Prefabs/Screen");
    ASSERT_TRUE(prototype);
    // No pose flag is passed, yet the layout has to come through as written: a template's numbers
    // are meant relative to whatever parent it gets.
    GameObject& first = Instantiate(prototype, &canvas.Transform());
    GameObject& second = Instantiate(prototype, &canvas.Transform());

    for (GameObject* instance : {&first, &second})
    {
        auto& rect = static_cast<Engine::RectTransform&>(instance->Transform());
        EXPECT_EQ(rect.AnchorMin(), Engine::Vec2(0, 0));
        EXPECT_EQ(rect.AnchorMax(), Engine::Vec2(1, 1));
        EXPECT_EQ(rect.SizeDelta(), Engine::Vec2(-20, -40));
        EXPECT_EQ(rect.AnchoredPosition(), Engine::Vec2(0, 5));
        // The anchors span the whole parent, so the size is the parent's plus sizeDelta: 720 - 20
        // = 700 and 1280 - 40 = 1240.
        EXPECT_EQ(rect.GetRect().Size(), Engine::Vec2(700, 1240)); // fitted to the new parent
        const Marker& marker = *instance->GetComponent<Marker>();
        EXPECT_EQ(marker.awakeCalls, 1);
        EXPECT_EQ(marker.enableCalls, 1);
        // The file names its target by the path "Hidden". Each instance has to point at its own
        // Hidden, not at the prototype's or the other instance's.
        EXPECT_EQ(marker.m_target.Get(), &instance->Transform().GetChild(0).GameObject());
        EXPECT_EQ(instance->Transform().GetChild(0).GameObject().GetComponent<Marker>()->awakeCalls, 0);
    }
    EXPECT_EQ(first.Name(), "Screen(Clone)");
    // Runs some frames first, so that a prototype that took part in the world would have had its
    // chance to wake.
    world.Step(2);
    EXPECT_EQ(prototype->GetComponent<Marker>()->awakeCalls, 0);
    EXPECT_EQ(prototype->GetComponent<Marker>()->enableCalls, 0);
    // The two instances hold four Markers between them, but the two on the inactive Hidden objects
    // are not counted either.
    EXPECT_EQ(Engine::Object::FindObjectsOfType<Marker>().size(), 2u); // the prototype is never found

    // Switching the hidden part on later wakes it then, once.
    first.Transform().GetChild(0).GameObject().SetActive(true);
    EXPECT_EQ(first.Transform().GetChild(0).GameObject().GetComponent<Marker>()->awakeCalls, 1);
}

TEST_F(InstantiateTest, NestedTemplatesAreCopiedWithTheirOverrides)
{
    // Button's position and scale are both set away from the defaults, so the checks can tell an
    // inherited value from a reset one.
    assets.Resource("Prefabs/Button.prefab.json", R"({
        "name": "Button", "transform": {"position": [0, 1, 0], "scale": [2, 2, 2]},
        "components": [{"type": "FieldTest::Marker", "m_value": 1, "m_target": {"ref": "Label"}}],
        "children": [{"name": "Label"}]
    })");
    // Paths use the names given here, so the label is "Play/Label" although the nested file calls
    // its root Button. "Quit" names an object, but m_partner holds a Marker, so the reference
    // resolves to the Marker on that object.
    assets.Resource("Prefabs/Menu.prefab.json", R"({
        "name": "Menu",
        "components": [{"type": "FieldTest::Marker", "m_target": {"ref": "Play/Label"}, "m_partner": {"ref": "Quit"}}],
        "children": [
            {"template": "Prefabs/Button", "name": "Play"},
            {"template": "Prefabs/Button", "name": "Quit", "active": false, "transform": {"position": [0, -1, 0]},
             "components": [{"type": "FieldTest::Marker", "m_value": 2}, {"type": "FieldTest::Echo"}]}
        ]
    })");
    const Engine::Ref<GameObject> menu = Resources::Load<GameObject>("Prefabs/Menu");
    ASSERT_TRUE(menu);
    GameObject& play = menu->Transform().GetChild(0).GameObject();
    GameObject& quit = menu->Transform().GetChild(1).GameObject();
    EXPECT_EQ(play.Name(), "Play");
    EXPECT_EQ(quit.Name(), "Quit");
    EXPECT_FALSE(quit.ActiveSelf());
    // Play overrides only its name, so its position is still Button's (0, 1, 0); Quit replaces the
    // position and keeps the scale.
    EXPECT_EQ(play.Transform().LocalPosition(), Engine::Vec3(0, 1, 0));
    EXPECT_EQ(quit.Transform().LocalPosition(), Engine::Vec3(0, -1, 0));
    EXPECT_EQ(quit.Transform().LocalScale(), Engine::Vec3(2, 2, 2)); // what is not overridden stays
    EXPECT_EQ(play.GetComponent<Marker>()->m_value, 1);
    EXPECT_EQ(quit.GetComponent<Marker>()->m_value, 2); // overridden in place, not added
    // Listing a component type the template already has changes that component, while Echo, which
    // Button lacks, is added.
    EXPECT_EQ(quit.GetComponents<Marker>().size(), 1u);
    EXPECT_NE(quit.GetComponent<FieldTest::Echo>(), nullptr);
    // Refs inside each nested copy point into that copy; the outer file reaches into them by path.
    EXPECT_EQ(play.GetComponent<Marker>()->m_target.Get(), &play.Transform().GetChild(0).GameObject());
    EXPECT_EQ(quit.GetComponent<Marker>()->m_target.Get(), &quit.Transform().GetChild(0).GameObject());
    EXPECT_EQ(menu->GetComponent<Marker>()->m_target.Get(), &play.Transform().GetChild(0).GameObject());
    EXPECT_EQ(menu->GetComponent<Marker>()->m_partner.Get(), quit.GetComponent<Marker>());
    // The nested template's own prototype is a separate object.
    EXPECT_NE(Resources::Load<GameObject>("Prefabs/Button").Get(), &play);

    GameObject& instance = Instantiate(menu);
    // Quit is missing because it is inactive, and only the root gets the "(Clone)" suffix. The
    // exact list also shows that loading the two templates woke nothing, as those names would
    // stand before these.
    EXPECT_EQ(Marker::awakeOrder, (std::vector<std::string>{"Menu(Clone)", "Play"})); // parents first
    EXPECT_EQ(instance.GetComponent<Marker>()->m_partner.Get(),
              instance.Transform().GetChild(1).GameObject().GetComponent<Marker>());
}

TEST_F(InstantiateTest, ATemplateMayReferToItselfButNotContainItself)
{
    // In a field, "template" asks for a reference to the prototype, which may be the very one
    // being loaded. In a children list, as in Loop below, it asks for a copy, and a Loop holding a
    // copy of Loop would never end.
    assets.Resource("Prefabs/Spawner.prefab.json", R"({
        "name": "Spawner", "components": [{"type": "FieldTest::Marker", "m_target": {"template": "Prefabs/Spawner"}}]
    })");
    assets.Resource("Prefabs/Loop.prefab.json",
                    R"({"name": "Loop", "children": [{"template": "Prefabs/Loop"}]})");

    const Engine::Ref<GameObject> spawner = Resources::Load<GameObject>("Prefabs/Spawner");
    ASSERT_TRUE(spawner);
    // The reference leads back to the prototype itself, not to a second one loaded for the field.
    EXPECT_EQ(spawner->GetComponent<Marker>()->m_target.Get(), spawner.Get());
    // The prototype's root is part of the copied tree, so an instance points at itself.
    GameObject& instance = Instantiate(spawner);
    EXPECT_EQ(instance.GetComponent<Marker>()->m_target.Get(), &instance);

    try
    {
        // Has to throw; if it returns, the next line fails the test.
        Resources::Load<GameObject>("Prefabs/Loop");
        FAIL() << "a template that contains itself loaded";
    }
    catch (const Engine::AssetError& e)
    {
        EXPECT_TRUE(ContainsAll(e.what(), {"Resources/Prefabs/Loop.prefab.json", "includes itself"}));
    }
}
} // namespace
