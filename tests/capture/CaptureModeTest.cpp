/*
 * Drives the capture components with touch events and fixed 0.1 s steps, and checks what they do
 * to animator speed, the timeline, the global time scale, the hint and the overlay. The fixture
 * builds the rig in code inside an empty scene loaded from a temporary folder. Presses go through
 * the static TouchArea event and completion through CPICompletedEvent, so the components hear them
 * without the tests calling them directly. Ramps last 0.5 s, so 2 steps land partway through one
 * and 10 steps are well past its end.
 */
#include "capture/CPIAnimationPlayer.h"
#include "capture/CPICanvas.h"
#include "capture/CPICompletedEvent.h"
#include "capture/CPIFTUE.h"
#include "capture/CPILevelCompleteScreen.h"

#include "core/ui/UIAnimator.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/Timeline.h"
#include "engine/animation/TimelineAsset.h"
#include "engine/animation/VideoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"
#include "framework/FrameworkTypes.h"
#include "gameplay/kit/TouchArea.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

// Defined outside this file at global scope, so the declaration has to stay outside the unnamed
// namespace to link.
void RegisterGameTypes();

namespace
{
using Press = PXGameplay::TouchArea::PressType;

// An asset folder holding one empty loadable scene, so continue has something to reload.
class CaptureAssets
{
public:
    CaptureAssets()
    {
        // A random number in the folder name keeps test processes running at the same time from
        // sharing, and deleting, each other's files.
        std::random_device seed;
        m_path = std::filesystem::temp_directory_path() / ("capture-test-" + std::to_string(seed()));
        std::filesystem::create_directories(m_path / "Scenes");
        // The scene name has to agree here, in the scene file and in the fixture's LoadSceneNow
        // call; the reload test also compares the active scene's name with it.
        std::ofstream(m_path / "Scenes" / "scenes.json") << R"({"scenes": ["Capture"]})";
        std::ofstream(m_path / "Scenes" / "Capture.scene.json") << R"({"name": "Capture", "objects": []})";
    }
    ~CaptureAssets()
    {
        // The overload taking an error code reports failure without throwing a filesystem error,
        // which would end the process if it left a destructor. A folder that can't be removed is
        // left behind.
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A capture rig: content root with an animator and a timeline, a hint, and an overlay under a canvas.
// Fields are set while the objects are off so that Awake sees them, as it does for scene files.
class CaptureMode : public ::testing::Test
{
protected:
    // The types are registered before the scene load, and the scene is loaded before any object is
    // created, so the rig belongs to the scene that continue later replaces.
    CaptureMode()
    {
        Engine::Log::SetConsoleEnabled(false);
        PXCore::RegisterFrameworkTypes();
        RegisterGameTypes();
        Engine::SceneManager::LoadSceneNow("Capture");

        asset = std::make_unique<Engine::TimelineAsset>();
        // Far longer than any test steps through, so the timeline can't reach its end and stop by
        // itself while IsPlaying is being checked.
        asset->SetDuration(100.0);
        content = &Engine::GameObject::Create("Content");
        animator = &content->AddComponent<Engine::Animator>();
        Engine::GameObject& director = Engine::GameObject::Create("Director", &content->Transform());
        timeline = &director.AddComponent<Engine::Timeline>();
        timeline->SetAsset(asset.get());

        playerObject = &Engine::GameObject::Create("Player");
        playerObject->SetActive(false);
        player = &playerObject->AddComponent<CPIAnimationPlayer>();
        // The player is given only the root. The director sits on a child, so finding its timeline
        // shows that collecting goes down the hierarchy.
        player->SetGameObjects({content});
        player->SetPlayStopTime(0.5f);

        hint = &Engine::GameObject::Create("Hint");
        hint->AddComponent<CPIFTUE>();

        Engine::GameObject& canvasObject = Engine::GameObject::Create("Canvas");
        canvasObject.SetActive(false);
        overlay = &Engine::GameObject::Create("LevelComplete", &canvasObject.Transform());
        continueScreen = &overlay->AddComponent<CPILevelCompleteScreen>();
        // The overlay is left switched on here. The tests that find it hidden at the start
        // therefore check what the capture components did when the canvas woke.
        canvasObject.AddComponent<CPICanvas>().SetLevelCompleteScreen(overlay);
        canvasObject.SetActive(true);

        // Starting from 1 makes the later check for 0 meaningful: it shows that the player's Awake
        // stopped the animator.
        animator->SetSpeed(1.0f);
        playerObject->SetActive(true); // Awake: collects, stops at once, time scale 1
    }

    void Send(Press press) { PXGameplay::TouchArea::SendInputEvent(press); }

    // Members are built in this order and destroyed in reverse. The folder must exist before the
    // world is given its path, and it is removed only after the world has gone.
    CaptureAssets assets;
    Engine::Testing::World world{0.1, {720.0f, 1280.0f}, assets.Path()};
    std::unique_ptr<Engine::TimelineAsset> asset;
    Engine::GameObject* content = nullptr;
    Engine::Animator* animator = nullptr;
    Engine::Timeline* timeline = nullptr;
    Engine::GameObject* playerObject = nullptr;
    CPIAnimationPlayer* player = nullptr;
    Engine::GameObject* hint = nullptr;
    Engine::GameObject* overlay = nullptr;
    CPILevelCompleteScreen* continueScreen = nullptr;
};

TEST_F(CaptureMode, CreationCollectsContentAndStartsIdle)
{
    EXPECT_EQ(player->Animators().size(), 1u);
    EXPECT_EQ(player->Directors().size(), 1u);
    EXPECT_FLOAT_EQ(animator->Speed(), 0.0f);
    EXPECT_FALSE(timeline->IsPlaying());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(overlay->ActiveSelf());
    EXPECT_TRUE(hint->ActiveSelf());
}

TEST_F(CaptureMode, ReleaseBeforeAnyPressLeavesTimeScaleAndTimelinesAlone)
{
    // There is no press to end, so this release must not start the ramp to 0. Ten steps give a
    // wrongly started ramp time to show in full.
    Send(Press::UP);
    world.Step(10);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(timeline->IsPlaying());
    EXPECT_FLOAT_EQ(animator->Speed(), 0.0f);
}

TEST_F(CaptureMode, FirstPressStartsTimelinesLaterPressesOnlyRampTimeScale)
{
    Send(Press::DOWN);
    EXPECT_TRUE(timeline->IsPlaying());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f); // the first press does not ramp the time scale
    world.Step(2);
    // Two steps are 0.2 s of the 0.5 s ramp, so the speed must lie strictly between its ends. A
    // value of exactly 0 or 1 would mean no ramp, or a jump.
    const float rising = animator->Speed();
    EXPECT_GT(rising, 0.0f);
    EXPECT_LT(rising, 1.0f);
    world.Step(10);
    EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);

