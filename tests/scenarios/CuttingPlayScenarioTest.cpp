#include "framework/FrameworkTypes.h"
#include "game/CameraController.h"
#include "game/Chainsaw.h"
#include "game/GameManager.h"
#include "game/GameTypes.h"
#include "game/Sliceable.h"
#include "game/Stump.h"
#include "game/screens/GameScreen.h"
#include "game/screens/LevelCompleteScreen.h"
#include "game/screens/StartScreen.h"
#include "user_interface/ScreenManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/InputSimulator.h"
#include "engine/paths/SplineController.h"
#include "engine/paths/SplinePath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

namespace
{
struct CuttingPlayScenario : ::testing::Test
{
    CuttingPlayScenario()
    {
        PXCore::RegisterFrameworkTypes();
        RegisterGameTypes();
        Engine::Application::SetInputSimulator(&input);
    }
    ~CuttingPlayScenario() override { Engine::Application::SetInputSimulator(nullptr); }

    template <class F> bool StepUntil(F done, int32_t maxFrames)
    {
        for (int32_t i = 0; i < maxFrames; ++i)
        {
            if (done())
                return true;
            world.Step();
        }
        return done();
    }
    void Press() { input.Press(Engine::Time::FrameCount(), 0, finger); }
    void Release() { input.Release(Engine::Time::FrameCount(), 0, finger); }
    void MoveBy(Engine::Vec2 delta)
    {
        finger += delta;
        input.Move(Engine::Time::FrameCount(), 0, finger);
    }

    Engine::Testing::World world;
    Engine::InputSimulator input;
    Engine::Vec2 finger{360.0f, 640.0f};
};

int32_t CountPieces(const Stump& stump)
{
    int32_t count = 0;
    for (int32_t s = 0; s < stump.SliceCount(); ++s)
        if (Sliceable* slice = stump.GetSlice(s).Get())
            for (const Sliceable::Objects& group : slice->Groups())
                for (const Engine::Ref<Engine::Rigidbody>& body : group.physicsObjects)
                    count += body ? 1 : 0;
    return count;
}
} // namespace

TEST_F(CuttingPlayScenario, FromBootToTheRevealWithTheFingerAlone)
{
    Engine::SceneManager::LoadSceneNow(Engine::SceneManager::FirstSceneName(), Engine::LoadSceneMode::Single);
    world.Step(3);
    auto screens = PXUserInterface::ScreenManager::Instance();
    ASSERT_TRUE(screens->GetCurrentScreen().As<StartScreen>());
    screens->GetCurrentScreen().As<StartScreen>()->StartGame();
    world.Step(2);
    ASSERT_TRUE(screens->GetCurrentScreen().As<GameScreen>());

    Stump* stump = Engine::Object::FindObjectOfType<Stump>().Get();
    ASSERT_NE(stump, nullptr);
    ASSERT_GE(stump->SliceCount(), 5);
    Chainsaw* chainsaw = Engine::Object::FindObjectOfType<Chainsaw>().Get();
    ASSERT_NE(chainsaw, nullptr);
    EXPECT_EQ(GameManager::Instance()->Chainsaw().Get(), chainsaw);
    CameraController* camera = Engine::Object::FindObjectOfType<CameraController>().Get();
    ASSERT_NE(camera, nullptr);
    ASSERT_GE(camera->Views().size(), 4u);
    EXPECT_EQ(camera->FollowPosition(), camera->Views()[3].position);
    for (int32_t s = 0; s < stump->SliceCount(); ++s)
    {
        Sliceable& slice = *stump->GetSlice(s);
        ASSERT_TRUE(slice.Spline()) << "slice " << s;
        EXPECT_GE(slice.Spline()->ControlPointCount(), 5);
        if (s > 0)
            EXPECT_LT(slice.StartPoint().y, stump->GetSlice(s - 1)->StartPoint().y) << "top first";
    }
    const int32_t pieces = CountPieces(*stump);
    EXPECT_GT(pieces, 0);

    // The tree's animation turns the camera to the tree, then to the stump, and the saw comes.
    ASSERT_TRUE(StepUntil([&] { return camera->FollowPosition() == camera->Views()[0].position; }, 60));
    ASSERT_TRUE(StepUntil([&] { return camera->FollowPosition() == camera->Views()[1].position; }, 600));
    ASSERT_TRUE(StepUntil([&] { return chainsaw->CanCut(); }, 200));

    for (int32_t s = 0; s < stump->SliceCount(); ++s)
    {
        SCOPED_TRACE("slice " + std::to_string(s));
        Press();
        ASSERT_TRUE(StepUntil([&] { return stump->SliceIndex() != s; }, 60 * 30));
        Release();
        world.Step();
        if (s + 1 == stump->SliceCount())
            break;
        ASSERT_TRUE(chainsaw->InputEnabled());
        Press();
        world.Step();
        ASSERT_TRUE(StepUntil(
            [&]
            {
                MoveBy({0.0f, -4.0f});
                return !chainsaw->InputEnabled();
            },
            600));
        Release();
        ASSERT_TRUE(StepUntil([&] { return chainsaw->CanCut(); }, 60));
    }
    EXPECT_TRUE(chainsaw->Finished());
    EXPECT_FALSE(chainsaw->InputEnabled());
    ASSERT_TRUE(StepUntil([&] { return camera->FollowPosition() == camera->Views()[2].position; }, 60));
    Engine::Animator* animator = stump->GameObject().GetComponent<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    world.Step(2);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("TreeReveal"));
    world.Step(60 * 4);
    EXPECT_LT(CountPieces(*stump), pieces) << "pieces fell and were removed";
    EXPECT_LT(glm::length(camera->Transform().Position() - camera->Views()[2].position), 0.2f);

    // The reveal ends on the level-complete screen; its button leads back to the start, and a new
    // play cuts a fresh stump.
    ASSERT_TRUE(screens->GetCurrentScreen().As<LevelCompleteScreen>());
    screens->GetCurrentScreen().As<LevelCompleteScreen>()->ResetGame();
    world.Step();
    ASSERT_TRUE(screens->GetCurrentScreen().As<StartScreen>());
    screens->GetCurrentScreen().As<StartScreen>()->StartGame();
    world.Step(2);
    std::vector<Engine::Ref<Stump>> stumps = Engine::Object::FindObjectsOfType<Stump>();
    ASSERT_EQ(stumps.size(), 1u);
    EXPECT_EQ(stumps[0]->SliceIndex(), 0);
    EXPECT_EQ(CountPieces(*stumps[0]), pieces);
    EXPECT_FALSE(GameManager::Instance()->Chainsaw()->Finished());
}
