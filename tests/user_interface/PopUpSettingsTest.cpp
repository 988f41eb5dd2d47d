#include "../core/ui/PopUpKit.h"

#include "audio/AudioInterface.h"
#include "audio/AudioManager.h"
#include "audio/AudioSoundList.h"
#include "core/HapticsAccess.h"
#include "core/ui/PopUpInfo.h"
#include "core/ui/UIAnimator.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/platform/NullPlatform.h"
#include "haptics/HapticsBase.h"
#include "haptics/HapticsManager.h"
#include "user_interface/PopUpSettings.h"
#include "user_interface/SettingsButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using PXUserInterface::PopUpSettings;

// Reports whatever support it was built with and ignores triggers, so a test can choose whether
// haptics are available without a device.
class TestHaptics final : public PXHaptics::Haptics::HapticsBase
{
public:
    explicit TestHaptics(bool supported) : m_supported(supported) {}
    bool IsSupported() override { return m_supported; }
    void Trigger(PXHaptics::Haptics::HapticsManager::HapticType) override {}

private:
    bool m_supported;
};

// Start-up as far as the settings pop-up goes: canvas, store, audio on the null device, haptics.
struct Settings : ::testing::Test
{
    // Declared first, so the world exists before the audio manager is created and is destroyed
    // after it.
    PopUpKit::PopUpWorld kit;
    std::unique_ptr<PXAudio::AudioManager> audio = std::make_unique<PXAudio::AudioManager>();
    PXHaptics::Haptics::HapticsManager* haptics = nullptr;

    // The default argument lets the test framework construct the fixture without parameters, while
    // NoHaptics passes false.
    explicit Settings(bool hapticsSupported = true)
    {
        // Audio is initialised before it is published, because the sound list is fetched through
        // the umbrella from then on.
        audio->Initialise(
            Engine::Resources::Load<PXAudio::Interface::AudioInterface>("Audio/AudioInterface").Get());
        PXCore::Umbrella::InitialiseAudioUmbrella(audio.get());
        haptics = &Engine::GameObject::Create("Haptics").AddComponent<PXHaptics::Haptics::HapticsManager>();
        haptics->Initialise(std::make_unique<TestHaptics>(hapticsSupported));
        PXCore::Umbrella::InitialiseHapticsUmbrella(haptics);
    }

    PXAudio::AudioSoundList& Sounds() const { return *PXCore::Umbrella::Audio()->AudioSoundList(); }
    // Channel 2 is where the clicks play. The source keeps its clip after the sound has ended, so
    // this still names the latest click many frames later.
    Engine::AudioClip* LastClick() const { return audio->GetAudioSourceForChannel(2).Clip().Get(); }
    Engine::AudioClip* Positive() const { return Sounds().ButtonPositive.audioClip.Get(); }
    Engine::AudioClip* Negative() const { return Sounds().ButtonNegative.audioClip.Get(); }

    PopUpSettings& Open()
    {
        Engine::GameObject::Create("Settings").AddComponent<PXUserInterface::SettingsButton>().OnPress();
        auto* popUp = Engine::Object::FindObjectOfType<PopUpSettings>().Get();
        // A non-fatal check, since ASSERT cannot be used in a function that returns a value.
        EXPECT_NE(popUp, nullptr);
        kit.world.Step(40); // intro played
        return *popUp;
    }
    static PXCore::UI::UIAnimator& Switch(PopUpSettings& popUp, const char* row)
    {
        return *popUp.Transform()
                    .Find(std::string("Panel/") + row + "/Switch")
                    ->GameObject()
                    .GetComponent<PXCore::UI::UIAnimator>();
    }
    static bool Visible(PopUpSettings& popUp, const char* child)
    {
        // Reads the child's own flag rather than its state in the hierarchy, so it tells whether
        // this particular row or button was hidden.
        return popUp.Transform().Find(std::string("Panel/") + child)->GameObject().ActiveSelf();
    }
};

struct NoHaptics : Settings
{
    NoHaptics() : Settings(false) {}
};

// The sum of squares of what the null device mixed since the last call.
double CapturedEnergy()
{
    // Taking the captured samples also clears them, so consecutive calls measure separate
    // stretches of sound. Squaring stops positive and negative samples from cancelling: 0.5 and
    // -0.5 give 0.5, not 0.
    double energy = 0.0;
    for (const float sample : Engine::Audio::AudioSystem::Get().NullDevice()->TakeCaptured())
        energy += static_cast<double>(sample) * sample;
    return energy;
}

