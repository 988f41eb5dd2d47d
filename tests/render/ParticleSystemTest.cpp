/*
 * Checks particle emission, lifetime, motion and looping, and the points and widths of line
 * renderers. Most particle tests silence the fixture's system, set just what they need and advance
 * it by hand with Simulate, so counts follow from rate times time. The looping test steps the
 * world instead, to go through the frame loop.
 */
#include "engine/render/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

namespace
{
using namespace Engine;

// The world must be declared before m_system: members are built in that order, and the initialiser
// of m_system already creates an object.
class Particles : public ::testing::Test
{
protected:
    Particles() : m_system(GameObject::Create("Sparks").AddComponent<ParticleSystem>())
    {
        // A new system is playing as soon as it is added, so it is stopped before the test sets it
        // up.
        m_system.Stop(true);
        m_system.SetEmissionRate(0);
        m_system.SetShapeAngle(0);
        m_system.SetStartLifetime(1.0f);
    }

    Testing::World m_world{0.1};
    ParticleSystem& m_system;
};

TEST_F(Particles, EmitsAtItsRateAndBurstsOnTime)
{
    m_system.SetEmissionRate(20);
    m_system.SetStartLifetime(100);
    m_system.AddBurst(0.0f, 5);
    m_system.AddBurst(0.35f, 7);
    m_system.Play();
    m_system.Simulate(0.1f);
    // At 20 a second, 0.1 s gives 2, 0.3 s gives 6 and 0.4 s gives 8, on top of the bursts. The
    // long lifetime keeps deaths out of the count.
    EXPECT_EQ(m_system.ParticleCount(), 5 + 2);
    m_system.Simulate(0.2f);
    EXPECT_EQ(m_system.ParticleCount(), 5 + 6);
    m_system.Simulate(0.1f); // passes 0.35
    EXPECT_EQ(m_system.ParticleCount(), 5 + 8 + 7);
}

TEST_F(Particles, StopEndsEmissionButLetsParticlesLiveOut)
{
    m_system.SetEmissionRate(10);
    m_system.Play();
    m_system.Simulate(0.5f);
    const int32_t alive = m_system.ParticleCount();
    ASSERT_EQ(alive, 5);
    m_system.Stop();
    EXPECT_FALSE(m_system.IsEmitting());
    EXPECT_TRUE(m_system.IsAlive());
    m_system.Simulate(0.4f);
    EXPECT_EQ(m_system.ParticleCount(), alive); // none of them is a second old yet
    // Now 1.1 s after the stop, so even the youngest particle has outlived its 1 s.
    m_system.Simulate(0.7f);
    EXPECT_EQ(m_system.ParticleCount(), 0);
    EXPECT_FALSE(m_system.IsAlive());
}

TEST_F(Particles, FlyAlongForwardAndFallWithGravity)
{
    m_system.Transform().SetPosition({0, 10, 0});
    m_system.SetStartSpeed(4);
    m_system.SetGravityModifier(1);
    m_system.Emit(1);
    m_system.Simulate(0.5f);
    const ParticleSystem::Particle& p = m_system.Particles()[0];
    // Speed 4 for 0.5 s, with no spread because the shape angle is 0.
    EXPECT_NEAR(p.position.z, 2.0f, 1e-4f); // forward is +z
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4f);
    EXPECT_LT(p.position.y, 10.0f);
}

TEST_F(Particles, PlayOnAwakeStartsInTheFrameLoopAndLoopingRestartsTheCycle)
{
    ParticleSystem& looping = GameObject::Create("Loop").AddComponent<ParticleSystem>();
    EXPECT_TRUE(looping.IsPlaying()); // play on awake
    looping.SetDuration(1.0f);
    looping.SetEmissionRate(0);
    looping.SetStartLifetime(0.05f);
    // Lies between the frames at 0.5 and 0.6 s, so rounding cannot move it to another frame.
    looping.AddBurst(0.55f, 3);
    m_world.Step(6); // 0.6 s of frames of 0.1 s
    EXPECT_EQ(looping.ParticleCount(), 3);
    m_world.Step(10); // through the next cycle's burst
    // At 1.6 s the burst at 1.55 has fired and the first three particles are long dead, hence 3
    // and not 6.
    EXPECT_EQ(looping.ParticleCount(), 3);
    EXPECT_TRUE(looping.IsPlaying());

    looping.SetLoop(false);
    // Runs to 2.6 s, past the end of the cycle at 2.0.
    m_world.Step(10);
    EXPECT_FALSE(looping.IsPlaying());
}

TEST_F(Particles, NeverMoreThanMaxParticles)
{
    m_system.SetMaxParticles(10);
    m_system.Emit(25);
    EXPECT_EQ(m_system.ParticleCount(), 10);
}

TEST(LineRenderer, PositionsAndWidthCurve)
{
    Testing::World world;
    LineRenderer& line = GameObject::Create("Line").AddComponent<LineRenderer>();
    line.SetPositionCount(3);
    line.SetPosition(1, {1, 0, 0});
    line.SetPosition(2, {2, 1, 0});
    EXPECT_EQ(line.GetPosition(2), Vec3(2, 1, 0));
    EXPECT_THROW(line.GetPosition(3), std::out_of_range);
    EXPECT_THROW(line.SetPosition(-1, {}), std::out_of_range);
    line.SetPositionCount(4); // grows with copies of the last point
    EXPECT_EQ(line.GetPosition(3), Vec3(2, 1, 0));

    line.SetWidth(0.2f, 0.0f);
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 0.1f);
    line.SetWidthMultiplier(2.0f);
    line.SetWidthCurve(AnimationCurve::Linear(0.0f, 0.5f, 1.0f, 0.0f));
    // Halfway the curve gives 0.25, doubled by the multiplier.
    EXPECT_FLOAT_EQ(line.WidthAt(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(line.WidthAt(0.0f), 1.0f);
}
} // namespace
