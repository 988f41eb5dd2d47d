/*
 * Checks how audio setters treat numbers they cannot use: non-finite ones are refused with an
 * ArgumentError, and finite ones past the range are pulled back to its nearest end. The first test
 * is a table handed to ArgumentCases::Expect, where each row pairs a call on a game object with
 * the exact message it should give. The second test drives a parsed mixer directly, because
 * decibels may be negative and so follow a different rule from source volumes.
 */
#include "AudioTestKit.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioMixerSnapshot.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ArgumentCases.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace
{
using ArgumentCases::Case;
using Engine::AudioSource;
using Engine::GameObject;

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// Adds a new component on every call, so a case that needs several steps on one source keeps the
// returned reference.
AudioSource& Source(GameObject& o)
{
    return o.AddComponent<AudioSource>();
}

TEST(AudioArguments, SourcesRefuseNonFiniteAndNegativeVolumesAndPitches)
{
    Engine::Testing::World world{0.01};
    const std::unique_ptr<Engine::AudioClip> clip = AudioTestKit::ConstantClip(0.5f, 0.1f);
    // A plain pointer that the one-shot case can capture by value; clip keeps the ownership and
    // outlives the table.
    Engine::AudioClip* shot = clip.get();
    ArgumentCases::Expect({
        {"volume NaN", [](GameObject& o) { Source(o).SetVolume(NaN); },
         "AudioSource.volume must be a finite number of at least 0 (got nan)"},
        {"volume +inf", [](GameObject& o) { Source(o).SetVolume(INF); },
         "AudioSource.volume must be a finite number of at least 0 (got inf)"},
        {"volume -inf", [](GameObject& o) { Source(o).SetVolume(-INF); },
         "AudioSource.volume must be a finite number of at least 0 (got -inf)"},
        {"volume negative", [](GameObject& o) { Source(o).SetVolume(-0.25f); },
         "AudioSource.volume must be a finite number of at least 0 (got -0.25)"},
        {"volume silent and full",
         [](GameObject& o)
         {
             // Both ends of the range are accepted and read back exactly, hence the comparison
             // without a tolerance.
             AudioSource& s = Source(o);
             s.SetVolume(0.0f);
             EXPECT_EQ(s.Volume(), 0.0f);
             s.SetVolume(1.0f);
             EXPECT_EQ(s.Volume(), 1.0f);
         },
         ""},
        {"volume above full plays at full",
         [](GameObject& o)
         {
             AudioSource& s = Source(o);
             s.SetVolume(1.5f);
             EXPECT_EQ(s.Volume(), 1.0f);
         },
         ""},
        {"pitch NaN", [](GameObject& o) { Source(o).SetPitch(NaN); },
         "AudioSource.pitch must be a finite number of at least 0 (got nan)"},
        {"pitch negative", [](GameObject& o) { Source(o).SetPitch(-1.0f); },
         "AudioSource.pitch must be a finite number of at least 0 (got -1)"},
        {"pitch above the top plays at the top",
         [](GameObject& o)
         {
             // Zero is a valid pitch, while 10 is accepted and reads back as MAX_PITCH.
             AudioSource& s = Source(o);
             s.SetPitch(0.0f);
             EXPECT_EQ(s.Pitch(), 0.0f);
             s.SetPitch(10.0f);
             EXPECT_EQ(s.Pitch(), AudioSource::MAX_PITCH);
         },
         ""},
        {"one-shot scale NaN", [shot](GameObject& o) { Source(o).PlayOneShot(shot, NaN); },
         "AudioSource.PlayOneShot volumeScale must be a finite number of at least 0 (got nan)"},
        {"delay +inf", [](GameObject& o) { Source(o).PlayDelayed(INF); },
         "AudioSource.PlayDelayed seconds must be a finite number (got inf)"},
        {"time NaN", [](GameObject& o) { Source(o).SetTime(NaN); },
         "AudioSource.time must be a finite number (got nan)"},
    });
}

TEST(AudioArguments, MixerGroupsRefuseNonFiniteDecibelsAndClampTheRest)
{
    Engine::Testing::World world{0.01};
    const std::unique_ptr<Engine::AudioMixer> mixer = Engine::AudioMixer::Parse(
        R"({"groups": [{"name": "Master"}, {"name": "SFX"}], "snapshots": [{"name": "all"}]})", "test mixer");
    Engine::AudioMixerGroup& sfx = *mixer->FindGroup("SFX");

    // Gives the group a known value, so that the check after the loop can tell a refused call from
    // one that stored something.
    sfx.SetVolume(-6.0f);
    const std::pair<float, std::string> refusals[] = {{NaN, "nan"}, {INF, "inf"}, {-INF, "-inf"}};
    for (const auto& [refused, shown] : refusals)
    {
        try
        {
            sfx.SetVolume(refused);
            // Reached only if the call did not throw; the failure is recorded and the loop goes on
            // to the next value.
            ADD_FAILURE() << shown << " accepted";
        }
        catch (const Engine::ArgumentError& e)
        {
            EXPECT_EQ(e.what(), "AudioMixerGroup.volume must be a finite number (got " + shown + ")");
        }
    }
    EXPECT_EQ(sfx.Volume(), -6.0f) << "a refused volume changes nothing";
    // Finite decibels are held between -80 and 20, so -200 becomes -80 and 40 becomes 20.
    sfx.SetVolume(-200.0f);
    EXPECT_EQ(sfx.Volume(), -80.0f) << "below silence is silence";
    sfx.SetVolume(40.0f);
    EXPECT_EQ(sfx.Volume(), 20.0f);
    EXPECT_THROW(mixer->FindSnapshot("all")->TransitionTo(NaN), Engine::ArgumentError);
}
} // namespace
