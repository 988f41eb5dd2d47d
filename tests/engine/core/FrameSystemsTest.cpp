/*
 * Steps a small world and checks in what order the frame calls its systems and what each one can
 * already see. The fixture puts a probe in each of six frame slots; the probes append snapshots to
 * one shared log, which the tests compare whole or search by "slot.phase". The remaining tests do
 * without the fixture: they cover systems tied to the run instead of the frame, a system added in
 * mid-frame, accessors used with no application, and an audio device made on demand.
 */
#include "../animation/AnimationTestKit.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/paths/SplineController.h"
#include "engine/paths/SplinePath.h"
#include "engine/paths/SplineSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Engine::Application;
using Engine::GameObject;
using Engine::SystemSlot;
using Strings = std::vector<std::string>;

// Paired by index with SLOT_NAMES: the fixture gives the probe in FRAME_SLOTS[i] the name
// SLOT_NAMES[i], so a new slot must go at the same place in both tables. Their order is also the
// order expected within a phase.
constexpr SystemSlot FRAME_SLOTS[] = {SystemSlot::PHYSICS, SystemSlot::ANIMATION, SystemSlot::SPLINES,
                                      SystemSlot::UI,      SystemSlot::RENDER,    SystemSlot::AUDIO};
const char* const SLOT_NAMES[] = {"physics", "animation", "splines", "ui", "render", "audio"};
const char* const PHASES[] = {"fixed", "animate", "layout", "render", "end"};

// What the engine's systems have written when a probe runs.
struct Seen
{
    // The fixture's look function leaves this empty; Probe::Record fills it in.
    std::string call; // "slot.phase"
    float bodyY;
    float pathX;
    float riderX;
};

// A system that records each phase it is called in, and what it sees of the world then.
class Probe final : public Engine::EngineSystem
{
public:
    // The log is held by reference and shared by the probes, so the order of its entries is the
    // order of calls across the slots.
    Probe(std::string slot, std::vector<Seen>& log, std::function<Seen()> look)
        : m_slot(std::move(slot)), m_log(log), m_look(std::move(look))
    {
    }
    void FixedStep(float) override { Record("fixed"); }
    void Animate(float) override { Record("animate"); }
    void Layout() override { Record("layout"); }
    void Render() override { Record("render"); }
    void EndOfFrame() override { Record("end"); }

private:
    void Record(const char* phase)
    {
        // The world is read during the call itself, so the entry holds the positions of that
        // moment and not those at the frame's end.
        Seen seen = m_look();
        seen.call = m_slot + "." + phase;
        m_log.push_back(seen);
    }

    std::string m_slot;
    std::vector<Seen>& m_log;
    std::function<Seen()> m_look;
};

// Returns the first match, which in a log of several frames is the earliest one. The reference
// points into the log and is good only until the log grows. A missing call throws with its name,
// so the test fails there instead of reading a wrong entry.
const Seen& Find(const std::vector<Seen>& log, const std::string& call)
{
    for (const Seen& seen : log)
        if (seen.call == call)
            return seen;
    throw std::out_of_range("no call " + call);
}

// One fixed step per frame; the systems touched in the reverse of the frame's order.
class FrameOrderTest : public ::testing::Test
{
protected:
    FrameOrderTest()
    {
        AnimationTestKit::RegisterTypes();
        // A rider standing still on the first point of a path.
        GameObject& pathObject = GameObject::Create("Path");
        path = &pathObject.AddComponent<Engine::SplinePath>();
        path->AddControlPoint({0.0f, 0.0f, 0.0f});
        path->AddControlPoint({1.0f, 0.0f, 0.0f});
        rider = &GameObject::Create("Rider").AddComponent<Engine::SplineController>();
        // With no speed of its own, the rider can change its x only by following the path object.
        rider->SetSpeed(0.0f);
        rider->SetSpline(path);
        // The path itself slides along x, 10 a second.
        clip = AnimationTestKit::MoveX(1.0f, 0.0f, 10.0f);
        controller = std::make_unique<Engine::AnimatorController>();
        controller->AddState(controller->AddLayer("Base Layer"), "Slide", clip.get());
        // The animator gets a raw pointer; the fixture's unique_ptr members keep owning the
        // controller and the clip.
        pathObject.AddComponent<Engine::Animator>().SetController(controller.get());
        // Last, a falling body.
        GameObject& falling = GameObject::Create("Body");
        // Starting at y = 10 gives the test a fixed mark: a lower value means physics has already
        // stepped.
        falling.Transform().SetPosition({0.0f, 10.0f, 0.0f});
        falling.AddComponent<Engine::BoxCollider>();
        body = &falling.AddComponent<Engine::Rigidbody>();

        for (size_t i = 0; i < std::size(FRAME_SLOTS); ++i)
            Application::AddSystem(FRAME_SLOTS[i],
                                   std::make_unique<Probe>(SLOT_NAMES[i], log,
                                                           [this]
                                                           {
                                                               // Reads the three pointers through the captured
                                                               // fixture when a probe runs, so they must be set
                                                               // before the first step.
                                                               return Seen{"", body->Transform().Position().y,
                                                                           path->Transform().Position().x,
                                                                           rider->Transform().Position().x};
                                                           }));
    }

