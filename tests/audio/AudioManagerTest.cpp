/*
 * Drives an AudioManager frame by frame and checks both its state and the sound that reaches the
 * captured output. The AudioWorld fixture publishes a save store, loads the game's audio interface
 * and initialises the manager with it; one test does without the fixture to cover a manager that
 * has no interface. Time moves on through world.Step at 0.01 s a frame, so durations in seconds
 * turn into frame counts: a 0.2 s clip lasts 20 frames. Checks on timing sit a frame or more to
 * either side of the expected moment.
 */
#include "SaveStoreKit.h"
#include "engine/audio/AudioTestKit.h"

#include "audio/AudioChannel.h"
#include "audio/AudioInterface.h"
#include "audio/AudioManager.h"
#include "audio/AudioSoundList.h"
#include "audio/ProjectAudioChannels.h"
#include "core/Pellix.h"
#include "core/Umbrella.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/scene/Scene.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"
#include "framework/FrameworkTypes.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace AudioTestKit;
using PXAudio::AudioClipReference;
using PXAudio::AudioManager;

// The game's own audio interface asset (its mixer, snapshots and sound list) driving a manager, at
// 100 frames a second so each frame mixes 441 sound frames.
struct AudioWorld : ::testing::Test
{
    Engine::Testing::World world{0.01};
    // Members are destroyed in reverse order, so the manager goes before the store it keeps its
    // switches in, and both go before the world.
    std::unique_ptr<PXCore::SaveData::SaveDataManager> store = SaveStoreKit::Publish();
    std::unique_ptr<AudioManager> manager = std::make_unique<AudioManager>();
    Engine::Ref<PXAudio::Interface::AudioInterface> audioInterface;
    // A constant level makes the expected peak plain: 0.5 for clip and 0.25 for other, each 0.2 s
    // long. The two levels and the two pointers tell them apart.
    std::unique_ptr<Engine::AudioClip> clip = ConstantClip(0.5f, 0.2f);
    std::unique_ptr<Engine::AudioClip> other = ConstantClip(0.25f, 0.2f);

    AudioWorld()
    {
        // Registration comes before the load, and the manager is initialised last because it takes
        // its mixer and sound list from the loaded interface.
        PXCore::RegisterFrameworkTypes();
        audioInterface = Engine::Resources::Load<PXAudio::Interface::AudioInterface>("Audio/AudioInterface");
        manager->Initialise(audioInterface.Get());
    }

    AudioClipReference Ref(const std::unique_ptr<Engine::AudioClip>& c, float volume = 1.0f)
    {
        AudioClipReference r;
        r.audioClip = c.get();
        r.volume = volume;
        return r;
    }
    std::string Snapshot() const { return audioInterface->GetAudioMixer()->CurrentSnapshot()->Name(); }
    // What one channel makes heard over the next frames.
    float Heard(int32_t channel, int frames = 2)
    {
        Device().StartCapture();
        // Forced, so a clip still on the channel cannot keep its place and be measured instead.
        // The Stop below leaves the channel free for the next call.
        manager->Play(Ref(clip), channel, 0, true);
        world.Step(frames);
        const float peak = Peak(Device().TakeCaptured());
        manager->Stop(channel);
        return peak;
    }
};

