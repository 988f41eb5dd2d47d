#include "PressKit.h"
#include "SaveStoreKit.h"
#include "engine/audio/AudioTestKit.h"

#include "audio/AudioAutoButton.h"
#include "audio/AudioInterface.h"
#include "audio/AudioManager.h"
#include "audio/AudioSoundList.h"
#include "audio/SoundToggleWidget.h"
#include "core/Umbrella.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSimulator.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"
#include "framework/FrameworkTypes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// Start-up as far as audio goes: the store, the game's audio interface and the published manager.
struct ButtonWorld : ::testing::Test
{
    Engine::Testing::World world{0.01};
    std::unique_ptr<PXCore::SaveData::SaveDataManager> store = SaveStoreKit::Publish();
    std::unique_ptr<PXAudio::AudioManager> manager = std::make_unique<PXAudio::AudioManager>();
    Engine::InputSimulator finger;

    ButtonWorld()
    {
        PXCore::RegisterFrameworkTypes();
        manager->Initialise(
            Engine::Resources::Load<PXAudio::Interface::AudioInterface>("Audio/AudioInterface").Get());
        PXCore::Umbrella::InitialiseAudioUmbrella(manager.get());
        Engine::Application::SetInputSimulator(&finger);
    }
    ~ButtonWorld() { Engine::Application::SetInputSimulator(nullptr); }

    // What a tap at `where` makes heard, and how many voices it started (a voice counts even when
    // its group is silent).
    struct Tap
    {
        float peak;
        int32_t voices;
    };
    Tap TapAndListen(Engine::Vec2 where)
    {
        AudioTestKit::Device().StopCapture();
        world.Step(10); // the last click has died away
        const int32_t frame = Engine::Time::FrameCount() + 1;
        finger.Hold(frame, frame + 2, 0, where);
        AudioTestKit::Device().StartCapture();
        int32_t voices = 0;
        for (int i = 0; i < 4; ++i)
        {
            world.Step(1);
            voices = std::max(voices, Engine::Audio::AudioSystem::Get().Mixer().LastActiveVoices());
        }
        return {AudioTestKit::Peak(AudioTestKit::Device().TakeCaptured()), voices};
    }
};

TEST_F(ButtonWorld, APressOnAControlClicksUnlessTaggedOrEffectsAreOff)
{
    Engine::Button& button = PressKit::MakeButton();
    world.Step(1);
    const Tap click = TapAndListen(PressKit::ON_BUTTON);
    EXPECT_GT(click.peak, 0.05f) << "the AutoButton clip";
    EXPECT_EQ(click.voices, 1);
    EXPECT_EQ(TapAndListen(PressKit::OFF_BUTTON).voices, 0) << "a press outside any control";

    // Not a click into the silenced effects group: none is started at all.
    manager->SetSFXEnabled(false);
    EXPECT_EQ(TapAndListen(PressKit::ON_BUTTON).voices, 0) << "effects off";
    manager->SetSFXEnabled(true);

    button.GameObject().SetTag(PXAudio::AudioAutoButton::DONT_TRIGGER_AUTO_SOUND_TAG);
    EXPECT_EQ(TapAndListen(PressKit::ON_BUTTON).voices, 0) << "tagged";
}

TEST_F(ButtonWorld, AnotherAutoButtonInTheSceneDoesNotClickTwice)
{
    PressKit::MakeButton();
    world.Step(1);
    const Tap once = TapAndListen(PressKit::ON_BUTTON);
    Engine::GameObject::Create("Second").AddComponent<PXAudio::AudioAutoButton>();
    const Tap again = TapAndListen(PressKit::ON_BUTTON);
    EXPECT_FLOAT_EQ(again.peak, once.peak);
    EXPECT_EQ(again.voices, 1);
}

TEST_F(ButtonWorld, TheSoundSwitchTurnsMusicAndEffectsTogetherAndShowsWhichIsOn)
{
    Engine::GameObject& on = Engine::GameObject::Create("On");
    Engine::GameObject& off = Engine::GameObject::Create("Off");
    manager->SetMusicEnabled(false); // effects stay on: the switch follows music
    Engine::GameObject& widgetObject = Engine::GameObject::Create("SoundSwitch");
    auto& widget = widgetObject.AddComponent<PXGameplay::SoundToggleWidget>();
    widget.Invoke("OnMusicTooglePressed"); // bound by name, as a button's click calls it
    EXPECT_TRUE(manager->MusicEnabled());
    EXPECT_TRUE(manager->SFXEnabled());

    // Designer-set fields, then the widget's first frame shows the state.
    Engine::GameObject& second = Engine::GameObject::Create("SoundSwitch2");
    second.SetActive(false);
    auto& shown = second.AddComponent<PXGameplay::SoundToggleWidget>();
    shown.SetObjects(&on, &off);
    second.SetActive(true);
    world.Step(1);
    EXPECT_TRUE(on.ActiveSelf());
    EXPECT_FALSE(off.ActiveSelf());
    shown.OnMusicTooglePressed();
    EXPECT_FALSE(manager->MusicEnabled());
    EXPECT_FALSE(manager->SFXEnabled());
    EXPECT_FALSE(on.ActiveSelf());
    EXPECT_TRUE(off.ActiveSelf());
}
} // namespace
