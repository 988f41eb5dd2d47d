/*
 * Checks the path from asset text to sound: a mixer parsed from JSON, a clip loaded from WAV
 * bytes, and a prefab whose audio source refers to both. Mixer tests parse strings directly, while
 * clip and prefab tests write an asset folder first and build the world over its path. Stepping
 * the world drives the load work and the mixing, so the number of steps between two checks is part
 * of what is tested. The two WAV builders make sample values that can be worked out by hand, which
 * lets decoded and mixed sound be compared with exact numbers.
 */
#include "AudioTestKit.h"
#include "engine/assets/AssetTestKit.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipData.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace
{
using Engine::AudioMixer;

// The first group is the root, and a later group with no parent hangs under it. So "Music" gets
// the path "Master/Music", just as "Voice" does by naming its parent.
TEST(AudioMixer, KeepsGroupsInFileOrderWithTheirPathsAndSnapshots)
{
    Engine::Testing::World world;
    const auto mixer = AudioMixer::Parse(R"({
        "groups": [{"name": "Master", "volume": -6}, {"name": "Music"}, {"name": "SFX"},
                   {"name": "Saw", "parent": "SFX", "volume": -80}, {"name": "Voice", "parent": "Master"}],
        "snapshots": [{"name": "all"}, {"name": "music only", "volumes": {"SFX": -80}}],
        "startSnapshot": "music only"
    })",
                                         "Audio/Test.mixer.json");
    std::vector<std::string> paths;
    for (const auto& group : mixer->FindMatchingGroups(""))
        paths.push_back(group->Path());
    // Paths are built through the whole chain of parents: "Saw" names "SFX", which sits under
    // "Master", giving "Master/SFX/Saw".
    EXPECT_EQ(paths, (std::vector<std::string>{"Master", "Master/Music", "Master/SFX", "Master/SFX/Saw",
                                               "Master/Voice"}));
    // The search matches within the path, not just the name, so it finds both "Master/SFX" and its
    // child "Master/SFX/Saw".
    EXPECT_EQ(mixer->FindMatchingGroups("SFX").size(), 2u);
    EXPECT_FALSE(mixer->FindGroup("Nothing"));

    // The start snapshot sets every group, including those it does not name (0 dB).
    EXPECT_EQ(mixer->CurrentSnapshot()->Name(), "music only");
    // The group list gives Master -6 dB, but the start snapshot names SFX alone, so Master ends at
    // 0 dB.
    EXPECT_EQ(mixer->FindGroup("Master")->Volume(), 0.0f);
    EXPECT_EQ(mixer->FindGroup("SFX")->Volume(), -80.0f);
    // The snapshot has also put Saw's own volume back to 0 dB, so this silence comes from SFX. The
    // gain must be exactly zero: plain conversion of -80 dB would give 0.0001 and fail the
    // comparison.
    EXPECT_EQ(mixer->EffectiveGain(*mixer->FindGroup("Saw")), 0.0f)
        << "a silent parent silences its children";
    EXPECT_EQ(mixer->FindSnapshot("music only")->Volume("SFX"), -80.0f);
    // A group the mixer does not have is an error here, unlike a known group the snapshot leaves
    // out, which counts as 0 dB.
    EXPECT_THROW(mixer->FindSnapshot("all")->Volume("Nothing"), std::out_of_range);

    // A gain is 10^(dB / 20), so -6.0206 dB is 0.5. Music itself stands at 0 dB, and its effective
    // gain is therefore Master's half.
    mixer->FindGroup("Master")->SetVolume(-6.0206f);
    EXPECT_NEAR(mixer->EffectiveGain(*mixer->FindGroup("Music")), 0.5f, 1e-4f);
}

