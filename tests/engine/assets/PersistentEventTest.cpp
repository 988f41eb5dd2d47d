/*
 * Checks how a PersistentEvent finds and runs its calls: when they come from a prefab file, when a
 * target or method cannot be found, and when a call changes the list it is run from. A persistent
 * call holds a target reference and a method name, and Invoke matches the name with the methods
 * bound by ENGINE_METHODS or by the object itself. Runtime listeners run after the persistent
 * calls. The targets record what reaches them, and the tests compare those records and the logged
 * warnings after Invoke.
 */
#include "AssetTestKit.h"
#include "FieldTypes.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/TypeRegistration.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Engine::GameObject;

// A call that rewires the event it is called from: the list becomes two calls to Count.
class Rewirer : public Engine::Behaviour
{
    ENGINE_TYPE(Rewirer, Engine::Behaviour)

public:
    // Not owned. The test points it at a local event before the first Invoke, and Rewire needs it
    // to be set.
    Engine::PersistentEvent* event = nullptr;
    int rewires = 0;
    int pokes = 0;
    int counts = 0;
    // Clears the list while Invoke is walking it, so the running call is itself among those
    // removed. This relies on Invoke holding on to the list it started with.
    void Rewire()
    {
        ++rewires;
        std::vector<Engine::PersistentEvent::Call>& calls = event->PersistentCalls();
        calls.clear();
        calls.push_back({Engine::Ref<Engine::Object>(this), "Count", {}});
        calls.push_back({Engine::Ref<Engine::Object>(this), "Count", {}});
    }
    void Poke() { ++pokes; }
    void Count() { ++counts; }

private:
    ENGINE_METHODS(Rewire, Poke, Count)
};
using FieldTest::Echo;
using FieldTest::Marker;

class PersistentEventTest : public ::testing::Test
{
protected:
    PersistentEventTest() { FieldTest::RegisterTestTypes(); }

    AssetTestKit::AssetFolder assets;
    Engine::Testing::World world{1.0 / 60.0, {720.0f, 1280.0f}, assets.Path()};
};

TEST_F(PersistentEventTest, CallsFromAFileReachTheirTargetsWithTheirArguments)
{
    // The first four calls target Lamp's Marker alone and carry one argument each, under a key
    // that gives its type. The last two target the Lamp object, so Poke goes to its components and
    // SetActive to the object itself.
    assets.Resource("Prefabs/Panel.prefab.json", R"({
        "name": "Panel",
        "components": [{"type": "FieldTest::Marker", "m_onPoke": [
            {"target": {"ref": "Lamp:Marker"}, "method": "Add", "int": 3},
            {"target": {"ref": "Lamp:Marker"}, "method": "Scale", "float": 0.5},
            {"target": {"ref": "Lamp:Marker"}, "method": "Say", "string": "hello"},
            {"target": {"ref": "Lamp:Marker"}, "method": "Toggle", "bool": true},
            {"target": {"ref": "Lamp"}, "method": "Poke"},
            {"target": {"ref": "Lamp"}, "method": "SetActive", "bool": false}
        ]}],
        "children": [{"name": "Lamp", "components": [{"type": "FieldTest::Marker"}, {"type": "FieldTest::Echo"}]}]
    })");
    // Starts before the load, so a warning from loading or instantiating would be counted as well.
    AssetTestKit::LogRecorder log;
    GameObject& panel = Engine::Instantiate(Engine::Resources::Load<GameObject>("Prefabs/Panel"));
    EXPECT_EQ(log.Count(), 0u); // every call reaches a bound method
    GameObject& lamp = panel.Transform().GetChild(0).GameObject();
    std::vector<std::string> order;
    Marker& button = *panel.GetComponent<Marker>();
    // Records Lamp's state at the moment the listener runs. std::to_string turns false into "0",
    // so "listener saw 0" means SetActive had already gone through.
    button.m_onPoke.AddListener([&]
                                { order.push_back("listener saw " + std::to_string(lamp.ActiveSelf())); });

    button.m_onPoke.Invoke();

    const Marker& target = *lamp.GetComponent<Marker>();
    // The order is that of the file, and the closing "Poke" arrived by way of the object target.
    EXPECT_EQ(target.calls,
              (std::vector<std::string>{"Add 3", "Scale 0.500000", "Say hello", "Toggle on", "Poke"}));
    EXPECT_EQ(target.m_value, 3);
    EXPECT_EQ(lamp.GetComponent<Echo>()->pokes, 1); // an object target: every component with the method
    EXPECT_FALSE(lamp.ActiveSelf());                // the object's own bound method
    EXPECT_EQ(order, (std::vector<std::string>{"listener saw 0"})); // runtime listeners come last
    EXPECT_TRUE(panel.GetComponent<Marker>()->calls.empty()); // the instance's calls target the instance
}

