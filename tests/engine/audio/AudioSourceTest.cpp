#include "AudioTestKit.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

namespace
{
using namespace AudioTestKit;
using Engine::AudioSource;

const char* MIXER = R"({
    "groups": [{"name": "Master"}, {"name": "Music"}, {"name": "SFX"}],
    "snapshots": [{"name": "all"}, {"name": "quiet", "volumes": {"SFX": -80}}]
})";

// A world at 100 frames a second (441 sound frames each) with one source.
struct SourceWorld : ::testing::Test
{
    Engine::Testing::World world{0.01};
    std::unique_ptr<Engine::AudioClip> clip = ConstantClip(0.5f, 0.5f);
    AudioSource& source = Engine::GameObject::Create("Speaker").AddComponent<AudioSource>();

    SourceWorld() { source.SetClip(clip.get()); }
};

TEST_F(SourceWorld, PlayIsSeenAtOnceAndEndsWithItsClip)
{
    Device().StartCapture();
    source.Play();
    EXPECT_TRUE(source.IsPlaying()) << "before the audio thread has seen the command";
    world.Step(10);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.1f, 1e-4f);
    world.Step(41);
    EXPECT_FALSE(source.IsPlaying());
    const auto out = Device().TakeCaptured();
    EXPECT_FLOAT_EQ(Peak(out, 0, 22050), 0.5f);
    EXPECT_EQ(Peak(out, 22050), 0.0f) << "nothing after the clip's end";
}

TEST_F(SourceWorld, DelayIsCountedInSamplesAtTheReferenceRate)
{
    Device().StartCapture();
    source.Play(4410);
    EXPECT_TRUE(source.IsPlaying());
    world.Step(20);
    EXPECT_EQ(FirstSound(Device().TakeCaptured()), 4410);

    Device().StartCapture();
    source.PlayDelayed(0.05f);
    world.Step(10);
    EXPECT_EQ(FirstSound(Device().TakeCaptured()), 2205) << "playing again restarts with the new delay";
}

TEST_F(SourceWorld, OneShotsPlayOverTheClipAtTheSourceVolumeTimesTheirScale)
{
    auto shot = ConstantClip(0.25f, 0.05f);
    source.SetVolume(0.8f);
    Device().StartCapture();
    source.PlayOneShot(shot.get(), 0.5f);
    EXPECT_FALSE(source.IsPlaying()) << "a one-shot alone does not count as playing";
    world.Step(6);
    EXPECT_FLOAT_EQ(Peak(Device().TakeCaptured()), 0.25f * 0.8f * 0.5f);

    source.Play();
    source.PlayOneShot(shot.get());
    world.Step(1);
    EXPECT_FLOAT_EQ(Peak(Device().TakeCaptured()), 0.5f * 0.8f + 0.25f * 0.8f);
}

TEST_F(SourceWorld, PauseHoldsThePlaceAndUnPauseGoesOnFromIt)
{
    source.Play();
    world.Step(10);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    world.Step(10);
    EXPECT_NEAR(source.Time(), 0.1f, 1e-4f);
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    world.Step(10);
    EXPECT_NEAR(source.Time(), 0.2f, 1e-4f);

    source.SetTime(0.45f);
    EXPECT_NEAR(source.Time(), 0.45f, 1e-6f);
    world.Step(6);
    EXPECT_FALSE(source.IsPlaying()) << "0.05 s were left after the jump";
    source.Pause();
    source.UnPause();
    world.Step(1);
    EXPECT_FALSE(source.IsPlaying()) << "a clip that had ended does not come back on UnPause";
}

TEST_F(SourceWorld, StopAndDisablingSilenceTheSource)
{
    source.Play();
    world.Step(1);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    Device().StartCapture();
    world.Step(3);
    EXPECT_EQ(Peak(Device().TakeCaptured()), 0.0f);
}

TEST_F(SourceWorld, ASnapshotSilencesItsGroupAndAGlideMovesThroughTheMiddle)
{
    auto mixer = Engine::AudioMixer::Parse(MIXER, "test mixer");
    source.SetOutputAudioMixerGroup(mixer->FindGroup("SFX"));
    source.SetLoop(true);
    mixer->FindSnapshot("quiet")->TransitionTo(0.0f);
    source.Play();
    Device().StartCapture();
    world.Step(2);
    EXPECT_EQ(Peak(Device().TakeCaptured()), 0.0f) << "switched before the first sound was mixed";

    mixer->FindSnapshot("all")->TransitionTo(1.0f);
    world.Step(50);
    EXPECT_NEAR(Engine::Audio::DecibelsToGain(mixer->FindGroup("SFX")->Volume()), 0.5f, 1e-3f);
    Device().StartCapture();
    world.Step(1);
    EXPECT_NEAR(Peak(Device().TakeCaptured()), 0.5f * 0.51f, 2e-3f);
    world.Step(60);
    EXPECT_FALSE(mixer->IsTransitioning());
    EXPECT_EQ(mixer->FindGroup("SFX")->Volume(), 0.0f);
    EXPECT_EQ(mixer->CurrentSnapshot().Get(), mixer->FindSnapshot("all").Get());
}

TEST_F(SourceWorld, AClipDestroyedWhilePlayingGoesQuietAndIsFreedSafely)
{
    source.Play();
    world.Step(1);
    clip.reset();
    EXPECT_FALSE(source.Clip());
    Device().StartCapture();
    world.Step(2);
    EXPECT_EQ(Peak(Device().TakeCaptured()), 0.0f);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SourceWorld, AClipPlayedAtAPointTakesATemporaryObjectThatGoesAfterIt)
{
    AudioSource::PlayClipAtPoint(clip.get(), Engine::Vec3{1.0f, 2.0f, 3.0f}, 0.5f);
    auto temporary = Engine::Object::FindObjectsOfType<AudioSource>();
    ASSERT_EQ(temporary.size(), 2u);
    Engine::Ref<AudioSource> played = temporary[0].Get() == &source ? temporary[1] : temporary[0];
    EXPECT_TRUE(played->IsPlaying());
    EXPECT_FLOAT_EQ(played->Volume(), 0.5f);
    world.Step(49);
    EXPECT_TRUE(played);
    world.Step(3);
    EXPECT_FALSE(played);
}
} // namespace