TEST_F(Settings, OpensWithTheSwitchesShowingTheSettingsAndOnePositiveClick)
{
    // Haptics are turned off while sound stays on, so the two switches must show different
    // positions and a mix-up between them would be noticed.
    haptics->SetEnabled(false);
    ASSERT_NE(Positive(), nullptr);
    // If both clicks used the same clip, comparing the last clip could not tell them apart.
    ASSERT_NE(Positive(), Negative());
    Engine::Audio::AudioSystem::Get().NullDevice()->StartCapture();
    PopUpSettings& popUp = Open(); // 0.4 s, the click lasts 0.16 s
    const double opening = CapturedEnergy();
    EXPECT_EQ(LastClick(), Positive());
    // What the player heard is one positive click and nothing else: the same sound as one click played
    // alone on the effects channel (a missing, negative, repeated or overlapping click differs).
    PXCore::Umbrella::Audio()->PlaySFX(Sounds().ButtonPositive, 0, true, false, {}, 2, 1.0f);
    kit.world.Step(40);
    const double oneClick = CapturedEnergy();
    ASSERT_GT(oneClick, 0.0);
    // The tolerance is a thousandth of one click's energy. A second click played separately would
    // double the energy, and one exactly on top of the first would give four times as much.
    EXPECT_NEAR(opening, oneClick, oneClick * 1e-3);
    EXPECT_EQ(popUp.GetUIAnimator()->GetCurrentAnim(), "Intro");
    // On opening, the switches go straight to their resting animation; the sliding ones belong to
    // a toggle.
    EXPECT_EQ(Switch(popUp, "SoundRow").GetCurrentAnim(), "On");
    EXPECT_EQ(Switch(popUp, "HapticsRow").GetCurrentAnim(), "Off");
    EXPECT_TRUE(Visible(popUp, "HapticsRow"));
    EXPECT_FALSE(Visible(popUp, "FeedbackButton"));
    EXPECT_FALSE(Visible(popUp, "PrivacyPolicyButton"));
    EXPECT_EQ(PXCore::UI::PopUpBase::NumPopupsActive(), 1);
}

TEST_F(Settings, TheSwitchesToggleSlideAndClick)
{
    PopUpSettings& popUp = Open();
    popUp.OnSoundTogglePressed();
    EXPECT_FALSE(audio->SFXEnabled());
    // The click is chosen by the new state: negative after switching off, positive after switching
    // on.
    EXPECT_EQ(LastClick(), Negative()) << "the click follows the change";
    kit.world.Step(3);
    EXPECT_EQ(Switch(popUp, "SoundRow").GetCurrentAnim(), "SlideOff");
    popUp.OnSoundTogglePressed();
    EXPECT_TRUE(audio->SFXEnabled());
    EXPECT_EQ(LastClick(), Positive());

    // The starting state is read rather than assumed, and the expected click and slide direction
    // are derived from it.
    const bool before = haptics->Enabled();
    popUp.OnHapticTogglePressed();
    EXPECT_EQ(haptics->Enabled(), !before);
    EXPECT_EQ(LastClick(), before ? Negative() : Positive());
    kit.world.Step(3);
    EXPECT_EQ(Switch(popUp, "HapticsRow").GetCurrentAnim(), before ? "SlideOff" : "SlideOn");
}

TEST_F(Settings, CloseClicksNegativeAndPlaysTheOutroBeforeGoing)
{
    PopUpSettings& popUp = Open();
    // Taken before closing, so the test can see the pop-up survive while the outro plays and
    // disappear afterwards.
    Engine::Ref<PopUpSettings> ref(&popUp);
    popUp.OnClosePressed();
    EXPECT_EQ(LastClick(), Negative());
    kit.world.Step(3);
    ASSERT_TRUE(ref);
    EXPECT_EQ(popUp.GetUIAnimator()->GetCurrentAnim(), "Outro");
    kit.world.Step(40);
    EXPECT_FALSE(ref);
    EXPECT_EQ(PXCore::UI::PopUpBase::NumPopupsActive(), 0);
}

TEST_F(Settings, TheFeedbackButtonShowsTheInfoPopUpOnlyWhenOffline)
{
    Engine::Ref<Engine::GameObject> model =
        Engine::Resources::Load<Engine::GameObject>("Prefabs/Popups/PopUpInfo");
    // The info pop-up must be handed to the delegate before the button is pressed offline. The
    // first press, made while the network is reachable, leaves the count at 1; the offline press
    // adds the second pop-up.
    kit.delegate.infoPopUp = model->GetComponent<PXCore::UI::PopUpInfo>();
    PopUpSettings& popUp = Open();
    popUp.OnEmailPressed();
    EXPECT_EQ(LastClick(), Positive());
    EXPECT_EQ(PXCore::UI::PopUpBase::NumPopupsActive(), 1);
    kit.world.Platform().SetReachability(Engine::NetworkReachability::NotReachable);
    popUp.OnEmailPressed();
    EXPECT_EQ(LastClick(), Negative());
    EXPECT_EQ(PXCore::UI::PopUpBase::NumPopupsActive(), 2);
}

TEST_F(NoHaptics, TheHapticsRowIsHiddenAndItsSwitchNotAnimated)
{
    PopUpSettings& popUp = Open();
    EXPECT_FALSE(Visible(popUp, "HapticsRow"));
    // The switch can still be found, so the row is merely switched off and its animator is left
    // without a current animation.
    EXPECT_EQ(Switch(popUp, "HapticsRow").GetCurrentAnim(), "");
}

TEST(SettingsUrl, SpacesBecomePercentTwenty)
{
    EXPECT_EQ(PopUpSettings::MyEscapeURL("Stump Cut feedback"), "Stump%20Cut%20feedback");
    // Reserved characters become a percent sign and their ASCII code in lower-case hex: + is 2b, &
    // is 26 and = is 3d. A literal plus must be escaped so that it is not read as a space.
    EXPECT_EQ(PopUpSettings::MyEscapeURL("a+b&c=d"), "a%2bb%26c%3dd");
}
} // namespace
