/*
 * Places agents around a kinematic leader and checks the velocities they work out and what the
 * physics bodies then do. An agent's velocity combines a pull towards the leader, a share of the
 * leader's own velocity and a push away from neighbours, with distances measured on the ground.
 * Most tests call the calculations directly, which needs no simulation step; those about capping,
 * holding and logging step the world. The manager's agent list is shared state, so loops over
 * cases clear it first.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "gameplay/kit/FlockAgent.h"
#include "gameplay/kit/FlockManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using Engine::Vec3;
using PXGameplay::FlockAgent;
using PXGameplay::FlockManager;

// A kinematic leader at the origin and agents on bodies without gravity; personal space 1 each.
class Flock : public ::testing::Test
{
protected:
    Flock()
    {
        // The world is a member and so already exists when this body runs. The manager and the
        // leader are borrowed pointers.
        flock = FlockManager::Instance().Get();
        Engine::GameObject& leaderObject = Engine::GameObject::Create("Leader");
        leader = &leaderObject.AddComponent<Engine::Rigidbody>();
        leader->SetIsKinematic(true);
        flock->RegisterLeader(leader);
    }
    FlockAgent& Agent(Vec3 at)
    {
        Engine::GameObject& object = Engine::GameObject::Create("Agent");
        object.Transform().SetPosition(at);
        object.AddComponent<Engine::SphereCollider>();
        // Without gravity, falling adds nothing to the velocities the tests compare.
        object.AddComponent<Engine::Rigidbody>().SetUseGravity(false);
        FlockAgent& agent = object.AddComponent<FlockAgent>();
        agent.SetPersonalSpaceWeighting(1.0f);
        // Registration is what makes an agent a neighbour to the others, so it comes after its
        // components and weighting are set.
        flock->RegisterFlockAgent(agent);
        return agent;
    }
    static float Length(Vec3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

    Engine::Testing::World world;
    FlockManager* flock = nullptr;
    Engine::Rigidbody* leader = nullptr;
};

TEST_F(Flock, AttractionGrowsFromTheMinimumToTheMaximumRange)
{
    // A weighting of 1 makes the result the bare fraction of the pull. The leader stands still and
    // there are no neighbours, so nothing else contributes.
    flock->SetAttractionWeighting(1.0f);
    struct Case
    {
        float distance;
        float pull;
    };
    // The pull starts at 2 and is full at 8: at 5 it is (5 - 2) / (8 - 2) = 0.5. At distance 0
    // there is no direction to follow, and the result must be zero rather than NaN.
    const Case cases[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f},
                          {5.0f, 0.5f}, {8.0f, 1.0f}, {20.0f, 1.0f}};
    for (const Case& c : cases)
    {
        // Agents from earlier cases still exist as objects, but once off the list they no longer
        // push.
        flock->ClearAgentList();
        const FlockAgent& agent = Agent({c.distance, 4.0f, 0.0f}); // heights do not count
        const Vec3 v = agent.CalculateFlockVelocity();
        EXPECT_TRUE(std::isfinite(v.x)) << c.distance;
        EXPECT_NEAR(v.x, -c.pull, 1e-5f) << "towards the leader from " << c.distance;
        EXPECT_EQ(v.y, 0.0f);
    }
}

TEST_F(Flock, NeighboursPushInverselyToTheirDistanceOnTheGround)
{
    struct Case
    {
        Vec3 other;
        float push;
        const char* what;
    };
    // The strength is 1.5 divided by the ground distance, so 0.75 gives 2. From the same spot or
    // straight above, that distance is 0, and the push has to be zero instead of a division by
    // zero.
    const Case cases[] = {
        {{1.5f, 0, 0}, 1.0f, "strength 1 at 1.5"},
        {{0.75f, 0, 0}, 2.0f, "strength 2 at half the distance"},
        {{1.5f, 9, 0}, 1.0f, "a height difference changes nothing"},
        {{16, 0, 0}, 0.0f, "none at 16 (beyond ten times the range)"},
        {{0, 0, 0}, 0.0f, "none from the same spot"},
        {{0, 5, 0}, 0.0f, "none from straight above"},
    };
    for (const Case& c : cases)
    {
        flock->ClearAgentList();
        const FlockAgent& self = Agent({0, 0, 0});
        Agent(c.other);
        const Vec3 push = flock->CumulativeRepulsiveForce(self);
        EXPECT_NEAR(Length(push), c.push, 1e-5f) << c.what;
        if (c.push > 0.0f)
        {
            EXPECT_LT(push.x, 0.0f) << c.what << ": away from the neighbour";
        }
    }
    EXPECT_FLOAT_EQ(flock->RepulsiveForce(1.5f), 1.0f);
}

TEST_F(Flock, TheFollowModeThatStaysOnlyMatchesTheLeaderAndKeepsFivePercentOfItsPush)
{
    leader->SetVelocity({2, 0, 0});
    FlockAgent& agent = Agent({6, 0, 0});
    Agent({7.5f, 0, 0}); // pushes with 1 along -X
    const Vec3 normal = agent.CalculateFlockVelocity();
    agent.SetFollowMode(FlockAgent::FollowMode::DONT_MOVE_TOWARDS_LEADER);
    const Vec3 staying = agent.CalculateFlockVelocity();
    // Half of the leader's 2 gives 1. The push of 1, weighted by 2 and cut to five percent, takes
    // off 0.1 and leaves 0.9.
    EXPECT_NEAR(staying.x, 2.0f * 0.5f - 1.0f * 2.0f * 0.05f, 1e-5f);
    // The same 1, less a pull of 4 / 6 * 46.8 = 31.2 and the full push of 2, gives -32.2. The
    // tolerance is wider because the number is larger.
    EXPECT_NEAR(normal.x, 2.0f * 0.5f - (6.0f - 2.0f) / 6.0f * 46.8f - 1.0f * 2.0f, 1e-4f);
}

TEST_F(Flock, AgentsAreCappedHeldAndNeverGetNaN)
{
    FlockAgent& far = Agent({100, 0, 0});
    FlockAgent& held = Agent({-100, 0, 0});
    held.SetCanMove(false);
    FlockAgent& onTheLeader = Agent({0, 0, 0});
    // Shares its spot with another agent and with the leader, so both distances are zero at once.
    FlockAgent& twin = Agent({0, 0, 0});
    world.Step(5);
    EXPECT_NEAR(Length(far.LastKnownVelocity()), flock->MaxVelocity(), 1e-4f) << "pulled hard, capped";
    // Compared without a tolerance, so rounding when the velocity is scaled down must not end
    // above the limit. The physics body below is allowed a small margin.
    EXPECT_LE(Length(far.LastKnownVelocity()), flock->MaxVelocity()) << "never a rounding step above";
    EXPECT_LE(Length(far.GetComponent<Engine::Rigidbody>()->Velocity()), flock->MaxVelocity() + 1e-4f);
    EXPECT_EQ(held.GetComponent<Engine::Rigidbody>()->Velocity(), (Vec3{0, 0, 0})) << "held still";
    EXPECT_EQ(held.Transform().Position(), (Vec3{-100, 0, 0}));
    for (const FlockAgent* agent : {&onTheLeader, &twin})
    {
        const Vec3 p = agent->Transform().Position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z)) << "a shared spot feeds no NaN to physics";
    }
}

TEST_F(Flock, TheClosestAgentIsMeasuredOnTheGround)
{
    FlockAgent& self = Agent({0, 0, 0});
    EXPECT_EQ(flock->GetClosestAgent(self), nullptr) << "alone";
    FlockAgent& high = Agent({1, 50, 0});
    FlockAgent& further = Agent({0, 0, 2});
    // On the ground the high agent is 1 away and the other 2, so its height of 50 does not matter.
    EXPECT_EQ(flock->GetClosestAgent(self), &high);
    const auto notHigh = [&](const FlockAgent& a) { return &a != &high; };
    // The squared distance is 2 * 2 = 4, which is inside 5 but not inside 4, so a radius equal to
    // it is already too small.
    EXPECT_EQ(flock->GetClosestAgentThatCanDoSomething(self, notHigh, 5.0f), &further);
    EXPECT_EQ(flock->GetClosestAgentThatCanDoSomething(self, notHigh, 4.0f), nullptr)
        << "the radius is compared with the squared distance";
    // Registering an agent again is not refused: three are registered, and the call returns 4. Its
    // id is still the object's instance id.
    EXPECT_EQ(flock->RegisterFlockAgent(further), 4);
    EXPECT_EQ(further.Id(), further.GameObject().GetInstanceID());
}

TEST_F(Flock, TheVelocityLineIsOnlyOnTheVerboseLevel)
{
    Engine::Log::SetConsoleEnabled(false);
    int lines = 0;
    const int token =
        Engine::Log::AddListener([&](const std::string& message, const std::string&, Engine::LogType)
                                 { lines += message.find("velocity") != std::string::npos; });
    Agent({3, 0, 0});
    world.Step(3);
    // Kept apart so that lines written before the verbose level was on can be told from later
    // ones. One agent over three verbose steps gives one line a step.
    const int quiet = lines;
    Engine::Log::SetVerboseEnabled(true);
    world.Step(3);
    // The log settings are global and the listener refers to a local, so they are put back before
    // the checks.
    Engine::Log::SetVerboseEnabled(false);
    Engine::Log::RemoveListener(token);
    Engine::Log::SetConsoleEnabled(true);
    EXPECT_EQ(quiet, 0);
    EXPECT_EQ(lines, 3);
}
} // namespace