TEST_F(AudioWorld, MakesOneChannelPerMixerGroupInMixerOrder)
{
    // The expected names carry the index, so a change in the order of the mixer groups fails here
    // as well as a change in their number.
    ASSERT_EQ(manager->ChannelCount(), 5);
    const char* names[] = {"Master Channel (0)", "Music Channel (1)", "SFX Channel (2)",
                           "Example Channel (3)", "Example2 Channel (4)"};
    for (int32_t i = 0; i < 5; ++i)
    {
        PXAudio::AudioChannel& channel = manager->GetChannel(i);
        EXPECT_EQ(channel.GameObject().Name(), names[i]);
        EXPECT_EQ(channel.GetAudioSource().OutputAudioMixerGroup().Get(), channel.GetAudioMixerGroup().Get());
        EXPECT_EQ(channel.GameObject().GetScene()->Name(), "DontDestroyOnLoad") << "survives scene loads";
    }
    EXPECT_EQ(manager->GetChannel(AudioManager::CHANNEL_SFX).GetAudioMixerGroup()->Name(), "SFX");
    // With five channels, 5 is the first index past the end. Volume and pause calls refuse a bad
    // index as well, on either side of the range, while Stop lets it pass.
    EXPECT_THROW(manager->GetChannel(5), std::out_of_range);
    EXPECT_THROW(manager->SetChannelVolumeInTime(-1, 1.0f, 0.0f), std::out_of_range);
    EXPECT_THROW(manager->PauseChannel(9, 0.0f), std::out_of_range);
    manager->Stop(7); // ignored
    EXPECT_EQ(Snapshot(), "all");
    ASSERT_TRUE(manager->AudioSoundList());
    EXPECT_TRUE(manager->AudioSoundList()->ButtonPositive.audioClip);
}

TEST_F(AudioWorld, EffectsSwitchedOffAreSilentInTheMixAndAudibleWhenOn)
{
    // The clip's level of 0.5 at reference volume 1 arrives unchanged. The same reading after the
    // switch is turned back on shows that nothing of the muting remains.
    EXPECT_FLOAT_EQ(Heard(AudioManager::CHANNEL_SFX), 0.5f);
    manager->SetSFXEnabled(false);
    EXPECT_EQ(Heard(AudioManager::CHANNEL_SFX), 0.0f);
    EXPECT_EQ(Heard(ProjectAudioChannels::CHANNEL_EXAMPLE), 0.0f)
        << "the game's own channels are effects too";
    // A lower bound is enough here: the point is that music is still heard, not its exact level in
    // this snapshot.
    EXPECT_GT(Heard(AudioManager::CHANNEL_MUSIC), 0.3f) << "music plays on";
    manager->SetSFXEnabled(true);
    EXPECT_FLOAT_EQ(Heard(AudioManager::CHANNEL_SFX), 0.5f);
}

TEST_F(AudioWorld, SwitchesSelectTheirSnapshotAndSurviveARestart)
{
    struct Case
    {
        bool music, sfx;
        const char* snapshot;
    };
    const Case cases[] = {
        {true, true, "all"},
        {true, false, "music only"},
        {false, true, "effects only"},
        {false, false, "none"},
    };
    // Each row sets both switches, so its result does not depend on the row before. The switches
    // together pick one snapshot, for example music on and effects off gives "music only".
    for (const Case& c : cases)
    {
        manager->SetMusicEnabled(c.music);
        manager->SetSFXEnabled(c.sfx);
        EXPECT_EQ(Snapshot(), c.snapshot) << c.music << c.sfx;
    }

    // Music off and effects on differs from both switches being on, so a setting that was not kept
    // would show after the restart.
    manager->SetMusicEnabled(false);
    manager->SetSFXEnabled(true);
    // The old manager goes before the world restarts; the store, the type registration and the
    // interface are then set up again in the order the fixture uses.
    manager.reset();
    world.Restart();
    store = SaveStoreKit::Publish();
    // The fallback passed is true, so a missing entry would read as true and fail; false can come
    // only from a stored value.
    EXPECT_FALSE(store->GetBool(AudioManager::MUSIC_ENABLED, {}, true)) << "kept in the save store";
    PXCore::RegisterFrameworkTypes();
    // The fixture's reference is replaced as well, because Snapshot() reads the current snapshot
    // through it.
    audioInterface = Engine::Resources::Load<PXAudio::Interface::AudioInterface>("Audio/AudioInterface");
    AudioManager next;
    next.Initialise(audioInterface.Get());
    EXPECT_FALSE(next.MusicEnabled());
    EXPECT_TRUE(next.SFXEnabled());
    EXPECT_EQ(Snapshot(), "effects only");
}