    // Declared first so that it is built before the constructor's body creates objects and adds
    // systems.
    Engine::Testing::World world{0.02};
    std::unique_ptr<Engine::AnimationClip> clip;
    std::unique_ptr<Engine::AnimatorController> controller;
    Engine::SplinePath* path = nullptr;
    Engine::SplineController* rider = nullptr;
    Engine::Rigidbody* body = nullptr;
    std::vector<Seen> log;
};

TEST_F(FrameOrderTest, EveryPhaseRunsTheSlotsInTheTablesOrderWhateverWasTouchedFirst)
{
    world.Step(1);
    // The phase is the outer loop: all six slots finish "fixed" before the first one starts
    // "animate". That makes 5 × 6 = 30 entries, from "physics.fixed" to "audio.end", and comparing
    // the whole list also catches a doubled or extra call.
    Strings expected;
    for (const char* phase : PHASES)
        for (const char* slot : SLOT_NAMES)
            expected.push_back(std::string(slot) + "." + phase);
    Strings calls;
    for (const Seen& seen : log)
        calls.push_back(seen.call);
    EXPECT_EQ(calls, expected);
}

TEST_F(FrameOrderTest, EachEngineSystemWorksBeforeTheSystemsAddedToItsSlotAndAfterTheSlotsBefore)
{
    world.Step(1);
    const Seen& physics = Find(log, "physics.fixed");
    EXPECT_LT(physics.bodyY, 10.0f);      // the world stepped before the probe of its slot
    EXPECT_FLOAT_EQ(physics.pathX, 0.0f); // and before this frame's animation
    const Seen& animation = Find(log, "animation.animate");
    // One frame of 0.02 s at 10 units a second moves the path by 0.2.
    EXPECT_NEAR(animation.pathX, 0.2f, 1e-4f);
    EXPECT_FLOAT_EQ(animation.riderX, 0.0f); // the path controller has not run yet
    const Seen& splines = Find(log, "splines.animate");
    // The path's first point is at its object's origin, so the rider's x equals the path's x, 0.2.
    // A rider placed before the animation would still read 0.
    EXPECT_NEAR(splines.riderX, 0.2f, 1e-4f); // it placed the rider on this frame's animated path
}

// A run-scoped owner: no part in the frame, gone at shutdown.
class Owner final : public Engine::EngineSystem
{
public:
    Owner(std::string name, Strings& log) : m_name(std::move(name)), m_log(log) {}
    // Asks Current(), which can answer null, because Instance() throws without an application and
    // an exception leaving a destructor would end the program.
    ~Owner() override
    {
        // What it owns may still reach the engine's systems.
        m_log.push_back(m_name + (Engine::Physics::Current() ? " gone, physics up" : " gone, physics down"));
    }
    // A call from the frame would leave an entry here, which the test's check for an empty log
    // would catch.
    void FixedStep(float) override { m_log.push_back(m_name + " stepped"); }
    void Animate(float) override { m_log.push_back(m_name + " stepped"); }

private:
    std::string m_name;
    Strings& m_log;
};

class DestroyRecorder : public Engine::Behaviour
{
public:
    // Must be set before the object is destroyed, as OnDestroy uses it without a check.
    Strings* log = nullptr;

protected:
    void OnDestroy() override { log->push_back(GameObject().Name() + " destroyed"); }
};

