#include "capture/CPIAnimationPlayer.h"
#include "capture/CPICanvas.h"
#include "capture/CPIFTUE.h"
#include "capture/CPILevelCompleteScreen.h"

#include "core/ui/UIAnimator.h"
#include "engine/animation/Timeline.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"
#include "framework/FrameworkTypes.h"
#include "gameplay/kit/TouchArea.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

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
    // The tree's top: the first thing the footage moves (it is felled).
    Engine::GameObject* top = Find("Tree/Top");
    ASSERT_NE(overlay, nullptr);
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_TRUE(hint->ActiveSelf());

    const Engine::Quat idle = top->Transform().Rotation();
    world.Step(10);
    EXPECT_EQ(top->Transform().Rotation(), idle); // nothing moves before the first press

    PXGameplay::TouchArea::SendInputEvent(Press::DOWN);
    world.StepSeconds(2.0);
    const Engine::Quat held = top->Transform().Rotation();
    EXPECT_NE(held, idle);

    PXGameplay::TouchArea::SendInputEvent(Press::UP);
    world.StepSeconds(1.0); // past the ramp down
    const Engine::Quat released = top->Transform().Rotation();
    world.StepSeconds(1.0);
    EXPECT_EQ(top->Transform().Rotation(), released);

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

float Outward(Engine::GameObject& piece)
{
    const Engine::Vec3 at = piece.Transform().LocalPosition();
    return std::hypot(at.x, at.z);
}

// The shipped footage plays the play with the game's own parts: the tree is felled before the saw
// comes in, the rings are cut top first with chips, each ring's wedges fly off while it is cut and
// its core goes when its lap ends, and the camera ends on the carving at the game's reveal view.
TEST(CaptureScene, TheFootageFellsTheTreeCutsTheRingsTopFirstAndGlidesToTheCarving)
{
    Engine::Testing::World world{1.0 / 30.0};
    PXCore::RegisterFrameworkTypes();
    RegisterGameTypes();
    Engine::SceneManager::LoadSceneNow("Capture");
    world.Step();
    const Engine::Ref<CPIAnimationPlayer> player = Engine::Object::FindObjectOfType<CPIAnimationPlayer>();
    ASSERT_TRUE(player);
    ASSERT_EQ(player->Directors().size(), 1u);
    const Engine::Ref<Engine::Timeline> timeline = player->Directors()[0];
    Engine::GameObject* saw = Find("Chainsaw");
    Engine::GameObject* chips = Find("Chainsaw/Chips");
    Engine::GameObject* camera = Find("Game Camera");
    Engine::GameObject* top = Find("Tree/Top");
    ASSERT_TRUE(saw && chips && camera && top);
    const auto core = [](int ring) { return Find(("Stump/Ring" + std::to_string(ring) + "/Core").c_str()); };
    const auto wedge = [](int ring)
    { return Find(("Stump/Ring" + std::to_string(ring) + "/Wood0").c_str()); };
    ASSERT_TRUE(core(0) && core(4) && wedge(0) && wedge(1));
    const float wedgeAtRest = Outward(*wedge(0));
    const Engine::Vec3 sawAtRest = saw->Transform().Position();

    PXGameplay::TouchArea::SendInputEvent(Press::DOWN);
    const auto stepTo = [&](double seconds)
    {
        for (int frame = 0; frame < 3000 && timeline->Time() < seconds; ++frame)
            world.Step();
    };
    stepTo(2.3); // the tree sinks away; the saw has not moved yet
    EXPECT_LT(top->Transform().Position().y, 0.0f) << "the tree is gone under the ground";
    EXPECT_EQ(saw->Transform().Position(), sawAtRest);
    EXPECT_FALSE(chips->GetComponent<Engine::ParticleSystem>()->IsEmitting());

    const float ring0 = core(0)->Transform().Position().y;
    const float ring1 = core(1)->Transform().Position().y;
    stepTo(4.0); // half-way round the top ring
    EXPECT_NEAR(saw->Transform().Position().y, ring0, 1e-3f);
    EXPECT_TRUE(chips->GetComponent<Engine::ParticleSystem>()->IsEmitting());
    EXPECT_GT(Outward(*wedge(0)), wedgeAtRest + 0.5f) << "the top ring's wedge has flown off";
    EXPECT_FLOAT_EQ(Outward(*wedge(1)), wedgeAtRest) << "the next ring's stays";
    EXPECT_NEAR(core(0)->GetComponent<Engine::MeshRenderer>()->GetMaterial().GetVector("_PlanePosition").y,
                ring0, 1e-3f);
    EXPECT_TRUE(core(0)->ActiveSelf());

    stepTo(5.1); // the saw goes down to the second ring
    EXPECT_FALSE(core(0)->ActiveSelf()) << "the cut ring's core is gone";
    EXPECT_TRUE(core(1)->ActiveSelf());
    EXPECT_FALSE(chips->GetComponent<Engine::ParticleSystem>()->IsEmitting());
    EXPECT_LT(saw->Transform().Position().y, ring0);
    EXPECT_GT(saw->Transform().Position().y, ring1);

    stepTo(timeline->Duration());
    for (int ring = 0; ring < 5; ++ring)
        EXPECT_FALSE(core(ring)->ActiveSelf()) << ring;
    const Engine::Vec3 reveal{0.0f, 3.4f, -6.2f}; // the game camera's reveal view
    EXPECT_LT(glm::length(camera->Transform().Position() - reveal), 0.05f);
    EXPECT_NEAR(camera->GetComponent<Engine::Camera>()->FieldOfView(), 45.0f, 0.1f);
    EXPECT_TRUE(Find("LevelComplete")->ActiveSelf());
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