TEST_F(AudioWorld, EverySoundObeysTheSwitchesAndTheAdvertMuteOnAnyChannelOrAtAPoint)
{
    const int32_t master = AudioManager::CHANNEL_MASTER;
    const int32_t music = AudioManager::CHANNEL_MUSIC;
    const int32_t sfx = AudioManager::CHANNEL_SFX;
    const int32_t point = AudioManager::CHANNEL_ONESHOT;
    struct Case
    {
        bool music, sfx, advert;
        int32_t channel;
        bool heard;
    };
    // A point playback follows the effects switch: it is silent with music only and heard with
    // effects only. The last three rows have both switches on, so their silence comes from the
    // advert mute alone.
    const Case cases[] = {
        {true, true, false, master, true},    {true, true, false, point, true},
        {false, false, false, master, false}, {false, false, false, point, false},
        {false, false, false, music, false},  {false, false, false, sfx, false},
        {true, false, false, point, false},   {true, false, false, music, true},
        {false, true, false, point, true},    {true, true, true, master, false},
        {true, true, true, point, false},     {true, true, true, music, false},
    };
    for (const Case& c : cases)
    {
        manager->SetMusicEnabled(c.music);
        manager->SetSFXEnabled(c.sfx);
        if (c.advert)
            manager->HandleAdStartedShow();
        // Capture starts after the switches and the mute are set, so the peak covers just this
        // row's two frames.
        Device().StartCapture();
        manager->Play(Ref(clip), c.channel, 0, true);
        world.Step(2);
        const float peak = Peak(Device().TakeCaptured());
        Device().StopCapture();
        manager->Stop(c.channel);
        // 25 frames are 0.25 s, which outlasts the 0.2 s clip, so no sound leaks into the next
        // row.
        world.Step(25); // a point playback cannot be stopped: let it end
        if (c.heard)
            EXPECT_GT(peak, 0.3f) << c.music << c.sfx << c.advert << " channel " << c.channel;
        else
            EXPECT_EQ(peak, 0.0f) << c.music << c.sfx << c.advert << " channel " << c.channel;
        // Called for each row, so a mute set by an advert row is lifted before the next one sets
        // its switches.
        manager->HandleAdFailedShow();
    }
}

TEST_F(AudioWorld, AdvertsMuteEverythingAndGiveTheSwitchesBack)
{
    // Music is off beforehand, so going back to "effects only" shows that the player's own choice
    // returns and not the default "all".
    manager->SetMusicEnabled(false);
    manager->HandleAdStartedShow();
    EXPECT_EQ(Snapshot(), "none");
    manager->HandleAdShown("rewarded");
    EXPECT_EQ(Snapshot(), "effects only");
    // The second round starts the mute by another call and ends it by the failure path, which has
    // to give the same snapshot back.
    manager->MuteForAds();
    manager->HandleAdFailedShow();
    EXPECT_EQ(Snapshot(), "effects only");
}

TEST(AudioManager, WithoutADelegateHasNoChannelsAndPlaysAtTheOrigin)
{
    Engine::Testing::World world;
    AudioManager manager;
    // A null interface leaves the manager with no channels, so the effects request below ends up
    // on a temporary source instead of throwing.
    manager.Initialise(nullptr);
    EXPECT_EQ(manager.ChannelCount(), 0);
    EXPECT_FALSE(manager.AudioSoundList());
    auto clip = ConstantClip(0.5f, 0.1f);
    AudioClipReference ref;
    ref.audioClip = clip.get();
    manager.Play(ref, AudioManager::CHANNEL_SFX);
    manager.PlayOneShot(AudioClipReference{}, AudioManager::CHANNEL_ONESHOT); // no clip: nothing
    const auto sources = Engine::Object::FindObjectsOfType<Engine::AudioSource>();
    // Exactly one source: the first call made it, and the reference without a clip added none.
    ASSERT_EQ(sources.size(), 1u);
    EXPECT_EQ(sources[0]->GameObject().Name(), "One shot audio");
    EXPECT_EQ(sources[0]->Transform().Position(), Engine::Vec3{0.0f});
    EXPECT_TRUE(sources[0]->IsPlaying());
}

