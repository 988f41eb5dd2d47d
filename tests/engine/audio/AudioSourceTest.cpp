/*
 * Tests what a game sees of an AudioSource against what is really mixed. The fixture steps a world
 * whose audio goes to the null device, and the tests compare the source's own state with the
 * captured samples. Since clips hold one constant value, a peak tells the gain and the first
 * non-zero frame tells the start. The last test swaps in a device that mixes only on request, to
 * separate game time from the time the sound has played.
 */
#include "AudioTestKit.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace AudioTestKit;
using Engine::AudioSource;

// Snapshot all names no volumes and so puts every group at 0 dB; quiet differs only in silencing
// SFX.
const char* MIXER = R"({
    "groups": [{"name": "Master"}, {"name": "Music"}, {"name": "SFX"}],
    "snapshots": [{"name": "all"}, {"name": "quiet", "volumes": {"SFX": -80}}]
})";

// A world at 100 frames a second (441 sound frames each) with one source.
struct SourceWorld : ::testing::Test
{
    // The members are built in this order, and the world must come first because the object below
    // is created in it. They go in reverse, so the clip is destroyed while the world still stands.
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
    // 51 steps of 441 frames make 22491, just past the 22050 frames of the clip.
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
    // 0.05 s is 2205 frames. The first run is still sounding here, with 4410 of its 22050 frames
    // heard, so silence up to frame 2205 also shows that the old playback was cut.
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
    // The shot lasts 2205 frames and six steps mix 2646, so it is over before the clip starts
    // below.
    world.Step(6);
    EXPECT_FLOAT_EQ(Peak(Device().TakeCaptured()), 0.25f * 0.8f * 0.5f);

    source.Play();
    source.PlayOneShot(shot.get());
    world.Step(1);
    // Clip and shot add up, each scaled by the source volume: 0.4 + 0.2 = 0.6.
    EXPECT_FLOAT_EQ(Peak(Device().TakeCaptured()), 0.5f * 0.8f + 0.25f * 0.8f);
}

TEST_F(SourceWorld, PauseHoldsThePlaceAndUnPauseGoesOnFromIt)
{
    source.Play();
    world.Step(10);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.HasFinished()) << "a pause holds the clip";
    world.Step(10);
    EXPECT_NEAR(source.Time(), 0.1f, 1e-4f);
    EXPECT_FALSE(source.HasFinished());
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    world.Step(10);
    EXPECT_NEAR(source.Time(), 0.2f, 1e-4f);

    // A jump reads back at once, without a step. It leaves 0.05 s, or five steps, so the sixth is
    // past the end.
    source.SetTime(0.45f);
    EXPECT_NEAR(source.Time(), 0.45f, 1e-6f);
    world.Step(6);
    EXPECT_FALSE(source.IsPlaying()) << "0.05 s were left after the jump";
    EXPECT_TRUE(source.HasFinished());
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
    // No step lies between Play and disabling, so the source must fall silent although its start
    // was never mixed.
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
    // The test runs for more than a second, longer than the clip, so the source has to loop to
    // stay audible.
    source.SetLoop(true);
    mixer->FindSnapshot("quiet")->TransitionTo(0.0f);
    source.Play();
    Device().StartCapture();
    world.Step(2);
    EXPECT_EQ(Peak(Device().TakeCaptured()), 0.0f) << "switched before the first sound was mixed";

    mixer->FindSnapshot("all")->TransitionTo(1.0f);
    world.Step(50);
    // Half of the one-second glide has passed. The gain, not the decibel value, moves evenly:
    // halfway in decibels would be -40 dB, a gain of only 0.01.
    EXPECT_NEAR(Engine::Audio::DecibelsToGain(mixer->FindGroup("SFX")->Volume()), 0.5f, 1e-3f);
    Device().StartCapture();
    world.Step(1);
    // The next step brings the glide to 51 of 100, so the loudest sample is close to 0.5 * 0.51 =
    // 0.255.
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
    // Frees the clip while its voice is still playing. The source's reference turns empty at once,
    // and the following steps must mix nothing from it.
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
    // The search promises no order here, so the temporary source is the one that is not the
    // fixture's own.
    Engine::Ref<AudioSource> played = temporary[0].Get() == &source ? temporary[1] : temporary[0];
    EXPECT_TRUE(played->IsPlaying());
    EXPECT_FLOAT_EQ(played->Volume(), 0.5f);
    // 49 steps are 0.49 s, just short of the clip's end; three more pass it, and the reference
    // turns empty when the object goes.
    world.Step(49);
    EXPECT_TRUE(played);
    world.Step(3);
    EXPECT_FALSE(played);
}
} // namespace

namespace
{
// A device that mixes only when the test asks, as a real one runs behind the game by its buffers.
class HeldDevice final : public Engine::Audio::AudioDevice
{
public:
    void Start(Engine::Audio::VoiceMixer& mixer) override { m_mixer = &mixer; }
    void Stop() override { m_mixer = nullptr; }
    int32_t SampleRate() const override { return 44100; }
    std::string Name() const override { return "held"; }

    // Mixes the given number of frames on the calling thread, two interleaved floats per frame.
    // Valid only between Start and Stop, since the mixer pointer is null otherwise.
    std::vector<float> Render(int32_t frames)
    {
        std::vector<float> out(2 * static_cast<size_t>(frames));
        m_mixer->Render(out.data(), frames);
        return out;
    }

private:
    // Borrowed from the caller of Start, not owned.
    Engine::Audio::VoiceMixer* m_mixer = nullptr;
};

TEST(PlayClipAtPoint, TheTemporarySourceStaysUntilItsVoiceHasPlayedTheWholeClip)
{
    HeldDevice* device = nullptr;
    // Installs the factory before the world is made and clears it after the world is gone, because
    // locals are destroyed in reverse order. The factory writes to the test's device variable,
    // which is declared earlier still and so outlives both.
    struct FactoryGuard
    {
        explicit FactoryGuard(HeldDevice*& device)
        {
            Engine::Audio::AudioSystem::SetDeviceFactory(
                [&device]
                {
                    auto made = std::make_unique<HeldDevice>();
                    // Keeps a plain pointer for the test before the ownership passes to the
                    // caller.
                    device = made.get();
                    return made;
                });
        }
        ~FactoryGuard() { Engine::Audio::AudioSystem::SetDeviceFactory({}); }
    } guard(device);
    Engine::Testing::World world{0.01};
    auto clip = ConstantClip(0.5f, 0.5f);
    AudioSource::PlayClipAtPoint(clip.get(), Engine::Vec3{0.0f});
    ASSERT_NE(device, nullptr);
    const Engine::Ref<AudioSource> played = Engine::Object::FindObjectOfType<AudioSource>();
    ASSERT_TRUE(played);

    world.Step(80);
    ASSERT_TRUE(played) << "0.8 s of game time have passed, but the device has not mixed the clip yet";
    // The whole clip plus one step's worth of frames, so that the silence after its end is
    // rendered too.
    const std::vector<float> heard = device->Render(22050 + 441);
    EXPECT_EQ(FirstSound(heard), 0);
    EXPECT_FLOAT_EQ(heard[2 * 22049], 0.5f) << "the clip's last frame";
    EXPECT_EQ(Peak(heard, 22050), 0.0f);
    world.Step(2);
    EXPECT_FALSE(played) << "released once the voice reported the end";
}
} // namespace