TEST_F(PersistentEventTest, AMissingTargetOrMethodWarnsOnceAndTheRestStillRun)
{
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    Marker& marker = a.AddComponent<Marker>();
    GameObject& doomed = GameObject::Create("Doomed");
    Engine::PersistentEvent event;
    // Doomed is destroyed below, before Invoke, so this call is left with a target that no longer
    // exists.
    event.AddPersistentCall(Engine::Ref<Engine::Object>(&doomed), "Poke");
    event.AddPersistentCall(Engine::Ref<Engine::Object>(&marker), "Vanish");
    event.AddPersistentCall(Engine::Ref<Engine::Object>(&b), "Poke"); // B has no component with Poke
    event.AddPersistentCall(Engine::Ref<Engine::Object>(&marker), "Poke");
    int listened = 0;
    // Kept in a variable, so that the same delegate can be handed to RemoveListener later.
    Engine::BasicDelegate listener(&a, [&] { ++listened; });
    event.AddListener(listener);
    Engine::Object::DestroyImmediate(&doomed);

    AssetTestKit::LogRecorder log;
    event.Invoke();
    EXPECT_EQ(marker.calls, (std::vector<std::string>{"Poke"}));
    EXPECT_EQ(listened, 1);
    const std::vector<std::string> warnings = log.Warnings();
    // Three of the four calls fail, and their warnings come in call order: a destroyed target, an
    // unknown method, and an object without a component that has the method.
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_TRUE(AssetTestKit::ContainsAll(warnings[0], {"\"Poke\"", "missing"}));
    EXPECT_TRUE(AssetTestKit::ContainsAll(warnings[1], {"FieldTest::Marker", "\"A\"", "\"Vanish\""}));
    EXPECT_TRUE(AssetTestKit::ContainsAll(warnings[2], {"\"B\"", "\"Poke\""}));

    // True means the listener was found and removed, so the Invoke after it leaves listened at 1.
    EXPECT_TRUE(event.RemoveListener(listener));
    event.Invoke();
    EXPECT_EQ(listened, 1);
}
} // namespace

namespace
{
TEST_F(PersistentEventTest, ACallThatRewiresItsEventLetsTheRunningInvokeFinishAsItBegan)
{
    // Rewirer is local to this test and not covered by RegisterTestTypes, so it is registered here
    // before its first use.
    Engine::RegisterType<Rewirer>();
    Rewirer& rewirer = GameObject::Create("Rewirer").AddComponent<Rewirer>();
    Engine::PersistentEvent event;
    rewirer.event = &event;
    event.AddPersistentCall(Engine::Ref<Engine::Object>(&rewirer), "Rewire");
    // Placed behind Rewire, so it runs only if Invoke goes on with the old list after Rewire has
    // replaced it.
    event.AddPersistentCall(Engine::Ref<Engine::Object>(&rewirer), "Poke");

    event.Invoke();
    EXPECT_EQ(rewirer.rewires, 1);
    EXPECT_EQ(rewirer.pokes, 1); // the walk went on over the list it started with
    EXPECT_EQ(rewirer.counts, 0);
    EXPECT_EQ(event.GetPersistentEventCount(), 2);

    // This Invoke starts from the new list, so both Count calls run and Rewire does not.
    event.Invoke();
    EXPECT_EQ(rewirer.rewires, 1);
    EXPECT_EQ(rewirer.pokes, 1);
    EXPECT_EQ(rewirer.counts, 2);

    // A copy shares the calls until one side changes them; then each has its own.
    const Engine::PersistentEvent copy = event;
    // Adding to event leaves copy at its two calls while event goes to three.
    event.AddPersistentCall(Engine::Ref<Engine::Object>(&rewirer), "Poke");
    EXPECT_EQ(copy.GetPersistentEventCount(), 2);
    EXPECT_EQ(event.GetPersistentEventCount(), 3);
}
} // namespace