TEST_F(AudioWorld, ABusyChannelKeepsItsClipUnlessForced)
{
    PXAudio::AudioChannel& sfx = manager->GetChannel(AudioManager::CHANNEL_SFX);
    manager->Play(Ref(clip), AudioManager::CHANNEL_SFX);
    world.Step(1);
    // Not forced while the first clip plays, so the request is dropped and the channel still holds
    // clip.
    manager->Play(Ref(other), AudioManager::CHANNEL_SFX);
    EXPECT_EQ(sfx.GetAudioSource().Clip().Get(), clip.get());
    manager->Play(Ref(other), AudioManager::CHANNEL_SFX, 0, true);
    EXPECT_EQ(sfx.GetAudioSource().Clip().Get(), other.get());
    // A frame of the first clip has already played, so a time near 0 shows that the forced clip
    // did not carry on from the old position.
    EXPECT_NEAR(sfx.GetAudioSource().Time(), 0.0f, 1e-6f) << "forced: starts again from the beginning";
}

TEST_F(AudioWorld, AChannelVolumeHoldsUntilTheNextPlayResetsIt)
{
    PXAudio::AudioChannel& sfx = manager->GetChannel(AudioManager::CHANNEL_SFX);
    sfx.SetVolume(0.5f);
    manager->Play(Ref(clip, 0.8f), AudioManager::CHANNEL_SFX);
    // The reference's 0.8 times the channel's base of 0.5 gives 0.4.
    EXPECT_FLOAT_EQ(sfx.GetAudioSource().Volume(), 0.4f) << "clip volume times base volume";
    // A time of 0 sets the source's volume at once and leaves the base volume at 0.5, which is why
    // the forced play below comes out at 0.4 again.
    manager->SetChannelVolumeInTime(AudioManager::CHANNEL_SFX, 0.1f, 0.0f);
    EXPECT_FLOAT_EQ(sfx.GetAudioSource().Volume(), 0.1f);
    manager->Play(Ref(clip, 0.8f), AudioManager::CHANNEL_SFX, 0, true);
    EXPECT_FLOAT_EQ(sfx.GetAudioSource().Volume(), 0.4f);
}

TEST_F(AudioWorld, ChannelVolumesAreCheckedWhenAskedForNotFramesLater)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Engine::AudioSource& music = manager->GetAudioSourceForChannel(AudioManager::CHANNEL_MUSIC);
    // Differs from the base volume of 1, so the checks at the end can tell an untouched source
    // from one that was reset.
    music.SetVolume(0.75f);
    struct Case
    {
        const char* what;
        std::function<void()> call;
        const char* refusal;
    };
    const Case cases[] = {
        {"a glide to NaN", [&] { manager->SetChannelVolumeInTime(AudioManager::CHANNEL_MUSIC, nan, 0.5f); },
         "AudioManager.SetChannelVolumeInTime volume must be a finite number of at least 0 (got nan)"},
        {"a negative volume at once",
         [&] { manager->SetChannelVolumeInTime(AudioManager::CHANNEL_MUSIC, -1.0f, 0.0f); },
         "AudioManager.SetChannelVolumeInTime volume must be a finite number of at least 0 (got -1)"},
        {"a glide of NaN seconds",
         [&] { manager->SetChannelVolumeInTime(AudioManager::CHANNEL_MUSIC, 0.5f, nan); },
         "AudioManager.SetChannelVolumeInTime time must be a finite number (got nan)"},
        {"a channel's base volume", [&] { manager->GetChannel(AudioManager::CHANNEL_MUSIC).SetVolume(nan); },
         "AudioChannel.volume must be a finite number of at least 0 (got nan)"},
    };
    for (const Case& c : cases)
    {
        // Caught by hand so that the message can be compared too. A call that returns normally
        // reaches ADD_FAILURE, and an exception of another type is not caught here and fails the
        // test.
        try
        {
            c.call();
            ADD_FAILURE() << c.what << " accepted";
        }
        catch (const Engine::ArgumentError& e)
        {
            EXPECT_EQ(e.what(), std::string(c.refusal)) << c.what;
        }
    }
    // 60 frames are 0.6 s, longer than the 0.5 s glide asked for, so a glide that had been started
    // would have changed the volume by now.
    world.Step(60);
    EXPECT_EQ(music.Volume(), 0.75f) << "no glide was started";
    EXPECT_EQ(manager->GetChannel(AudioManager::CHANNEL_MUSIC).GetVolume(), 1.0f);
}