TEST(FrameSystems, RunScopedOwnersTakeNoPartInTheFrameAndGoAfterTheScenesLastAddedFirst)
{
    // Declared outside the world's block because the owners and the recorder write to it while the
    // world is torn down.
    Strings log;
    {
        Engine::Testing::World world{0.02};
        Application::AddSystem(SystemSlot::RUN_SCOPE, std::make_unique<Owner>("first", log));
        // Created between the two owners on purpose for the check: plain reverse order of creation
        // would give second, object, first, while the expected list has the object ahead of both
        // owners.
        GameObject::Create("object").AddComponent<DestroyRecorder>().log = &log;
        Application::AddSystem(SystemSlot::RUN_SCOPE, std::make_unique<Owner>("second", log));
        world.Step(3);
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (Strings{"object destroyed", "second gone, physics up", "first gone, physics up"}));
}

TEST(FrameSystems, AFrameSlotRefusesASystemWhileTheFrameWalksItsSystems)
{
    Engine::Testing::World world{0.02};
    struct Joiner final : Engine::EngineSystem
    {
        // Stays empty if the add is accepted, and then the search for "UISystem" below fails.
        std::string refusal;
        void Animate(float) override
        {
            try
            {
                Application::AddSystem(SystemSlot::UI, std::make_unique<Joiner>());
            }
            catch (const Engine::InvalidOperationError& e)
            {
                refusal = e.what();
            }
        }
    };
    auto joiner = std::make_unique<Joiner>();
    // Taken before the move: the pointer changes hands but the object stays at its address, so the
    // reference can still be used after the step.
    Joiner& added = *joiner;
    Application::AddSystem(SystemSlot::ANIMATION, std::move(joiner));
    world.Step(1);
    EXPECT_NE(added.refusal.find("UISystem"), std::string::npos) << added.refusal;
    EXPECT_EQ(Application::GetSystem<Joiner>(), &added); // only the one added at start-up
}

TEST(FrameSystems, AccessorsNameTheirSystemWhenNoApplicationRuns)
{
    // Stops the test at once, since with an application running the accessors could succeed and
    // the cases below would prove nothing.
    ASSERT_FALSE(Application::IsInitialised());
    struct Case
    {
        const char* name;
        std::function<void()> get;
        // Left empty for the two systems listed without such a check; an empty function tests
        // false, so the loop skips it.
        std::function<bool()> current;
    };
    const Case cases[] = {
        {"Physics", [] { Engine::Physics::Instance(); },
         [] { return Engine::Physics::Current() != nullptr; }},
        {"AnimationSystem", [] { Engine::AnimationSystem::Get(); }, {}},
        {"SplineSystem", [] { Engine::SplineSystem::Get(); }, {}},
        {"UISystem", [] { Engine::UISystem::Instance(); },
         [] { return Engine::UISystem::Current() != nullptr; }},
        {"RenderSystem", [] { Engine::RenderSystem::Get(); },
         [] { return Engine::RenderSystem::Current() != nullptr; }},
        {"AudioSystem", [] { Engine::Audio::AudioSystem::Get(); },
         [] { return Engine::Audio::AudioSystem::Current() != nullptr; }},
    };
    for (const Case& c : cases)
    {
        try
        {
            // Has to throw: the next line is reached only if the accessor returns.
            c.get();
            ADD_FAILURE() << c.name << " was reached without an application";
        }
        catch (const Engine::InvalidOperationError& e)
        {
            EXPECT_NE(std::string(e.what()).find(c.name), std::string::npos) << e.what();
        }
        if (c.current)
            EXPECT_FALSE(c.current()) << c.name;
    }
}

TEST(FrameSystems, TheAudioDeviceStartsAtFirstUseSoAFactorySetAfterStartUpIsUsed)
{
    Engine::Testing::World world{0.02};
    EXPECT_EQ(Engine::Audio::AudioSystem::Current(), nullptr);
    int made = 0;
    // The factory counts its calls, and the rate of 22050 is read back below to show that the
    // running system uses this factory's device.
    Engine::Audio::AudioSystem::SetDeviceFactory(
        [&made]
        {
            ++made;
            return std::make_unique<Engine::Audio::NullAudioDevice>(22050);
        });
    Engine::Audio::AudioSystem& audio = Engine::Audio::AudioSystem::Get();
    // Drops the lambda, which refers to the local counter, before that counter goes out of scope.
    // The system already made keeps its device.
    Engine::Audio::AudioSystem::SetDeviceFactory({});
    EXPECT_EQ(made, 1);
    EXPECT_EQ(audio.SampleRate(), 22050);
    EXPECT_EQ(Engine::Audio::AudioSystem::Current(), &audio);
    // A second Get must return the same system without making another device, so the count stays
    // at 1.
    EXPECT_EQ(&Engine::Audio::AudioSystem::Get(), &audio);
    EXPECT_EQ(made, 1);
}
} // namespace
