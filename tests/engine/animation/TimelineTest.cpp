/*
 * Runs a two-second timeline in a world that steps 0.1 s at a time and checks what it does to the
 * objects it drives. The fixture builds the asset in code and gives it to a director, but does not
 * call Play itself. The tests call Play, step the world and compare the recorded calls, the Saw's
 * x and the Logo's active flag with the timeline's time. The last test swaps in an asset read from
 * a file, to cover bindings and warnings.
 */
#include "AnimationTestKit.h"

#include "../assets/AssetTestKit.h"

#include "engine/animation/Timeline.h"
#include "engine/animation/TimelineAsset.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using AnimationTestKit::Receiver;
using Engine::GameObject;
using Engine::Timeline;
using Engine::TimelineAsset;
using Strings = std::vector<std::string>;

// A director with a receiver, a "Saw" child animated from 0.5 s to 1.5 s, cues at 0.25, 1.0 and 1.75 s,
// and a "Logo" child shown from 1.0 to 1.5 s; two seconds long.
class TimelineTest : public ::testing::Test
{
protected:
    TimelineTest()
    {
        AnimationTestKit::RegisterTypes();
        clip = AnimationTestKit::MoveX(1.0f, 0.0f, 10.0f);
        asset = std::make_unique<TimelineAsset>();
        asset->SetName("Intro");
        const int32_t saw = asset->AddTrack("Saw", TimelineAsset::TrackKind::Animation, "Saw");
        asset->AddClip(saw, {clip.get(), 0.5, 1.0, 0.0, 1.0f});
        const int32_t cues = asset->AddTrack("Cues", TimelineAsset::TrackKind::Event);
        // The 1.0 s cue goes in before the 0.25 s one, yet the tests expect the calls in time
        // order, so the order of adding must not matter.
        asset->AddEvent(cues, AnimationTestKit::Call(1.0f, "Hit"));
        asset->AddEvent(cues, AnimationTestKit::CallWith(0.25f, "Count", 1));
        asset->AddEvent(cues, AnimationTestKit::CallWith(1.75f, "Count", 2));
        const int32_t logo = asset->AddTrack("Logo", TimelineAsset::TrackKind::Activation, "Logo");
        asset->AddClip(logo, {{}, 1.0, 0.5, 0.0, 1.0f});
        asset->SetDuration(2.0);

        director = &GameObject::Create("Director");
        receiver = &director->AddComponent<Receiver>();
        // The names match the paths given to the tracks above. Rename one and its track no longer
        // finds its object.
        sawObject = &GameObject::Create("Saw", &director->Transform());
        logoObject = &GameObject::Create("Logo", &director->Transform());
        timeline = &director->AddComponent<Timeline>();
        timeline->SetAsset(asset.get());
    }
    float SawX() const { return sawObject->Transform().LocalPosition().x; }

    // The order counts: the world takes the folder's path when it is built, and members are
    // destroyed in reverse, so the world is gone before the recorder and the folder.
    AssetTestKit::AssetFolder assets;
    AssetTestKit::LogRecorder log;
    Engine::Testing::World world{0.1, {720.0f, 1280.0f}, assets.Path()};
    // The fixture owns the clip and the asset; the track and the timeline are handed plain
    // pointers to them.
    std::unique_ptr<Engine::AnimationClip> clip;
    std::unique_ptr<TimelineAsset> asset;
    GameObject* director = nullptr;
    GameObject* sawObject = nullptr;
    GameObject* logoObject = nullptr;
    Receiver* receiver = nullptr;
    Timeline* timeline = nullptr;
};

TEST_F(TimelineTest, TracksFollowTheScaledTimeAndPausingHoldsThem)
{
    timeline->Play();
    // Ten steps at half speed give 10 * 0.1 * 0.5 = 0.5 s, where the Saw's slot has just begun and
    // x is still the clip's first value.
    Engine::Time::SetTimeScale(0.5f);
    world.Step(10); // 0.5 s of timeline
    EXPECT_NEAR(timeline->Time(), 0.5, 1e-5);
    EXPECT_EQ(receiver->calls, (Strings{"Count 1"}));
    EXPECT_NEAR(SawX(), 0.0f, 1e-4f);
    EXPECT_FALSE(logoObject->ActiveSelf());

    Engine::Time::SetTimeScale(1.0f);
    world.Step(6); // 1.1 s
    EXPECT_EQ(receiver->calls, (Strings{"Count 1", "Hit"}));
    // The clip is 1.1 - 0.5 = 0.6 s into a one-second move from 0 to 10.
    EXPECT_NEAR(SawX(), 6.0f, 1e-3f);
    EXPECT_TRUE(logoObject->ActiveSelf());

    timeline->Pause();
    // Half a second of world time passes, but the timeline's time must stay at 1.1.
    world.Step(5);
    EXPECT_NEAR(timeline->Time(), 1.1, 1e-5);
    EXPECT_EQ(timeline->State(), Timeline::PlayState::Paused);
    timeline->Play(); // resumes
    world.Step(9);    // 2.0 s: the end, held
    EXPECT_EQ(receiver->calls, (Strings{"Count 1", "Hit", "Count 2"}));
    EXPECT_NEAR(SawX(), 10.0f, 1e-4f); // past its slot the clip holds its last moment
    EXPECT_FALSE(logoObject->ActiveSelf());
    // No wrap mode was set, and the asset holds at its end: it still counts as playing, with the
    // time kept at the duration.
    EXPECT_TRUE(timeline->IsPlaying());
    EXPECT_NEAR(timeline->Time(), 2.0, 1e-5);
    EXPECT_TRUE(log.Warnings().empty());
}