TEST_F(AudioWorld, AVolumeGlideRunsOnTheSharedRunnerToItsTarget)
{
    Engine::AudioSource& music = manager->GetAudioSourceForChannel(AudioManager::CHANNEL_MUSIC);
    music.SetVolume(1.0f);
    manager->SetChannelVolumeInTime(AudioManager::CHANNEL_MUSIC, 0.0f, 0.5f);
    // 25 frames are 0.25 s, half of the glide, so a straight line from 1 to 0 stands at 0.5. The
    // next 30 frames take it past its end, where it has to rest on the target.
    world.Step(25);
    EXPECT_NEAR(music.Volume(), 0.5f, 1e-4f);
    world.Step(30);
    EXPECT_FLOAT_EQ(music.Volume(), 0.0f);
}

TEST_F(AudioWorld, AClipEndCallbackFiresOnceAfterTheClipAndNotForAReplacedOrStoppedClip)
{
    std::vector<std::string> calls;
    // The name is copied into the callback but calls is held by reference, so the vector has to
    // outlive every wait that is still running.
    auto note = [&](std::string name) { return [&calls, name] { calls.push_back(name); }; };

    manager->Play(Ref(clip), AudioManager::CHANNEL_SFX, 0, false, false, note("first"));
    world.Step(19);
    EXPECT_TRUE(calls.empty()) << "0.2 s clip, 0.19 s in";
    world.Step(2);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    world.Step(30);
    EXPECT_EQ(calls.size(), 1u);

    // Replaced halfway: the first clip's wait goes with it, so nothing fires early or twice.
    calls.clear();
    manager->Play(Ref(clip), AudioManager::CHANNEL_SFX, 0, false, false, note("replaced"));
    // The first clip is replaced at 0.10 s. After 15 more frames its own end at 0.20 s has passed,
    // while the new clip is 0.15 s into its 0.2 s; 10 frames later that one has ended too.
    world.Step(10);
    manager->Play(Ref(other), AudioManager::CHANNEL_SFX, 0, true, false, note("second"));
    world.Step(15);
    EXPECT_TRUE(calls.empty()) << "the replaced clip's time has passed, the new clip's has not";
    world.Step(10);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});

    calls.clear();
    manager->Play(Ref(clip), AudioManager::CHANNEL_SFX, 0, false, false, note("stopped"));
    // Stopped after 5 of 20 frames. The 30 that follow run well past the clip's natural end, so a
    // wait that was still alive would have fired.
    world.Step(5);
    manager->Stop(AudioManager::CHANNEL_SFX);
    world.Step(30);
    EXPECT_TRUE(calls.empty());

    // A delayed start and a loop: once, after the delay and the first pass.
    manager->Play(Ref(clip), AudioManager::CHANNEL_SFX, 4410, false, true, note("loop"));
    // At 441 sound frames per frame, the delay of 4410 takes 10 frames and the first pass 20, so
    // the callback is due at frame 30. The checks look at frames 29 and 31.
    world.Step(29);
    EXPECT_TRUE(calls.empty());
    world.Step(2);
    EXPECT_EQ(calls, std::vector<std::string>{"loop"});
    // Another 60 frames hold three more passes of the loop, and none of them calls back again.
    world.Step(60);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(manager->GetAudioSourceForChannel(AudioManager::CHANNEL_SFX).IsPlaying());
}

