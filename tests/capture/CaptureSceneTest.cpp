#include "capture/CPIAnimationPlayer.h"
#include "capture/CPICanvas.h"
#include "capture/CPIFTUE.h"
#include "capture/CPILevelCompleteScreen.h"

#include "core/ui/UIAnimator.h"
#include "engine/animation/Timeline.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"
#include "framework/FrameworkTypes.h"
#include "gameplay/kit/TouchArea.h"

#include <gtest/gtest.h>

void RegisterGameTypes();

namespace
{
using Press = PXGameplay::TouchArea::PressType;

Engine::GameObject* Find(const char* name)
{
    for (Engine::GameObject* root : Engine::SceneManager::GetActiveScene().GetRootGameObjects())
    {
        if (root->Name() == name)
            return root;
        if (Engine::Transform* child = root->Transform().Find(name))
            return &child->GameObject();
    }
    return nullptr;
}

// The shipped capture scene: content moves only while held, and holding long enough completes it.
TEST(CaptureScene, HeldPlayRunsTheContentToTheLevelCompleteOverlay)
{
    Engine::Testing::World world{0.1};
    PXCore::RegisterFrameworkTypes();
    RegisterGameTypes();
    Engine::SceneManager::LoadSceneNow("Capture");
    world.Step();

    const Engine::Ref<CPIAnimationPlayer> player = Engine::Object::FindObjectOfType<CPIAnimationPlayer>();
    ASSERT_TRUE(player);
    ASSERT_EQ(player->Directors().size(), 1u);
    EXPECT_FALSE(player->Animators().empty());
    Engine::GameObject* overlay = Find("LevelComplete");
    Engine::GameObject* hint = Find("Hint");
    Engine::GameObject* saw = Find("Chainsaw");
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(saw, nullptr);
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_TRUE(hint->ActiveSelf());

    const Engine::Vec3 idle = saw->Transform().Position();
    world.Step(10);
    EXPECT_EQ(saw->Transform().Position(), idle); // nothing moves before the first press

    PXGameplay::TouchArea::SendInputEvent(Press::DOWN);
    world.StepSeconds(2.0);
    const Engine::Vec3 held = saw->Transform().Position();
    EXPECT_NE(held, idle);

    PXGameplay::TouchArea::SendInputEvent(Press::UP);
    world.StepSeconds(1.0); // past the ramp down
    const Engine::Vec3 released = saw->Transform().Position();
    world.StepSeconds(1.0);
    EXPECT_EQ(saw->Transform().Position(), released);

    PXGameplay::TouchArea::SendInputEvent(Press::DOWN);
    for (int second = 0; second < 60 && !overlay->ActiveSelf(); ++second)
        world.StepSeconds(1.0);
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_FALSE(hint->ActiveSelf());

    Engine::Object::FindObjectOfType<CPILevelCompleteScreen>()->PressedContinue();
    world.Step();
    Engine::GameObject* reloadedOverlay = Find("LevelComplete");
    ASSERT_NE(reloadedOverlay, nullptr);
    EXPECT_FALSE(reloadedOverlay->ActiveSelf());
    EXPECT_TRUE(Find("Hint")->ActiveSelf());
}
} // namespace

// The shipped hint: gone while the finger is held, back when it lifts, even though lifting ramps the
// global time scale down to 0 while the hint grows.
TEST(CaptureScene, TheHintHidesWhileHeldAndComesBackWhenTheTimeScaleStops)
{
    Engine::Testing::World world;
    PXCore::RegisterFrameworkTypes();
    RegisterGameTypes();
    Engine::SceneManager::LoadSceneNow("Capture");
    world.StepSeconds(1.0);
    Engine::GameObject* hint = Find("Hint");
    ASSERT_NE(hint, nullptr);
    const Engine::Ref<PXCore::UI::UIAnimator> animator = hint->GetComponent<PXCore::UI::UIAnimator>();
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->GetCurrentAnim(), CPIFTUE::ANIM_CPI_FTUE_IN);
    EXPECT_FLOAT_EQ(hint->Transform().LocalScale().x, 1.0f);

    PXGameplay::TouchArea::SendInputEvent(Press::DOWN);
    world.StepSeconds(1.0);
    EXPECT_EQ(animator->GetCurrentAnim(), CPIFTUE::ANIM_CPI_FTUE_OUT);
    EXPECT_FLOAT_EQ(hint->Transform().LocalScale().x, 0.0f) << "hidden while held";

    PXGameplay::TouchArea::SendInputEvent(Press::UP);
    world.StepSeconds(1.0);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    EXPECT_EQ(animator->GetCurrentAnim(), CPIFTUE::ANIM_CPI_FTUE_IN);
    EXPECT_FLOAT_EQ(hint->Transform().LocalScale().x, 1.0f) << "shown in full while the content stands still";
    EXPECT_FLOAT_EQ(hint->Transform().LocalScale().y, 1.0f);
}
