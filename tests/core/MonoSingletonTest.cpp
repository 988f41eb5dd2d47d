/*
 * Checks the life of singleton managers: creation on demand, removal of duplicates, behaviour
 * while quitting, and a fresh start in the next run. ProbeManager counts its Init and Update calls
 * in static fields that outlive each World, so tests call ResetCounts before relying on them. Each
 * World, or a Restart of one, stands for a separate app run. The last test uses CoroutineHelper, a
 * real singleton, to run and stop a routine.
 */
#include "core/MonoSingleton.h"
#include "core/CoroutineHelper.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

namespace PXCoreTest
{
// Counts its Init calls and its frames, so a duplicate that ran anything would show.
class ProbeManager : public PXCore::Utils::MonoSingleton<ProbeManager>
{
    ENGINE_TYPE(PXCoreTest::ProbeManager, PXCore::Utils::MonoSingleton<PXCoreTest::ProbeManager>)

public:
    static inline int s_inits = 0;
    static inline int s_updates = 0;
    void Init() override { ++s_inits; }

protected:
    void Update() override { ++s_updates; }
};
} // namespace PXCoreTest

namespace
{
using PXCoreTest::ProbeManager;

void ResetCounts()
{
    ProbeManager::s_inits = 0;
    ProbeManager::s_updates = 0;
}

// Adds up the roots of every scene the manager lists, so an object created in a scene other than
// the active one would still change the total.
int RootCount()
{
    int count = 0;
    for (Engine::Scene* scene : Engine::SceneManager::Internal_LiveScenes())
        count += static_cast<int>(scene->GetRootGameObjects().size());
    return count;
}
} // namespace

TEST(MonoSingleton, InstanceWithoutObjectCreatesOneNamedAfterTheTypeOncePerRun)
{
    Engine::Testing::World world;
    ResetCounts();

    Engine::Ref<ProbeManager> first = ProbeManager::Instance();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GameObject().Name(), "PXCoreTest::ProbeManager");
    EXPECT_TRUE(ProbeManager::isTemporaryInstance);
    // The persistent scene is where an automatically created manager has to be, so that loading
    // another scene doesn't take it away.
    EXPECT_EQ(first->GameObject().GetScene(), &Engine::SceneManager::PersistentScene());
    EXPECT_EQ(ProbeManager::s_inits, 1);

    world.Step(2);
    EXPECT_EQ(ProbeManager::Instance(), first);
    EXPECT_EQ(ProbeManager::s_inits, 1);
    EXPECT_EQ(Engine::Object::FindObjectsOfType<ProbeManager>().size(), 1u);

    // The engine restarting is a new app run: the old manager is gone and a new one initialises.
    world.Restart();
    // The Ref turns empty because its object died with the old run; a raw pointer could not be
    // checked here.
    EXPECT_FALSE(first);
    Engine::Ref<ProbeManager> second = ProbeManager::Instance();
    ASSERT_TRUE(second);
    // The counts were not reset at the restart, so 2 means one Init for each run.
    EXPECT_EQ(ProbeManager::s_inits, 2);
}

TEST(MonoSingleton, SecondBehaviourIsDestroyedAtCreationAndInitRunsOnce)
{
    Engine::Testing::World world;
    ResetCounts();

    ProbeManager& kept = Engine::GameObject::Create("Managers").AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::s_inits, 1); // switched on: Init at once, before any Instance()
    EXPECT_FALSE(ProbeManager::isTemporaryInstance);

    Engine::GameObject& other = Engine::GameObject::Create("More managers");
    // Held as a Ref because the duplicate is freed during the next step, after which a plain
    // reference would dangle.
    Engine::Ref<ProbeManager> duplicate = &other.AddComponent<ProbeManager>();
    EXPECT_FALSE(duplicate->IsActiveAndEnabled());
    // The duplicate already counts as dead, though its memory stays readable until the end of the
    // frame. That is why the Ref is tested for emptiness only after the step.
    EXPECT_FALSE(duplicate->IsAlive());
    EXPECT_EQ(ProbeManager::Instance().Get(), &kept);

    world.Step();
    EXPECT_FALSE(duplicate);
    EXPECT_TRUE(other.IsAlive()); // only the behaviour goes, not its object
    EXPECT_EQ(ProbeManager::s_inits, 1);
    EXPECT_EQ(ProbeManager::s_updates, 1); // the kept one's only
}

TEST(MonoSingleton, InstanceWhileQuittingReturnsNoneAndCreatesNothing)
{
    Engine::Testing::World world;
    ResetCounts();
    // The request alone isn't enough: the step lets the engine act on it, and the assertion
    // confirms that quitting has begun.
    world.Platform().RequestQuit();
    world.Step();
    ASSERT_TRUE(Engine::Application::IsQuitting());
    // Taken after quitting began, so any object made by the two Instance calls below would raise
    // the count.
    const int roots = RootCount();

    EXPECT_FALSE(ProbeManager::Instance());
    EXPECT_FALSE(PXCore::Utils::CoroutineHelper::Instance());
    EXPECT_EQ(RootCount(), roots);
    EXPECT_EQ(ProbeManager::s_inits, 0);
}

TEST(MonoSingleton, QuittingInOneRunDoesNotStopTheNextRun)
{
    {
        Engine::Testing::World world;
        // Must come before the quit request, since Instance creates nothing once quitting has
        // begun.
        Engine::Ref<ProbeManager> manager = ProbeManager::Instance();
        world.Platform().RequestQuit();
        world.Step();
        EXPECT_TRUE(PXCore::Utils::ApplicationQuitting::Shared().quitting);
        EXPECT_EQ(ProbeManager::Instance(), manager); // an existing manager is still answered
    }
    // The first world has been destroyed by now, so this one begins a new run. A quitting flag
    // left over from before would make Instance return nothing.
    Engine::Testing::World world;
    ResetCounts();
    EXPECT_TRUE(ProbeManager::Instance());
    EXPECT_EQ(ProbeManager::s_inits, 1);
}

namespace
{
// Never finishes by itself and counts through a reference, so the caller's variable must stay
// alive until the routine is stopped.
Engine::Routine CountFrames(int& frames)
{
    for (;;)
    {
        ++frames;
        co_await Engine::NextFrame{};
    }
}
} // namespace

TEST(CoroutineHelper, RunsRoutinesOnItsOwnObjectUntilStopped)
{
    Engine::Testing::World world;
    int frames = 0;
    Engine::Ref<PXCore::Utils::CoroutineHelper> helper = PXCore::Utils::CoroutineHelper::Instance();
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->GameObject().Name(), "PXCore::Utils::CoroutineHelper");

    const Engine::RoutineHandle handle = helper->Run(CountFrames(frames));
    EXPECT_EQ(frames, 1); // the first step runs at once
    world.Step(3);
    // One count from the start plus one for each of the 3 frames. Had Stop not worked, the 2
    // further frames would bring it to 6.
    EXPECT_EQ(frames, 4);
    helper->Stop(handle);
    world.Step(2);
    EXPECT_EQ(frames, 4);
}