TEST_F(AudioWorld, TheClipEndWaitFollowsThePitchAndLeavesOutPausedTime)
{
    // The 0.2 s clip at 100 frames a second: how many frames its end takes at each pitch.
    struct Case
    {
        float pitch;
        int frames;
    };
    // The clip's 20 frames divided by the pitch: 20 / 2 = 10 and 20 / 0.5 = 40.
    const Case cases[] = {{1.0f, 20}, {2.0f, 10}, {0.5f, 40}};
    int calls = 0;
    for (const Case& c : cases)
    {
        calls = 0;
        manager->Play(
            Ref(clip), AudioManager::CHANNEL_SFX, 0, true, false, [&calls] { ++calls; }, c.pitch);
        // Stops one frame short of the end; the two frames after that go one past it, which leaves
        // room for rounding in the wait.
        world.Step(c.frames - 1);
        EXPECT_EQ(calls, 0) << "pitch " << c.pitch;
        world.Step(2);
        EXPECT_EQ(calls, 1) << "pitch " << c.pitch;
    }

    // Paused 0.3 s after 0.05 s: the end comes 0.15 s after the unpause, not during the pause.
    calls = 0;
    manager->Play(Ref(clip), AudioManager::CHANNEL_SFX, 0, true, false, [&calls] { ++calls; });
    world.Step(5);
    manager->PauseChannel(AudioManager::CHANNEL_SFX, 0.0f);
    world.Step(30);
    manager->UnpauseChannel(AudioManager::CHANNEL_SFX, 0.0f);
    // 5 + 14 frames make 0.19 s of sound, just short of the end, although 0.49 s have passed since
    // the start. Two more frames bring it to 0.21 s.
    world.Step(14);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(manager->GetAudioSourceForChannel(AudioManager::CHANNEL_SFX).IsPlaying()) << "still sounding";
    world.Step(2);
    EXPECT_EQ(calls, 1);
}