    Send(Press::UP);
    world.Step(2);
    // Unlike the first press, a release ramps the time scale as well as the animator speed.
    const float falling = Engine::Time::TimeScale();
    EXPECT_GT(falling, 0.0f);
    EXPECT_LT(falling, 1.0f);
    world.Step(10);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
    EXPECT_FLOAT_EQ(animator->Speed(), 0.0f);
    EXPECT_TRUE(timeline->IsPlaying()); // paused through the time scale, never stopped

    // A timeline restarted by a second press would go back to 0; it must keep its place.
    timeline->SetTime(3.0);
    Send(Press::DOWN);
    EXPECT_DOUBLE_EQ(timeline->Time(), 3.0);
    world.Step(2);
    const float ramping = Engine::Time::TimeScale();
    EXPECT_GT(ramping, 0.0f);
    EXPECT_LT(ramping, 1.0f);
    world.Step(10); // ramps run in real time, so a time scale of 0 cannot stall them
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
}

TEST_F(CaptureMode, ZeroRampTimeSetsEndValueAtOnce)
{
    // No world step follows in this test, so the end values must be set inside the event call
    // itself. It also covers a ramp length of zero, which can't be used as a divisor.
    player->SetPlayStopTime(0.0f);
    Send(Press::DOWN);
    EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
    Send(Press::UP);
    EXPECT_FLOAT_EQ(animator->Speed(), 0.0f);
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
}

TEST_F(CaptureMode, AfterCompletionInputIsIgnoredHintHiddenOverlayStaysUntilContinue)
{
    Send(Press::DOWN);
    world.Step(10);
    // Triggers completion through a component, the way content in a scene can; other tests use the
    // static call instead.
    CPICompletedEvent& trigger = content->AddComponent<CPICompletedEvent>();
    trigger.TriggerCompleteEvent();
    EXPECT_FALSE(player->InputEnabled());
    EXPECT_TRUE(overlay->ActiveSelf());
    EXPECT_FALSE(hint->ActiveSelf());

    // The finger is still down, so the sequence begins with its release. If that were still
    // handled, both values would have ramped to 0 after the 10 steps.
    for (Press press : {Press::UP, Press::DOWN, Press::UP})
    {
        Send(press);
        world.Step(10);
        EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
        EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
        EXPECT_FALSE(hint->ActiveSelf());
        EXPECT_TRUE(overlay->ActiveSelf());
    }

    // The reload destroys the overlay and leaves the fixture's raw pointers dangling. A Ref turns
    // empty when its object dies, so it can still be asked afterwards.
    const Engine::Ref<Engine::GameObject> oldOverlay{overlay};
    continueScreen->PressedContinue();
    world.Step(1);
    EXPECT_FALSE(oldOverlay.Get()); // the scene was reloaded
    EXPECT_EQ(Engine::SceneManager::GetActiveScene().Name(), "Capture");
    // The scene file has no objects, so a player found here would be one that survived the reload.
    EXPECT_FALSE(Engine::Object::FindObjectOfType<CPIAnimationPlayer>());
}

TEST_F(CaptureMode, HintFollowsTheFingerUntilCompletion)
{
    Engine::AnimationClip clip; // not empty: an empty clip finishes its state at once
    clip.SetCurve("", "Engine::Transform", "localPosition.x",
                  Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    clip.SetLength(1.0f);
    Engine::AnimatorController controller;
    const int32_t layer = controller.AddLayer("Base Layer");
    controller.AddState(layer, "Idle", &clip);
    controller.AddState(layer, CPIFTUE::ANIM_CPI_FTUE_IN, &clip);
    controller.AddState(layer, CPIFTUE::ANIM_CPI_FTUE_OUT, &clip);
    Engine::GameObject& animated = Engine::GameObject::Create("AnimatedHint");
    // Kept off until the controller and both animation states are in place, because CPIFTUE asks
    // for its first animation as it wakes.
    animated.SetActive(false);
    animated.AddComponent<Engine::Animator>().SetController(&controller);
    auto& ui = animated.AddComponent<PXCore::UI::UIAnimator>();
    ui.AddState(CPIFTUE::ANIM_CPI_FTUE_IN);
    ui.AddState(CPIFTUE::ANIM_CPI_FTUE_OUT);
    animated.AddComponent<CPIFTUE>();
    animated.SetActive(true);
    world.Step(2); // the state machine takes the request on its next pass
    EXPECT_EQ(ui.GetCurrentAnim(), CPIFTUE::ANIM_CPI_FTUE_IN);

    Send(Press::DOWN);
    world.Step(2);
    EXPECT_EQ(ui.GetCurrentAnim(), CPIFTUE::ANIM_CPI_FTUE_OUT);
    // The release brings the hint back, so the same press and release after completion is a real
    // test that input is ignored.
    Send(Press::UP);
    world.Step(2);
    EXPECT_EQ(ui.GetCurrentAnim(), CPIFTUE::ANIM_CPI_FTUE_IN);

    // Completion comes first. The press and release that follow would normally end with the hint
    // shown, yet it must stay switched off.
    CPICompletedEvent::SendLevelCompleteEvent();
    Send(Press::DOWN);
    Send(Press::UP);
    world.Step(2);
    EXPECT_FALSE(animated.ActiveSelf());
}

TEST_F(CaptureMode, DestroyedListenersHearNothing)
{
    // DestroyImmediate removes the objects before the next line runs. An ordinary Destroy would
    // leave them until the end of the frame, and the events below would be sent too early to prove
    // anything.
    Engine::Object::DestroyImmediate(playerObject);
    Engine::Object::DestroyImmediate(hint);
    Send(Press::DOWN); // would crash or touch freed objects if still listening
    CPICompletedEvent::SendLevelCompleteEvent();
    // The canvas still listens, so the overlay shows that the completion event really was
    // delivered.
    EXPECT_TRUE(overlay->ActiveSelf());
}
} // namespace
