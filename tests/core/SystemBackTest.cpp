/*
 * Puts a back press into the engine's input state and checks that stepping the world brings it
 * once to a plain function subscribed to the framework's event.
 */
#include "core/AppDelegateLoudspeaker.h"
#include "core/CoreEvents.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

namespace
{
int g_backPresses = 0;
void CountBack() { ++g_backPresses; }
} // namespace

TEST(SystemBack, ThePlatformsBackButtonReachesTheFrameworksNotice)
{
    Engine::Testing::World world;
    // The counter is a global, so a repeated run in one process starts from zero.
    g_backPresses = 0;
    Engine::GameObject::Create("relay").AddComponent<PXCore::AppDelegateLoudspeaker>();
    PXCore::Events::CoreEvents::SystemBackPressed.Add(&CountBack);

    world.Step();
    EXPECT_EQ(g_backPresses, 0);
    Engine::Input::State().PressBack();
    world.Step();
    EXPECT_EQ(g_backPresses, 1);
    world.Step(); // a press counts in its own frame only
    EXPECT_EQ(g_backPresses, 1);

    PXCore::Events::CoreEvents::SystemBackPressed.Remove(&CountBack);
}