TEST_F(AudioWorld, PauseFadesRunOnRealTimeAndComeBackToTheVolumeBeforeThePause)
{
    Engine::AudioSource& source = manager->GetAudioSourceForChannel(AudioManager::CHANNEL_MUSIC);
    manager->Play(Ref(clip, 0.6f), AudioManager::CHANNEL_MUSIC, 0, true, true);
    // With a time scale of 0, scaled time stands still, so a fade that ran on it would never reach
    // 0.
    Engine::Time::SetTimeScale(0.0f); // a frozen game
    manager->PauseChannel(AudioManager::CHANNEL_MUSIC, 0.5f);
    // 55 frames cover the 0.5 s fade with a little to spare; the source is paused once the fade is
    // done.
    world.Step(55);
    EXPECT_EQ(source.Volume(), 0.0f);
    EXPECT_FALSE(source.IsPlaying());

    manager->UnpauseChannel(AudioManager::CHANNEL_MUSIC, 0.5f);
    world.Step(25);
    // Halfway through the fade back to 0.6. The volume moves by 0.012 a frame, so the tolerance
    // allows for a shift of one frame.
    EXPECT_NEAR(source.Volume(), 0.3f, 0.02f);
    // Paused again on the way back: the volume to return to is still the one from before.
    manager->PauseChannel(AudioManager::CHANNEL_MUSIC, 0.2f);
    world.Step(30);
    EXPECT_EQ(source.Volume(), 0.0f);
    manager->UnpauseChannel(AudioManager::CHANNEL_MUSIC, 0.3f);
    world.Step(40);
    // The second pause began at about 0.3, so a return volume taken at that moment would give 0.3
    // here instead of 0.6.
    EXPECT_FLOAT_EQ(source.Volume(), 0.6f) << "not the base volume 1";
    EXPECT_TRUE(source.IsPlaying());
    // The scale is set through a static call and not on the fixture, so the test puts it back
    // itself.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(AudioWorld, PausingFadesOutThenPausesAndUnpausingFadesBackIn)
{
    PXAudio::AudioChannel& music = manager->GetChannel(AudioManager::CHANNEL_MUSIC);
    Engine::AudioSource& source = music.GetAudioSource();
    manager->Play(Ref(clip), AudioManager::CHANNEL_MUSIC, 0, true, true);
    world.Step(1);
    manager->PauseChannel(AudioManager::CHANNEL_MUSIC, 0.5f);
    // The channel counts as paused from the call on, while its source goes on playing until the
    // fade ends.
    EXPECT_TRUE(music.GetChannelPaused());
    world.Step(24);
    EXPECT_NEAR(source.Volume(), 0.5f, 0.03f);
    EXPECT_TRUE(source.IsPlaying());
    world.Step(30);
    EXPECT_EQ(source.Volume(), 0.0f);
    EXPECT_FALSE(source.IsPlaying()) << "paused once the fade reached 0";

    manager->UnpauseChannel(AudioManager::CHANNEL_MUSIC, 0.5f);
    EXPECT_FALSE(music.GetChannelPaused());
    // The source has to be running again from the start of the fade-in; otherwise the fade would
    // raise the volume of a silent source.
    world.Step(1);
    EXPECT_TRUE(source.IsPlaying());
    world.Step(24);
    EXPECT_NEAR(source.Volume(), 0.5f, 0.03f);
    world.Step(30);
    // The reference volume is 1 here, so the source comes back to the channel's base volume
    // itself.
    EXPECT_FLOAT_EQ(source.Volume(), music.GetVolume());
}

TEST_F(AudioWorld, UnpausingAtOnceAfterAFadedPauseRestoresTheVolumeBeforeThePause)
{
    PXAudio::AudioChannel& music = manager->GetChannel(AudioManager::CHANNEL_MUSIC);
    Engine::AudioSource& source = music.GetAudioSource();
    manager->Play(Ref(clip, 0.6f), AudioManager::CHANNEL_MUSIC, 0, true, true);
    manager->PauseChannel(AudioManager::CHANNEL_MUSIC, 0.2f);
    world.Step(30);
    ASSERT_EQ(source.Volume(), 0.0f);
    // A time of 0 skips the fade, so the volume has to be put back directly; otherwise the source
    // would play on at the 0 the fade-out left.
    manager->UnpauseChannel(AudioManager::CHANNEL_MUSIC, 0.0f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.6f);
    EXPECT_TRUE(source.IsPlaying());

    // Unpausing while the fade-out still runs stops it: the channel is not paused behind the caller's back.
    manager->PauseChannel(AudioManager::CHANNEL_MUSIC, 0.5f);
    // 10 of the fade's 50 frames have run, so it is still under way when the unpause comes. The 60
    // frames after that pass the moment at which it would have paused the source.
    world.Step(10);
    manager->UnpauseChannel(AudioManager::CHANNEL_MUSIC, 0.0f);
    world.Step(60);
    EXPECT_FLOAT_EQ(source.Volume(), 0.6f);
    EXPECT_TRUE(source.IsPlaying());

    // An instant pause holds the volume; a faded unpause brings the source back at it.
    manager->PauseChannel(AudioManager::CHANNEL_MUSIC, 0.0f);
    world.Step(1);
    EXPECT_FALSE(source.IsPlaying());
    manager->UnpauseChannel(AudioManager::CHANNEL_MUSIC, 0.3f);
    world.Step(40);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Volume(), 0.6f);
}

