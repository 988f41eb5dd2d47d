#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/NullPlatform.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <string>
#include <vector>

namespace
{
std::vector<std::string> g_calls;

// Records every hook it receives as "name.Hook".
class Recorder : public Engine::Behaviour
{
public:
    void Awake() override { Record("Awake"); }
    void OnEnable() override { Record("OnEnable"); }
    void Start() override { Record("Start"); }
    void FixedUpdate() override { Record("FixedUpdate"); }
    void Update() override { Record("Update"); }
    void LateUpdate() override { Record("LateUpdate"); }
    void OnDisable() override { Record("OnDisable"); }
    void OnDestroy() override { Record("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Record(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Record("Quit"); }

private:
    void Record(const char* hook) { g_calls.push_back(GameObject().Name() + "." + hook); }
};

// Spawns a Recorder on a new object from its Update, once.
class Spawner : public Engine::Behaviour
{
public:
    void Update() override
    {
        if (!m_spawned)
            Engine::GameObject::Create("spawned").AddComponent<Recorder>();
        m_spawned = true;
    }

private:
    bool m_spawned = false;
};

std::vector<std::string> Take()
{
    std::vector<std::string> out;
    out.swap(g_calls);
    return out;
}

using Calls = std::vector<std::string>;
} // namespace

TEST(Lifecycle, StartPrecedesFirstUpdateAndFixedUpdateWaitsForStart)
{
    Engine::Testing::World world(0.02);
    g_calls.clear();
    Engine::GameObject::Create("a").AddComponent<Recorder>();
    EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"})); // synchronous on adding
    world.Step();
    // The fixed step comes before Start in the frame, so a fresh behaviour's first FixedUpdate is
    // in the next frame. (The first frame also brings the app to the front.)
    EXPECT_EQ(Take(), (Calls{"a.Resume", "a.Start", "a.Update", "a.LateUpdate"}));
    world.Step();
    EXPECT_EQ(Take(), (Calls{"a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, BehaviourCreatedDuringUpdateStartsNextFrame)
{
    Engine::Testing::World world(0.01); // shorter than the fixed step: no FixedUpdate noise
    g_calls.clear();
    Engine::GameObject::Create("spawner").AddComponent<Spawner>();
    world.Step();
    EXPECT_EQ(Take(), (Calls{"spawned.Awake", "spawned.OnEnable"}));
    world.Step();
    EXPECT_EQ(Take(), (Calls{"spawned.Start", "spawned.Update", "spawned.LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectAwakesOnFirstActivationInListOrder)
{
    Engine::Testing::World world(0.01);
    g_calls.clear();
    auto& parent = Engine::GameObject::Create("parent");
    parent.SetActive(false);
    auto& first = Engine::GameObject::Create("first", &parent.Transform());
    first.AddComponent<Recorder>();
    auto& second = Engine::GameObject::Create("second", &parent.Transform());
    second.AddComponent<Recorder>();
    auto& disabled = Engine::GameObject::Create("disabled", &parent.Transform());
    disabled.AddComponent<Recorder>().SetEnabled(false);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(first.ActiveInHierarchy());

    parent.SetActive(true);
    // A disabled behaviour still awakes when its object first becomes active, but is not enabled.
    EXPECT_EQ(Take(),
              (Calls{"first.Awake", "first.OnEnable", "second.Awake", "second.OnEnable", "disabled.Awake"}));

    parent.SetActive(false);
    parent.SetActive(true);
    EXPECT_EQ(Take(), (Calls{"first.OnDisable", "second.OnDisable", "first.OnEnable", "second.OnEnable"}));
}

TEST(Lifecycle, DestroyWaitsForTheEndOfTheFrameAndRefReadsNone)
{
    Engine::Testing::World world(0.01);
    g_calls.clear();
    auto& object = Engine::GameObject::Create("a");
    auto& child = Engine::GameObject::Create("child", &object.Transform());
    Engine::Ref<Recorder> recorder = &child.AddComponent<Recorder>();
    Engine::Ref<Engine::GameObject> ref = &object;
    world.Step();
    Take();

    Engine::Object::Destroy(ref);
    EXPECT_TRUE(ref);             // still there until the frame ends
    EXPECT_FALSE(ref->IsAlive()); // but marked
    world.Step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(recorder); // children go with their parent
    // It still ran this frame's hooks; the destroy hooks come at the frame's end.
    EXPECT_EQ(Take(), (Calls{"child.FixedUpdate", "child.Update", "child.LateUpdate", "child.OnDisable",
                             "child.OnDestroy"}));
    EXPECT_THROW(recorder->Enabled(), Engine::NullReferenceError);

    // A new object may reuse the slot; the old Ref still reads as none.
    Engine::Ref<Engine::GameObject> fresh = &Engine::GameObject::Create("fresh");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(fresh);
}

TEST(Lifecycle, DelayedDestroyWaitsForScaledTime)
{
    Engine::Testing::World world(0.1);
    Engine::Ref<Engine::GameObject> ref = &Engine::GameObject::Create("a");
    Engine::Object::Destroy(ref, 0.25f);
    world.Step(2); // 0.2 s
    EXPECT_TRUE(ref);
    world.Step(); // 0.3 s
    EXPECT_FALSE(ref);

    Engine::Ref<Engine::GameObject> frozen = &Engine::GameObject::Create("b");
    Engine::Object::Destroy(frozen, 0.05f);
    Engine::Time::SetTimeScale(0.0f);
    world.Step(5);
    EXPECT_TRUE(frozen);
    Engine::Time::SetTimeScale(1.0f);
    world.Step();
    EXPECT_FALSE(frozen);
}

TEST(Lifecycle, DestroyedComponentLeavesItsObject)
{
    Engine::Testing::World world(0.01);
    g_calls.clear();
    auto& object = Engine::GameObject::Create("a");
    Recorder& recorder = object.AddComponent<Recorder>();
    Take();
    Engine::Object::Destroy(recorder);
    world.Step();
    EXPECT_EQ(object.GetComponent<Recorder>(), nullptr);
    const Calls calls = Take();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2], "a.OnDisable");
    EXPECT_EQ(calls.back(), "a.OnDestroy");
}

// Only the pause, resume and quit notices of the calls.
Calls Notices(const Calls& calls)
{
    Calls out;
    for (const std::string& call : calls)
        if (call.ends_with(".Pause") || call.ends_with(".Resume") || call.ends_with(".Quit"))
            out.push_back(call);
    return out;
}

TEST(Lifecycle, PauseAndQuitReachLiveBehaviours)
{
    Engine::Testing::World world(0.01);
    g_calls.clear();
    Engine::GameObject::Create("a").AddComponent<Recorder>();
    world.Step();
    // The app comes to the front at its first frame, after the scene's start-up, before any Start.
    const Calls first = Take();
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(Calls(first.begin(), first.begin() + 4),
              (Calls{"a.Awake", "a.OnEnable", "a.Resume", "a.Start"}));
    EXPECT_EQ(Notices(first), Calls{"a.Resume"});
    world.Step();
    EXPECT_TRUE(Notices(Take()).empty());

    world.Platform().SetPaused(true);
    world.Step();
    world.Platform().SetPaused(false);
    world.Platform().RequestQuit();
    world.Step();
    // A quit from the front leaves the front first.
    EXPECT_EQ(Notices(Take()), (Calls{"a.Pause", "a.Resume", "a.Pause", "a.Quit"}));
    EXPECT_TRUE(Engine::Application::IsQuitting());
    EXPECT_FALSE(Engine::Application::IsRunning());
}

TEST(Lifecycle, AQuitFromTheBackgroundOrBeforeTheFirstFrameIsOnlyAQuit)
{
    for (const bool pausedFirst : {false, true})
    {
        Engine::Testing::World world(0.01);
        g_calls.clear();
        Engine::GameObject::Create("a").AddComponent<Recorder>();
        if (pausedFirst)
        {
            world.Step();
            Engine::Application::NotifyPause(true);
        }
        Take();
        Engine::Application::NotifyQuit();
        EXPECT_EQ(Notices(Take()), Calls{"a.Quit"}) << pausedFirst;
    }
}

TEST(Lifecycle, DontDestroyOnLoadMovesTheRootToThePersistentScene)
{
    Engine::Testing::World world;
    auto& root = Engine::GameObject::Create("root");
    auto& child = Engine::GameObject::Create("child", &root.Transform());
    Engine::Object::DontDestroyOnLoad(&child);
    EXPECT_EQ(root.GetScene(), &Engine::SceneManager::PersistentScene());
    EXPECT_EQ(child.GetScene(), &Engine::SceneManager::PersistentScene());
    EXPECT_TRUE(Engine::Object::FindObjectOfType<Engine::GameObject>()); // persistent objects are found
}

TEST(Lifecycle, FindObjectOfTypeSkipsInactiveObjects)
{
    Engine::Testing::World world;
    auto& hidden = Engine::GameObject::Create("hidden");
    hidden.AddComponent<Recorder>();
    hidden.SetActive(false);
    EXPECT_FALSE(Engine::Object::FindObjectOfType<Recorder>());
    auto& shown = Engine::GameObject::Create("shown");
    Recorder& found = shown.AddComponent<Recorder>();
    EXPECT_EQ(Engine::Object::FindObjectOfType<Recorder>().Get(), &found);
}

namespace
{
int g_baseUpdates = 0;
int g_lateUpdates = 0;

class TypedBase : public Engine::Behaviour
{
    ENGINE_TYPE(TypedBase, Engine::Behaviour)

protected:
    void Update() override { ++g_baseUpdates; }
};

// Declares its own type and overrides nothing: the base's Update must still run.
class TypedDerived : public TypedBase
{
    ENGINE_TYPE(TypedDerived, TypedBase)
};

// No type declaration of its own: every hook is called, so its LateUpdate is not missed.
class UntypedDerived : public TypedBase
{
protected:
    void LateUpdate() override { ++g_lateUpdates; }
};
} // namespace

TEST(Lifecycle, FindObjectOfTypeFindsDerivedTypesAndTheFirstInSceneOrder)
{
    Engine::Testing::World world;
    EXPECT_FALSE(Engine::Object::FindObjectOfType<TypedBase>());
    auto& a = Engine::GameObject::Create("a");
    TypedDerived& derived = a.AddComponent<TypedDerived>();
    EXPECT_EQ(Engine::Object::FindObjectOfType<TypedBase>().Get(), &derived); // through its base type

    auto& b = Engine::GameObject::Create("b");
    TypedBase& base = b.AddComponent<TypedBase>();
    EXPECT_EQ(Engine::Object::FindObjectOfType<TypedBase>().Get(), &derived); // a comes first
    b.Transform().SetAsFirstSibling();
    EXPECT_EQ(Engine::Object::FindObjectOfType<TypedBase>().Get(), &base); // now b does
    EXPECT_EQ(Engine::Object::FindObjectOfType<TypedDerived>().Get(), &derived);

    Engine::Object::Destroy(&b);
    world.Step();
    EXPECT_EQ(Engine::Object::FindObjectOfType<TypedBase>().Get(), &derived);
    Engine::Object::DestroyImmediate(&derived);
    EXPECT_FALSE(Engine::Object::FindObjectOfType<TypedBase>());
}

TEST(Lifecycle, OnlyOverriddenHooksAreCalledAndInheritedOnesAreKept)
{
    Engine::Testing::World world;
    g_baseUpdates = g_lateUpdates = 0;
    Engine::GameObject::Create("derived").AddComponent<TypedDerived>();
    Engine::GameObject::Create("untyped").AddComponent<UntypedDerived>();
    world.Step(2);
    EXPECT_EQ(g_baseUpdates, 4);
    EXPECT_EQ(g_lateUpdates, 2);
    EXPECT_EQ(TypedDerived::StaticType().HookMaskFor(typeid(TypedDerived)), Engine::TypeInfo::HOOK_UPDATE);
}

namespace
{
Engine::Event<> g_notice;

// Listens to g_notice when told to, from outside its own hooks, and never leaves it.
class Subscriber : public Engine::Behaviour
{
public:
    int heard = 0;
    void Listen() { g_notice.Add({this, &Subscriber::Hear}); }
    void ListenWithLambda()
    {
        g_notice.Add({this, [this] { ++heard; }});
    }
    void Hear() { ++heard; }

protected:
    void OnDestroy() override { g_calls.push_back(GameObject().Name() + ".OnDestroy"); }
    void OnTeardown() override { g_calls.push_back(GameObject().Name() + ".OnTeardown"); }
};
} // namespace

TEST(Lifecycle, EveryListenerOfADestroyedBehaviourLeavesItsEventWokenOrNot)
{
    Engine::Testing::World world(0.01);
    struct Case
    {
        const char* name;
        bool active;
        Calls hooks;
    };
    const Case cases[] = {
        {"asleep", false, {"asleep.OnTeardown"}}, // never woke: no OnDestroy, but the teardown runs
        {"awake", true, {"awake.OnDestroy", "awake.OnTeardown"}},
    };
    for (const Case& c : cases)
    {
        g_notice.Clear();
        g_calls.clear();
        Engine::GameObject& object = Engine::GameObject::Create(c.name);
        object.SetActive(c.active);
        auto& subscriber = object.AddComponent<Subscriber>();
        subscriber.Listen();
        subscriber.Listen(); // added twice: both copies go
        subscriber.ListenWithLambda();
        g_notice.Send();
        EXPECT_EQ(subscriber.heard, 3) << c.name;

        Engine::Object::Destroy(&object);
        world.Step();
        EXPECT_EQ(g_notice.Count(), 0) << c.name << ": a send now would call a destroyed behaviour";
        EXPECT_EQ(Take(), c.hooks) << c.name;
        g_notice.Send();
    }
}

TEST(Lifecycle, AnEventThatGoesFirstIsForgottenByItsListeners)
{
    Engine::Testing::World world(0.01);
    auto& subscriber = Engine::GameObject::Create("listener").AddComponent<Subscriber>();
    auto event = std::make_unique<Engine::Event<>>();
    event->Add({&subscriber, &Subscriber::Hear});
    event.reset();
    g_notice.Clear();
    subscriber.Listen();
    Engine::Object::Destroy(subscriber.GameObject());
    world.Step(); // removes from g_notice only; the freed event is not touched (the sanitizer build checks)
    EXPECT_EQ(g_notice.Count(), 0);
}