TEST_F(TimelineTest, WrapModesDecideWhatHappensAtTheEnd)
{
    int stops = 0;
    timeline->Stopped.Add(Engine::BasicDelegate(this, 1, [&] { ++stops; }));
    asset->SetWrapMode(TimelineAsset::WrapMode::Loop);
    timeline->Play();
    // The second pass begins at 2.0 s, so the time ends at 2.5 - 2.0 = 0.5 and the 0.25 s cue is
    // called a second time.
    world.Step(25); // 2.5 s: once round and into the second pass
    EXPECT_EQ(receiver->calls, (Strings{"Count 1", "Hit", "Count 2", "Count 1"}));
    EXPECT_NEAR(timeline->Time(), 0.5, 1e-4);

    receiver->calls.clear();
    // The mode changes in mid-play and takes effect at the next end, 15 steps on from 0.5 s. The
    // 0.25 s cue already lies behind, so just Hit and Count 2 follow.
    asset->SetWrapMode(TimelineAsset::WrapMode::None);
    world.Step(20); // reaches the end and stops there
    EXPECT_EQ(receiver->calls, (Strings{"Hit", "Count 2"}));
    EXPECT_EQ(timeline->State(), Timeline::PlayState::Stopped);
    EXPECT_EQ(timeline->Time(), 0.0);
    // One stop in all: going round at 2.0 s in the loop did not raise Stopped.
    EXPECT_EQ(stops, 1);
    world.Step(5);
    EXPECT_EQ(receiver->calls.size(), 2u);

    timeline->Play(); // from the start again
    world.Step(3);
    EXPECT_EQ(receiver->calls.back(), "Count 1");
}

TEST_F(TimelineTest, FilesBindTracksByNameOrPathAndWarnAboutWhatIsMissing)
{
    assets.Resource("Animations/Slide.anim.json", R"({"curves": [
        {"property": "localPosition.y", "keys": [[0, 0], [1, 5]]}]})");
    assets.Resource("Timelines/Ad.timeline.json", R"({
        "wrapMode": "Hold",
        "tracks": [
            {"type": "animation", "name": "Hero", "path": "Nowhere", "clips": [{"clip": "Animations/Slide", "start": 0}]},
            {"type": "animation", "name": "Ghost", "path": "Missing", "clips": [{"clip": "Animations/Slide"}]},
            {"type": "animation", "name": "Extra", "clips": [{"clip": "Animations/Absent", "start": 0.5}]},
            {"type": "event", "name": "Cues", "events": [{"time": 0.5, "method": "Note", "string": "go"}]}
        ]
    })");
    Engine::Ref<TimelineAsset> file = Engine::Resources::Load<TimelineAsset>("Timelines/Ad");
    ASSERT_TRUE(file);
    // Slide ends at its last key, 1 s. The slot at 0.5 s whose clip is absent does not make the
    // timeline longer.
    EXPECT_DOUBLE_EQ(file->Duration(), 1.0); // the end of the last slot
    timeline->SetAsset(file);
    timeline->SetGenericBinding("Hero", sawObject); // a binding by name wins over the path
    timeline->Play();
    world.Step(10);
    EXPECT_NEAR(sawObject->Transform().LocalPosition().y, 5.0f, 1e-4f);
    EXPECT_EQ(receiver->calls, (Strings{"Note go"}));
    // Ten steps were played, yet the missing target is reported once and not per frame. Hero's
    // path is wrong too, but its binding keeps it from warning.
    const Strings warnings = log.Warnings();
    ASSERT_EQ(warnings.size(), 2u) << ::testing::PrintToString(warnings);
    // This one comes from reading the file, so it is first; the track is given by its index from
    // 0, and Extra is number 2.
    EXPECT_TRUE(
        AssetTestKit::ContainsAll(warnings[0], {"Ad.timeline.json", "track 2", "\"Animations/Absent\""}));
    EXPECT_TRUE(AssetTestKit::ContainsAll(warnings[1], {"\"Timelines/Ad\"", "\"Ghost\"", "\"Missing\""}));
}
} // namespace