TEST_F(AudioWorld, OneShotsOverlapOnTheirChannelAtTheReferenceTimesTheScale)
{
    Device().StartCapture();
    manager->PlayOneShot(Ref(clip, 0.5f), AudioManager::CHANNEL_SFX, 0.5f);
    manager->PlayOneShot(Ref(other), AudioManager::CHANNEL_SFX);
    world.Step(2);
    // The first shot gives level 0.5 times reference volume 0.5 times scale 0.5, or 0.125, and the
    // second its full 0.25. The sum of 0.375 shows that both sound at once.
    EXPECT_FLOAT_EQ(Peak(Device().TakeCaptured()), 0.5f * 0.25f + 0.25f);
    EXPECT_FALSE(manager->GetAudioSourceForChannel(AudioManager::CHANNEL_SFX).IsPlaying());
}

TEST_F(AudioWorld, TheFacadesReachTheManager)
{
    // Has to come before InitialiseAudioUmbrella in this test, as the refusal depends on the
    // facade having no manager to reach yet.
    EXPECT_THROW(Pellix::PlaySFX(Ref(clip)), Engine::NullReferenceError) << "before the access object exists";
    PXCore::Umbrella::InitialiseAudioUmbrella(manager.get());
    // A second manager offered to the same access object must not take the first one's place.
    AudioManager second;
    PXCore::Umbrella::InitialiseAudioUmbrella(&second);
    EXPECT_EQ(PXCore::Umbrella::Audio()->GetAudioManager(), manager.get()) << "the first stays";

    Pellix::PlaySFX(Ref(clip));
    Pellix::PlayMusic(Ref(other));
    EXPECT_EQ(manager->GetAudioSourceForChannel(AudioManager::CHANNEL_SFX).Clip().Get(), clip.get());
    Engine::AudioSource& music = manager->GetAudioSourceForChannel(AudioManager::CHANNEL_MUSIC);
    EXPECT_EQ(music.Clip().Get(), other.get());
    EXPECT_TRUE(music.Loop()) << "music loops unless told otherwise";
    Pellix::SetChannelVolume(AudioManager::CHANNEL_MUSIC, 0.3f);
    EXPECT_FLOAT_EQ(music.Volume(), 0.3f);
    Pellix::SetChannelVolumeInTime(AudioManager::CHANNEL_MUSIC, 0.7f, 0.1f);
    // 12 frames are 0.12 s, enough for the 0.1 s glide to finish on its target.
    world.Step(12);
    EXPECT_FLOAT_EQ(music.Volume(), 0.7f);
    // The call takes a channel index, so given the music channel it stops the music.
    Pellix::StopSFX(AudioManager::CHANNEL_MUSIC);
    EXPECT_FALSE(music.IsPlaying());
    Pellix::PlayOneShotSFX(Ref(clip), 1.0f, AudioManager::CHANNEL_ONESHOT);
    // Set if one of the sources found is the temporary one, recognised by its object's name as in
    // the test without channels.
    bool atOrigin = false;
    for (const auto& source : Engine::Object::FindObjectsOfType<Engine::AudioSource>())
        atOrigin = atOrigin || source->GameObject().Name() == "One shot audio";
    EXPECT_TRUE(atOrigin) << "no channel: a temporary source";

    PXCore::AudioAccess& access = *PXCore::Umbrella::Audio();
    // Changes made through the access object are read back from the manager, and the sound list is
    // compared by pointer, to show that it passes on the manager's own state.
    access.SetSFXEnabled(false);
    EXPECT_FALSE(manager->SFXEnabled());
    access.SetMusicEnabled(false);
    EXPECT_FALSE(access.MusicEnabled());
    EXPECT_EQ(access.AudioSoundList().Get(), manager->AudioSoundList().Get());
}
} // namespace
