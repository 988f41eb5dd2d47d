/*
 * Drives the voice mixer directly, with no world or device: commands are pushed, a buffer is
 * rendered, and its samples and the published status are compared with values worked out by hand.
 * Most clips are constant, so an output sample is the product of the gains on its way; a ramp or a
 * limited count of ready frames serves where position matters. The global allocation operators are
 * replaced for the whole program so that one test can count what rendering allocates. The counting
 * is switched per thread and stays off elsewhere.
 */
#include "engine/audio/VoiceMixer.h"
#include "engine/audio/ClipData.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

// Counts allocations made on a thread while it is being watched, to show that mixing allocates nothing.
// The replacement pair is malloc/free throughout; GCC's inliner cannot see that and warns.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace
{
// Per thread, so that allocations on other threads during the watched stretch are not counted.
thread_local bool t_watching = false;
// Atomic because more than one watched thread could add to it; relaxed order is enough for a plain
// count.
std::atomic<int> s_allocations{0};
} // namespace

// Every form of the plain and array operators is replaced, so whichever new a library calls, the
// matching delete frees what it was given (a sanitizer reports any mismatched pair).
void* operator new(std::size_t size)
{
    if (t_watching)
        s_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so a request for nothing
    // asks for one byte.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    // This form may not return null: callers use the result unchecked.
    throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (t_watching)
        s_allocations.fetch_add(1, std::memory_order_relaxed);
    // The nothrow form reports failure by returning malloc's null.
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size)
{
    // Going through the plain form counts an array allocation once and keeps one place that
    // decides how memory is obtained.
    return operator new(size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    // The size is not needed, since free knows its own blocks; the form exists because the
    // compiler may choose it.
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace
{
using Engine::Audio::AudioCommand;
using Engine::Audio::ClipData;
using Engine::Audio::SourceStatus;
using Engine::Audio::VoiceMixer;
using Type = AudioCommand::Type;

// Length is given in frames, and the buffer holds one sample per channel for each: 100 stereo
// frames make 200 samples.
ClipData Constant(float value, int64_t frames, int32_t channels = 1, int32_t rate = 44100)
{
    ClipData clip;
    clip.channels = channels;
    clip.sampleRate = rate;
    clip.samples.assign(static_cast<size_t>(frames * channels), value);
    return clip;
}

// Sample i is i / frames, so values rise from 0 and stay below 1. Channel count and rate are left
// at the defaults of ClipData.
ClipData Ramp(int64_t frames)
{
    ClipData clip;
    for (int64_t i = 0; i < frames; ++i)
        clip.samples.push_back(static_cast<float>(i) / static_cast<float>(frames));
    return clip;
}

// A mixer with a sender that numbers its commands as the audio system does.
struct Rig
{
    // The output rate equals the default rate of the clips above, so at pitch 1 one output frame
    // uses one clip frame.
    VoiceMixer mixer{44100};
    uint64_t sequence = 0;

    // Numbers start at 1 and rise by one per command. The number is returned so that a test can
    // compare it with the one the mixer reports as processed. A refused push fails the test, so
    // the queue must hold all that a test sends between renders.
    uint64_t Send(AudioCommand c)
    {
        c.sequence = ++sequence;
        EXPECT_TRUE(mixer.Push(c));
        return c.sequence;
    }
    // One shape for every source command, where the type decides which fields count: the value is
    // a volume, a pitch or a one-shot's scale, the frames are a start delay, and the flag turns
    // looping on.
    uint64_t Source(Type type, int32_t source, double value = 0.0, uint64_t frames = 0,
                    const ClipData* clip = nullptr, bool flag = false)
    {
        AudioCommand c;
        c.type = type;
        c.source = source;
        c.value = value;
        c.frames = frames;
        c.clip = clip;
        c.flag = flag;
        return Send(c);
    }
    // With the flag set the gain applies at once; without it the change is spread over the next
    // buffer.
    void Gain(int32_t group, float gain, bool jump)
    {
        AudioCommand c;
        c.type = Type::SetGroupGain;
        c.group = group;
        c.value = gain;
        c.flag = jump;
        Send(c);
    }
    // Output is interleaved stereo, two samples per frame, with the left one first.
    std::vector<float> Render(int32_t frames)
    {
        std::vector<float> out(static_cast<size_t>(2 * frames));
        mixer.Render(out.data(), frames);
        return out;
    }
    bool Playing(int32_t source) const { return mixer.Status(source).word.load() & SourceStatus::PLAYING; }
};

TEST(VoiceMixer, MixesAMonoVoiceIntoBothChannelsAtItsVolumeAndGroupGain)
{
    Rig rig;
    const ClipData clip = Constant(0.5f, 4410);
    rig.Source(Type::SetClip, 0, 0, 0, &clip);
    rig.Source(Type::SetVolume, 0, 0.5);
    AudioCommand group;
    group.type = Type::SetGroup;
    group.source = 0;
    group.group = 3;
    rig.Send(group);
    // The gain jumps so that it is steady from the first frame; a ramp would make the samples
    // below differ.
    rig.Gain(3, 0.5f, true);
    rig.Source(Type::Play, 0);
    const auto out = rig.Render(64);
    // 0.5 from the clip, 0.5 volume and 0.5 group gain give 0.125, on the left and right alike.
    for (float s : out)
        ASSERT_FLOAT_EQ(s, 0.125f);
    EXPECT_TRUE(rig.Playing(0));
    EXPECT_EQ(rig.mixer.LastActiveVoices(), 1);
}

TEST(VoiceMixer, StereoClipsKeepTheirSidesAndTheSumIsClipped)
{
    Rig rig;
    ClipData stereo;
    stereo.channels = 2;
    // Two frames, each a left sample followed by a right one.
    stereo.samples = {0.25f, -0.75f, 0.25f, -0.75f};
    const ClipData loud = Constant(0.9f, 100);
    rig.Source(Type::SetClip, 0, 0, 0, &stereo);
    rig.Source(Type::SetClip, 1, 0, 0, &loud);
    rig.Source(Type::Play, 0);
    rig.Source(Type::Play, 1);
    const auto out = rig.Render(2);
    EXPECT_FLOAT_EQ(out[0], 1.0f);          // 0.25 + 0.9, clipped
    EXPECT_FLOAT_EQ(out[1], -0.75f + 0.9f); // right side of the stereo clip
}

TEST(VoiceMixer, DelayedStartBeginsOnTheExactFrameAcrossBuffers)
{
    Rig rig;
    const ClipData clip = Constant(1.0f, 1000);
    rig.Source(Type::SetClip, 0, 0, 0, &clip);
    // The last argument is the delay, counted in output frames.
    rig.Source(Type::Play, 0, 0, 300);
    const auto first = rig.Render(256);
    for (float s : first)
        ASSERT_EQ(s, 0.0f);
    EXPECT_TRUE(rig.Playing(0)) << "a source waiting for its delayed start counts as playing";
    const auto second = rig.Render(256);
    // The first buffer used up 256 of the 300 frames of delay, so 44 remain and the sound starts
    // at index 44 of the second.
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(second[2 * i], i < 44 ? 0.0f : 1.0f) << "frame " << 256 + i;
}

// Three sources share one clip of 100 frames: one plays to its end, one loops and one runs at
// double pitch.
TEST(VoiceMixer, ClipsEndLoopsWrapAndPitchChangesSpeed)
{
    Rig rig;
    const ClipData clip = Ramp(100);
    rig.Source(Type::SetClip, 0, 0, 0, &clip);
    rig.Source(Type::SetClip, 1, 0, 0, &clip);
    rig.Source(Type::SetLoop, 1, 0, 0, nullptr, true);
    rig.Source(Type::SetClip, 2, 0, 0, &clip);
    rig.Source(Type::SetPitch, 2, 2.0);
    for (int32_t s = 0; s < 3; ++s)
        rig.Source(Type::Play, s);
    rig.Render(60);
    EXPECT_TRUE(rig.Playing(0));
    EXPECT_FALSE(rig.Playing(2)) << "twice the pitch plays 100 frames in 50";
    EXPECT_NEAR(rig.mixer.Status(0).position.load(), 60.0, 1e-9);
    rig.Render(60);
    EXPECT_FALSE(rig.Playing(0));
    EXPECT_TRUE(rig.Playing(1));
    // 120 frames rendered less one round of 100 leaves the looping voice at 20.
    EXPECT_NEAR(rig.mixer.Status(1).position.load(), 20.0, 1e-9) << "the loop went round once";
}

TEST(VoiceMixer, AVoicePastTheReadyFramesKeepsItsTimeInSilenceAndSoundsOnceTheyGrow)
{
    Rig rig;
    // Every frame holds a sample, so any read past the ready count would sound.
    ClipData clip = Constant(0.5f, 200);
    // Only frames 0 to 49 may be read, although the buffer holds 200.
    clip.readyFrames.store(50);
    rig.Source(Type::SetClip, 0, 0, 0, &clip);
    rig.Source(Type::Play, 0);
    rig.Source(Type::PlayOneShot, 0, 1.0, 0, &clip);
    const auto first = rig.Render(100);
    // The voice and the one-shot each give 0.5, so 1.0 means that both sound and 0 that both are
    // silent. The limit therefore holds for one-shots too.
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(first[2 * i], i < 49 ? 1.0f : 0.0f) << "frame " << i << " (49 interpolates into frame 50)";
    EXPECT_TRUE(rig.Playing(0));
    EXPECT_NEAR(rig.mixer.Status(0).position.load(), 100.0, 1e-9) << "the silence kept the voice's time";

    clip.readyFrames.store(ClipData::ALL_READY);
    const auto second = rig.Render(100);
    EXPECT_EQ(second[0], 1.0f) << "frame 100 sounds once it is ready";
    // Frame 199 is the clip's last and has no successor to blend with, yet it must sound at full
    // value. The voice ends right after it.
    EXPECT_EQ(second[2 * 99], 1.0f);
    EXPECT_FALSE(rig.Playing(0));
}

TEST(VoiceMixer, OneShotsOverlapFollowTheirSourceAndStopWithIt)
{
    Rig rig;
    const ClipData clip = Constant(0.25f, 1000);
    const ClipData shot = Constant(0.5f, 1000);
    rig.Source(Type::SetClip, 0, 0, 0, &clip);
    rig.Source(Type::SetVolume, 0, 0.5);
    rig.Source(Type::Play, 0);
    rig.Source(Type::PlayOneShot, 0, 0.5, 0, &shot);
    rig.Source(Type::PlayOneShot, 0, 1.0, 0, &shot);
    auto out = rig.Render(8);
    // A one-shot's own scale is multiplied by the volume of its source: 0.125 from the clip, 0.125
    // from the first shot and 0.25 from the second add up to 0.5.
    EXPECT_FLOAT_EQ(out[0], 0.25f * 0.5f + 0.5f * 0.5f * 0.5f + 0.5f * 0.5f * 1.0f);

    rig.Source(Type::Pause, 0);
    out = rig.Render(8);
    EXPECT_EQ(out[0], 0.0f) << "pausing the source pauses its one-shots";
    // Unpausing comes first so that the silence checked next is due to the stop and not to the
    // pause still in force.
    rig.Source(Type::UnPause, 0);
    rig.Source(Type::Stop, 0);
    out = rig.Render(8);
    EXPECT_EQ(out[0], 0.0f) << "stopping the source stops its one-shots";
    EXPECT_EQ(rig.mixer.LastActiveVoices(), 0);
}

TEST(VoiceMixer, GroupGainRampsOverABufferUnlessItJumps)
{
    Rig rig;
    const ClipData clip = Constant(1.0f, 10000);
    AudioCommand group;
    group.type = Type::SetGroup;
    group.source = 0;
    group.group = 1;
    rig.Source(Type::SetClip, 0, 0, 0, &clip);
    rig.Send(group);
    rig.Source(Type::Play, 0);
    // This buffer lets the group play at its starting gain of 1, which gives the ramp a known
    // place to begin.
    rig.Render(100);
    rig.Gain(1, 0.0f, false);
    auto out = rig.Render(100);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
    // Over 100 frames from 1 to 0, frame i has gain 1 - i / 100: 0.5 at frame 50 and 0.01 at frame
    // 99. The target itself is reached only after the buffer.
    EXPECT_NEAR(out[2 * 50], 0.5f, 1e-5f);
    EXPECT_NEAR(out[2 * 99], 0.01f, 1e-5f);
    rig.Gain(1, 1.0f, true);
    out = rig.Render(4);
    EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST(VoiceMixer, ForgettingAClipOrAGroupOrReleasingASourceLeavesNothingBehind)
{
    Rig rig;
    const ClipData clip = Constant(0.5f, 1000);
    rig.Source(Type::SetClip, 0, 0, 0, &clip);
    rig.Source(Type::SetClip, 1, 0, 0, &clip);
    AudioCommand group;
    group.type = Type::SetGroup;
    group.source = 1;
    group.group = 2;
    rig.Send(group);
    // Source 1 is silent through its group, so only source 0 is heard at first, at 0.5. Once the
    // group is forgotten both sound and the sum is 1.0.
    rig.Gain(2, 0.0f, true);
    rig.Source(Type::Play, 0);
    rig.Source(Type::Play, 1);
    rig.Render(8);

    AudioCommand forgetGroup;
    forgetGroup.type = Type::ForgetGroup;
    forgetGroup.group = 2;
    rig.Send(forgetGroup);
    auto out = rig.Render(8);
    EXPECT_FLOAT_EQ(out[0], 1.0f) << "a forgotten group's sources go straight to the output";

    AudioCommand forgetClip;
    forgetClip.type = Type::ForgetClip;
    forgetClip.clip = &clip;
    const uint64_t sequence = rig.Send(forgetClip);
    out = rig.Render(8);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_FALSE(rig.Playing(0));
    // The processed number tells the sender that the mixer has got as far as the command to forget
    // the clip.
    EXPECT_EQ(rig.mixer.ProcessedSequence(), sequence);

    // The volume is set to 0.1 just before the release. If the slot kept it, the next play would
    // give 0.05 and not 0.5.
    rig.Source(Type::SetVolume, 0, 0.1);
    rig.Source(Type::Release, 0);
    rig.Source(Type::SetClip, 0, 0, 0, &clip);
    rig.Source(Type::Play, 0);
    out = rig.Render(8);
    EXPECT_FLOAT_EQ(out[0], 0.5f) << "a released slot starts again from the defaults";
}

TEST(VoiceMixer, RenderingAllocatesNothing)
{
    Rig rig;
    const ClipData clip = Constant(0.1f, 100000);
    // Forty looping sources, each with a one-shot, make the 80 voices checked at the end. The
    // one-shots last because 20 buffers of 1024 frames are 20480, well within the clip's 100000.
    for (int32_t s = 0; s < 40; ++s)
    {
        rig.Source(Type::SetClip, s, 0, 0, &clip);
        rig.Source(Type::SetLoop, s, 0, 0, nullptr, true);
        rig.Source(Type::Play, s, 0, static_cast<uint64_t>(s));
        rig.Source(Type::PlayOneShot, s, 0.5, 0, &clip);
    }
    // The buffer is created before the watch begins, so that its own allocation is not counted.
    std::vector<float> out(2 * 1024);
    s_allocations = 0;
    t_watching = true;
    for (int i = 0; i < 20; ++i)
        rig.mixer.Render(out.data(), 1024);
    // Watching ends before the checks, since the test framework may allocate.
    t_watching = false;
    EXPECT_EQ(s_allocations.load(), 0);
    EXPECT_EQ(rig.mixer.LastActiveVoices(), 80);
}
} // namespace
