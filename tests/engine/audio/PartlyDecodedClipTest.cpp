/*
 * Plays the same noise through a clip decoded in advance and one still being decoded, and compares
 * the two captures sample by sample. A play decodes only a head of the clip, and each frame end of
 * the world decodes more, so the voice and the decoding move forward side by side. The fixture
 * runs both on one thread, where stepping the world advances both and rendering the device
 * directly advances the voice alone. The last test puts the voice on a real device thread instead.
 */
#include "AudioTestKit.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipData.h"
#include "engine/audio/WavReader.h"
#include "engine/core/GameObject.h"
#include "engine/platform/SdlAudioDevice.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace AudioTestKit;
using Engine::AudioClip;
using Engine::AudioSource;
using Engine::Audio::WavReader;

constexpr int32_t RATE = 44100;
// 44100 / 60 is exactly 735, so a count of steps converts to sound frames without rounding.
constexpr int64_t FRAME = RATE / 60; // sound frames in a game frame of the world below
// The number of frames a play decodes at once, taken from the clip class so that the expectations
// below follow a change to it.
const int64_t HEAD = static_cast<int64_t>(AudioClip::PLAY_HEAD_SECONDS * RATE);

// 16-bit PCM at 44.1 kHz of noise from a fixed seed: every frame differs, so a frame read from the wrong
// place or too early shows.
std::string NoiseWav(int32_t channels, int64_t frames)
{
    std::string b = "RIFF";
    auto put = [&b](uint32_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // Two bytes for each channel of each frame: one second in stereo is 44100 * 2 * 2 = 176400
    // bytes.
    const auto dataSize = static_cast<uint32_t>(frames * channels * 2);
    put(36 + dataSize, 4);
    b += "WAVEfmt ";
    put(16, 4), put(1, 2), put(static_cast<uint32_t>(channels), 2), put(RATE, 4),
        put(static_cast<uint32_t>(RATE * channels * 2), 4), put(static_cast<uint32_t>(channels * 2), 2),
        put(16, 2);
    b += "data";
    put(dataSize, 4);
    uint32_t state = 12345;
    for (int64_t i = 0; i < frames * channels; ++i)
    {
        // The arithmetic is unsigned and wraps at 32 bits, which C++ defines, so every run and
        // platform gets the same noise.
        state = state * 1664525u + 1013904223u;
        put((state >> 16) & 0x3FFF, 2); // below a quarter of full scale, so mixes never clip
    }
    return b;
}

// The same file as a clip still to be decoded (as a loaded one is) and as one decoded whole.
struct ClipPair
{
    std::unique_ptr<AudioClip> partly;
    std::unique_ptr<AudioClip> whole;

    ClipPair(int32_t channels, float seconds)
    {
        const std::string bytes = NoiseWav(channels, static_cast<int64_t>(seconds * RATE));
        // The view points into the local string, so it is valid only until the constructor
        // returns.
        const std::span view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        const WavReader::Format format = WavReader::Inspect(view, "noise.wav");
        // Both clips come from the same bytes and the same inspected format, so any difference in
        // sound comes from when the samples were decoded.
        whole = std::make_unique<AudioClip>(WavReader::Decode(view, format));
        partly = std::make_unique<AudioClip>(bytes, format);
    }
};

// The first stereo frame at which two captures differ, -1 when they are the same.
int64_t FirstDifference(const std::vector<float>& a, const std::vector<float>& b, size_t from = 0)
{
    // The start is given in frames and the buffers are interleaved stereo, hence the doubling here
    // and the halving of the result. The comparison is exact, with no tolerance.
    for (size_t i = 2 * from; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return static_cast<int64_t>(i / 2);
    // When the shared part is equal but the lengths differ, the end of the shorter capture counts
    // as the first difference.
    return a.size() == b.size() ? -1 : static_cast<int64_t>(std::min(a.size(), b.size()) / 2);
}

// Members are built in the order they are declared, so the world must stand before the source,
// which is created inside it.
struct PartlyDecodedWorld : ::testing::Test
{
    Engine::Testing::World world{1.0 / 60};
    AudioSource& source = Engine::GameObject::Create("Speaker").AddComponent<AudioSource>();

    // Sets up every property before the play and starts the capture first, so frame 0 of the
    // capture is the first frame the voice can sound in. A start time is applied after the play,
    // which makes the voice jump away from the head.
    void Start(AudioClip& clip, float pitch, bool loop, float seconds)
    {
        source.SetClip(&clip);
        source.SetPitch(pitch);
        source.SetLoop(loop);
        Device().StartCapture();
        source.Play();
        if (seconds > 0.0f)
            source.SetTime(seconds);
    }
    // The capture is taken and closed before the stop, so the extra step that follows the stop
    // adds no frames to the result. It leaves the source idle for the next run.
    std::vector<float> Finish()
    {
        std::vector<float> out = Device().TakeCaptured();
        Device().StopCapture();
        source.Stop();
        world.Step(1);
        return out;
    }
};

TEST_F(PartlyDecodedWorld, APlayBeforeTheDecodingIsThroughSoundsExactlyAsTheWholeClip)
{
    struct Case
    {
        const char* name;
        int32_t channels;
        float pitch;
        bool loop;
        float start; // seconds, set right after the play
    };
    // The clips last 1 s and each run 2 s, so a voice at normal pitch ends halfway or wraps, and
    // one at half pitch uses the whole run. The late starts lie beyond the head: 0.6 s is frame
    // 26460.
    const Case cases[] = {
        {"mono", 1, 1.0f, false, 0.0f},
        {"stereo, looping", 2, 1.0f, true, 0.0f},
        {"top pitch, looping", 1, AudioSource::MAX_PITCH, true, 0.0f},
        {"half pitch, stereo", 2, 0.5f, false, 0.0f},
        {"started 0.6 s in", 1, 1.0f, false, 0.6f},
        {"started 0.7 s in, stereo, top pitch, looping", 2, AudioSource::MAX_PITCH, true, 0.7f},
    };
    for (const Case& c : cases)
    {
        // Each case needs a new pair, because the partly decoded clip is complete by the end of
        // its run.
        ClipPair clips(c.channels, 1.0f);
        Start(*clips.whole, c.pitch, c.loop, c.start);
        world.Step(120);
        const std::vector<float> expected = Finish();

        Start(*clips.partly, c.pitch, c.loop, c.start);
        EXPECT_FALSE(clips.partly->Internal_Decoded()) << c.name << ": the play decodes only a head";
        world.Step(120);
        EXPECT_TRUE(clips.partly->Internal_Decoded()) << c.name << ": the frame ends decode the rest";
        const std::vector<float> heard = Finish();

        // 120 steps of 735 stereo frames make 176400 samples. This and the peak check keep two
        // empty or silent captures from passing as equal.
        ASSERT_EQ(expected.size(), static_cast<size_t>(2 * 120 * FRAME)) << c.name;
        EXPECT_GT(Peak(expected), 0.0f) << c.name;
        EXPECT_EQ(FirstDifference(heard, expected), -1) << c.name;
    }
}

TEST_F(PartlyDecodedWorld, AVoiceThatOvertakesAStalledDecodingHearsSilenceAndWrapsIntoWhatIsDecoded)
{
    // 0.4 s looping; the audio thread mixes 0.5 s while the main thread runs no frame.
    ClipPair clips(1, 0.4f);
    const int64_t length = static_cast<int64_t>(0.4f * RATE);
    // 22050 frames against a loop of 17640, so the voice passes the end of the loop and stands at
    // frame 4410 of its second round when the stall ends.
    const int64_t stall = RATE / 2;
    Start(*clips.whole, 1.0f, true, 0.0f);
    // Rendering the device directly mixes sound without a frame end, so the voice moves on while
    // no more of the clip is decoded.
    Device().Render(stall);
    world.Step(30);
    const std::vector<float> expected = Finish();

    Start(*clips.partly, 1.0f, true, 0.0f);
    Device().Render(stall);
    world.Step(30);
    const std::vector<float> heard = Finish();

    ASSERT_EQ(heard.size(), expected.size());
    // Frames 0 to HEAD - 1 match the whole clip, and frame HEAD is the first to differ.
    EXPECT_EQ(FirstDifference(heard, expected), HEAD) << "the head sounds, up to the frame before its last";
    EXPECT_EQ(Peak(heard, static_cast<size_t>(HEAD), static_cast<size_t>(length)), 0.0f)
        << "silence past the decoded frames, up to the loop's end";
    // The fully decoded clip does sound in this stretch, so the silence above comes from the
    // missing samples and not from the noise.
    EXPECT_GT(Peak(expected, static_cast<size_t>(HEAD), static_cast<size_t>(length)), 0.0f);
    EXPECT_EQ(FirstDifference(heard, expected, static_cast<size_t>(length)), -1)
        << "the wrapped voice reads the decoded start, and the decoding stays ahead of it from then on";
}

TEST_F(PartlyDecodedWorld, APlayedClipThatGoesWhilePartlyDecodedFallsSilent)
{
    // Two seconds are long enough that three steps leave the clip unfinished, which the assertion
    // below confirms.
    ClipPair clips(2, 2.0f);
    AudioSource& other = Engine::GameObject::Create("Other").AddComponent<AudioSource>();
    Start(*clips.partly, 1.0f, true, 0.0f);
    other.PlayOneShot(clips.partly.get());
    world.Step(3);
    ASSERT_FALSE(clips.partly->Internal_Decoded());
    EXPECT_GT(Peak(Device().TakeCaptured()), 0.0f);

    // The source and the one-shot were given a plain pointer, so destroying the clip has to end
    // every use of it. The source loops and would not have stopped by itself.
    clips.partly.reset();
    world.Step(10);
    EXPECT_FALSE(source.IsPlaying());
    // The earlier take emptied the capture, so this one holds only frames mixed after the clip
    // went.
    EXPECT_EQ(Peak(Device().TakeCaptured()), 0.0f) << "neither the voice nor the one-shot reads it";
    Finish();
}

// The device thread reads the clip while the main thread decodes it (the thread sanitizer's case).
TEST(PartlyDecodedClipOnTheDeviceThread, PlaysToItsEndWhileFrameEndsDecodeAheadOfIt)
{
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The factory is in place before the world is built, so the audio system that the world runs
    // with uses this device.
    Engine::Audio::AudioSystem::SetDeviceFactory(
        []() -> std::unique_ptr<Engine::Audio::AudioDevice>
        {
            auto device = std::make_unique<Engine::SdlAudioDevice>(RATE, 512);
            if (!device->Open())
                return nullptr;
            return device;
        });
    {
        // The inner block ends the clips, and then the world, before the factory is reset below.
        Engine::Testing::World world{1.0 / 60};
        ClipPair clips(2, 0.5f);
        AudioSource& source = Engine::GameObject::Create("Speaker").AddComponent<AudioSource>();
        source.SetClip(clips.partly.get());
        source.Play();
        ASSERT_EQ(Engine::Audio::AudioSystem::Get().NullDevice(), nullptr) << "the SDL device plays";
        EXPECT_FALSE(clips.partly->Internal_Decoded());
        // The clip lasts half a second, so five seconds are ample, and a voice that never finishes
        // fails the test instead of hanging it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!source.HasFinished() && std::chrono::steady_clock::now() < deadline)
        {
            // The step gives the decoding its frame end, and the sleep lets the device thread,
            // which runs in real time, get on with playing.
            world.Step(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_TRUE(source.HasFinished()) << "the device thread played the clip through";
        EXPECT_TRUE(clips.partly->Internal_Decoded());
    }
    // Clears the factory for later tests, whose helper dereferences the null device and so needs
    // one to exist.
    Engine::Audio::AudioSystem::SetDeviceFactory({});
    ::unsetenv("SDL_AUDIODRIVER");
}
} // namespace