// Each row breaks one rule of the format and gives a piece of text that the error must contain.
TEST(AudioMixer, RefusesABrokenFileWithOneLineNamingIt)
{
    Engine::Testing::World world;
    struct Case
    {
        const char* json;
        const char* problem;
    };
    // Order matters in a group list: in the fifth row "A" names "B" as parent before "B" is
    // listed. Asking for parents first also rules out a cycle of groups.
    const Case cases[] = {
        {"[1, 2]", "expected a JSON object"},
        {"{", "not valid JSON"},
        {R"({"groups": []})", "non-empty list"},
        {R"({"groups": [{"name": "Master", "parent": "X"}]})", "is the root"},
        {R"({"groups": [{"name": "Master"}, {"name": "A", "parent": "B"}, {"name": "B"}]})",
         "listed before it"},
        {R"({"groups": [{"name": "Master"}, {"name": "Master"}]})", "listed twice"},
        {R"({"groups": [{"volume": 0}]})", "needs a \"name\""},
        {R"({"groups": [{"name": "M"}], "snapshots": [{"name": "s", "volumes": {"X": 0}}]})", "not a group"},
        {R"({"groups": [{"name": "M"}], "snapshots": [{"name": "s"}, {"name": "s"}]})", "listed twice"},
        {R"({"groups": [{"name": "M"}], "snapshots": [{"name": "s"}], "startSnapshot": "t"})",
         "not a snapshot"},
    };
    for (const Case& c : cases)
    {
        try
        {
            // A parse that returns falls through to the failure below. An exception of another
            // type is not caught here, and the test framework reports it as a failure.
            AudioMixer::Parse(c.json, "Resources/Audio/Broken.mixer.json");
            ADD_FAILURE() << c.json << ": no error";
        }
        catch (const Engine::AssetError& e)
        {
            const std::string message = e.what();
            // Searching backwards from position 0 can match only at the start, so this checks that
            // the message begins with the file name.
            EXPECT_EQ(message.rfind("Resources/Audio/Broken.mixer.json: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.problem), std::string::npos) << c.json << " -> " << message;
        }
    }
}

// The 8 data bytes follow a 44-byte header, making 52 in all; the RIFF size field leaves out its
// first 8 bytes and so holds 44. Each sample is 0x4000, low byte first: 16384 / 32768 = 0.5.
std::string ShortWav()
{
    // 16-bit mono, 4 frames of half scale.
    const unsigned char bytes[] = {'R', 'I', 'F',  'F',  44,   0, 0,    0, 'W',  'A', 'V',  'E',  'f',
                                   'm', 't', ' ',  16,   0,    0, 0,    1, 0,    1,   0,    0x44, 0xAC,
                                   0,   0,   0x88, 0x58, 0x01, 0, 2,    0, 16,   0,   'd',  'a',  't',
                                   'a', 8,   0,    0,    0,    0, 0x40, 0, 0x40, 0,   0x40, 0,    0x40};
    // The length is passed because the bytes contain zeros, and a string built from the pointer
    // alone would end at the first one.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// 16-bit mono: `frames` frames of a ramp, frame i at i/32768.
std::string RampWav(uint32_t frames)
{
    std::string b = "RIFF";
    // Appends the low bytes of a value, least significant first, as WAV stores numbers: 44100 in 4
    // bytes becomes 44 AC 00 00.
    auto put = [&b](uint32_t v, int bytes)
    {
        for (int i = 0; i < bytes; ++i)
            b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    // 36 is the 44-byte header less the 8 bytes the RIFF size does not count. For 3,000 frames the
    // field holds 6036.
    put(36 + 2 * frames, 4);
    b += "WAVEfmt ";
    put(16, 4), put(1, 2), put(1, 2), put(44100, 4), put(88200, 4), put(2, 2), put(16, 2);
    b += "data";
    put(2 * frames, 4);
    // Samples are signed 16-bit, so the ramp holds for at most 32768 frames; beyond that the
    // values would turn negative.
    for (uint32_t i = 0; i < frames; ++i)
        put(i, 2);
    return b;
}

TEST(AudioMixer, ALoadedClipDecodesInLoadWorkStepsOrAheadOfAFirstPlayThatComesFirst)
{
    AssetTestKit::AssetFolder assets;
    assets.Resource("Sounds/Ramp.wav", RampWav(3000));
    assets.Resource("Sounds/Other.wav", RampWav(30000)); // longer than a play's head
    Engine::Testing::World world(1.0 / 60, {720.0f, 1280.0f}, assets.Path());
    Engine::RegisterEngineTypes();
    // With no time budget the amount decoded per frame does not depend on the machine's speed, so
    // the step counts below can be relied on.
    Engine::SceneManager::SetAsyncLoadBudget(0.0); // one step a frame end

    const auto clip = Engine::Resources::Load<Engine::AudioClip>("Sounds/Ramp");
    ASSERT_TRUE(clip);
    EXPECT_FALSE(clip->Internal_Decoded()) << "the load itself decodes nothing";
    world.Step(1);
    EXPECT_FALSE(clip->Internal_Decoded()) << "3,000 samples take more than one step";
    // Counting starts at 1 for the step already taken. The limit of 100 ends the loop if the load
    // work never finishes.
    int frames = 1;
    while (Engine::SceneManager::HasLoadWork() && frames < 100)
        world.Step(1), ++frames;
    ASSERT_TRUE(clip->Internal_Decoded());
    EXPECT_GT(frames, 2);
    const Engine::Audio::ClipData& data = *clip->Internal_Data();
    ASSERT_EQ(data.samples.size(), 3000u);
    // The indices take both ends of the clip and the neighbours 255 and 256, so a gap, repeat or
    // shift between those would show.
    for (size_t i : {size_t{0}, size_t{255}, size_t{256}, size_t{2999}})
        EXPECT_FLOAT_EQ(data.samples[i], static_cast<float>(i) / 32768.0f) << "sample " << i;

    // A play before the steps are through decodes a head at once, and frame ends decode the rest ahead of
    // the voice (along with the load work): the same samples.
    const auto other = Engine::Resources::Load<Engine::AudioClip>("Sounds/Other");
    world.Step(1);
    ASSERT_FALSE(other->Internal_Decoded());
    auto& source = Engine::GameObject::Create("Speaker").AddComponent<Engine::AudioSource>();
    source.SetClip(other);
    source.Play();
    EXPECT_FALSE(other->Internal_Decoded());
    EXPECT_EQ(other->Internal_Data(), other->Internal_Data()) << "one buffer, decoded or not";
    // At 30,000 frames with about 19,000 left, the play's head covered about 11,000. Five steps
    // must fall short and the sixth must finish.
    world.Step(5);
    EXPECT_FALSE(other->Internal_Decoded())
        << "19,000 frames left take six frame ends at the top pitch's pace";
    world.Step(1);
    ASSERT_TRUE(other->Internal_Decoded());
    const Engine::Audio::Samples& samples = other->Internal_Data()->samples;
    ASSERT_EQ(samples.size(), 30000u);
    // Both ramps hold i / 32768 at frame i, so the short clip, decoded by load steps alone, must
    // equal the first 3,000 samples of the long one.
    EXPECT_TRUE(std::equal(data.samples.begin(), data.samples.end(), samples.begin()));
    for (size_t i : {size_t{11025}, size_t{11026}, size_t{29999}})
        EXPECT_FLOAT_EQ(samples[i], static_cast<float>(i) / 32768.0f) << "sample " << i;
    // The play's decoding finished the clip while a load step was still queued. That step needs
    // one more frame end to find nothing left to do.
    world.Step(1);
    EXPECT_FALSE(Engine::SceneManager::HasLoadWork()) << "the step left for a decoded clip ends";
}

TEST(AudioMixer, FilesNameClipsAndGroupsThatSourcesLoadAndCopy)
{
    AssetTestKit::AssetFolder assets;
    assets.Resource("Sounds/Beep.wav", ShortWav());
    // The file exists but stops after its tag. Loading it must throw, while a path with no file,
    // checked further down, gives an empty result.
    assets.Resource("Sounds/Broken.wav", "RIFF");
    assets.Resource("Audio/Game.mixer.json", R"({"groups": [{"name": "Master"}, {"name": "SFX"}]})");
    assets.Resource("Prefabs/Speaker.prefab.json", R"({"name": "Speaker", "components": [{
        "type": "Engine::AudioSource", "m_clip": {"asset": "Sounds/Beep"}, "m_volume": 0.25, "m_loop": true,
        "m_outputAudioMixerGroup": {"asset": "Audio/Game", "group": "SFX"}}]})");
    assets.Resource("Prefabs/Lost.prefab.json", R"({"name": "Lost", "components": [{
        "type": "Engine::AudioSource", "m_outputAudioMixerGroup": {"asset": "Audio/Game", "group": "Nope"}}]})");
    Engine::Testing::World world(1.0 / 60, {720.0f, 1280.0f}, assets.Path());
    Engine::RegisterEngineTypes();

    const auto clip = Engine::Resources::Load<Engine::AudioClip>("Sounds/Beep");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Samples(), 4);
    EXPECT_EQ(clip->Frequency(), 44100);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_FALSE(clip->Internal_Decoded()) << "the header tells the length; samples wait for a play";
    EXPECT_THROW(Engine::Resources::Load<Engine::AudioClip>("Sounds/Broken"), Engine::AssetError);
    EXPECT_FALSE(Engine::Resources::Load<Engine::AudioClip>("Sounds/Missing"));

    const auto speaker = Engine::Resources::Load<Engine::GameObject>("Prefabs/Speaker");
    ASSERT_TRUE(speaker);
    auto& source = *Engine::Instantiate(speaker).GetComponent<Engine::AudioSource>();
    // The prefab's reference and the direct load must yield the same clip object, not two equal
    // ones. The mixer group is held to the same rule below.
    EXPECT_EQ(source.Clip().Get(), clip.Get());
    EXPECT_FLOAT_EQ(source.Volume(), 0.25f);
    EXPECT_TRUE(source.Loop());
    EXPECT_FALSE(clip->Internal_Decoded()) << "a source built with the clip does not decode it";
    const auto mixer = Engine::Resources::Load<AudioMixer>("Audio/Game");
    EXPECT_EQ(source.OutputAudioMixerGroup().Get(), mixer->FindGroup("SFX").Get());

    // Capture starts before the play so that the first mixed frames are included.
    AudioTestKit::Device().StartCapture();
    source.Play();
    world.Step(1);
    // The clip's 0.5 times the prefab's volume of 0.25 is 0.125, with the SFX group at unity gain.
    EXPECT_FLOAT_EQ(AudioTestKit::Peak(AudioTestKit::Device().TakeCaptured()), 0.125f)
        << "the loaded fields reach the audio thread";
    EXPECT_TRUE(clip->Internal_Decoded());

    try
    {
        // A reference to an unknown group makes the whole prefab fail to load instead of leaving
        // the source without a group.
        Engine::Resources::Load<Engine::GameObject>("Prefabs/Lost");
        ADD_FAILURE() << "a group the mixer lacks loaded";
    }
    catch (const Engine::AssetError& e)
    {
        EXPECT_NE(std::string(e.what()).find("no group \"Nope\""), std::string::npos) << e.what();
    }
}
} // namespace
