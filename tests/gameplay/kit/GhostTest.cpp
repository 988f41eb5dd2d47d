/*
 * Records ghosts through GhostManager, saves and reloads them as files, and replays them through
 * GhostPlayer, checking each stage by its frames, file sizes, log text or reported poses. The
 * Ghosts fixture owns a test world with a fixed frame length, captures the engine log and writes
 * ghost files straight from encoded bytes. GhostsInLongFrames and GhostPlayback change only the
 * frame length and the set-up, so that a number of world steps translates directly into recorded
 * or replayed seconds. In playback, the player drives a GhostCopy on the same object, which stores
 * what it is told and supplies the answers a test has set.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/scene/Transform.h"
#include "engine/testing/World.h"
#include "engine/time/Time.h"
#include "gameplay/kit/GhostManager.h"
#include "gameplay/kit/GhostPlayer.h"
#include "gameplay/kit/IGhostPlayerInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace PXGameplayTest
{
// Takes the replayed poses and events, and answers the player's questions as set.
class GhostCopy : public Engine::Behaviour, public PXGameplay::IGhostPlayerInterface
{
public:
    std::vector<Engine::Vec3> positions;
    std::vector<int32_t> events;
    int finished = 0;
    // Counts the questions, so a test can tell a value that was ignored from one that was never
    // asked for.
    int rubberBandAsked = 0;
    float rubberBand = 1.0f;
    bool moving = true;

    void SetRecordData(Engine::Vec3 position, Engine::Quat) override { positions.push_back(position); }
    void TriggerEvent(int32_t recordedEvent) override { events.push_back(recordedEvent); }
    void Finish() override { ++finished; }
    bool IsMoving() override { return moving; }
    // The comma operator counts the call first and then returns the set value.
    float RubberbandingValue() override { return ++rubberBandAsked, rubberBand; }
};
} // namespace PXGameplayTest

namespace
{
using Engine::Vec3;
using PXGameplay::Frame;
using PXGameplay::GhostData;
using PXGameplay::GhostManager;
using PXGameplay::GhostPlayer;
namespace fs = std::filesystem;

const Engine::Quat IDENTITY = Engine::Math::IdentityQuat();

// The recording time follows from the frame count: 3 frames at 10 per second give 0.3 s.
GhostData Ghost(std::vector<Frame> frames, float frameRate = 10.0f)
{
    GhostData data;
    // The size has to be read before the frames are moved out below.
    data.m_recordingTime = static_cast<float>(frames.size()) / frameRate;
    data.m_frameRate = frameRate;
    data.m_frames = std::move(frames);
    return data;
}

class Ghosts : public ::testing::Test
{
protected:
    // The world is the first member, so it exists before the manager is looked up. The log string
    // is also built before the listener that appends to it is registered.
    explicit Ghosts(double frameDelta = 1.0 / 60.0) : world(frameDelta)
    {
        Engine::Log::SetConsoleEnabled(false);
        token = Engine::Log::AddListener([this](const std::string& message, const std::string&,
                                                Engine::LogType) { log += message + "\n"; });
        manager = GhostManager::Instance().Get();
    }
    ~Ghosts() override
    {
        // The listener captures this fixture, so it must be gone before the log string is
        // destroyed. Console output is global and is switched back on for later tests.
        Engine::Log::RemoveListener(token);
        Engine::Log::SetConsoleEnabled(true);
    }
    // A ghost file as SaveGhostData leaves it.
    void WriteGhost(int32_t track, int32_t ghost, const GhostData& data)
    {
        const fs::path path = GhostManager::SavedGhostPath(manager->GhostFileName(track, ghost));
        // An output stream does not create missing folders, so opening the file would fail without
        // this.
        fs::create_directories(path.parent_path());
        const std::vector<uint8_t> bytes = GhostManager::Encode(data);
        // The stream is a temporary that closes at the end of the statement, so the whole file is
        // on disk when the helper returns.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    double Now() const { return Engine::Time::TimeSinceLevelLoad(); }

    Engine::Testing::World world;
    GhostManager* manager = nullptr;
    std::string log;
    int token = 0;
};

TEST_F(Ghosts, TwoSecondsAtThirtyFramesFromSixtyAreSixtyOneFrames)
{
    manager->StartRecording({0, 0, 0}, IDENTITY);
    const double start = Now();
    float x = 0.0f;
    while (Now() - start < 2.0)
    {
        world.Step();
        manager->Record({x += 0.1f, 0, 0}, IDENTITY);
    }
    // Two seconds at 30 frames per second give 60 frames, plus the one for the starting pose. Only
    // about every second Record call adds a frame.
    EXPECT_EQ(manager->RecordedFrames().size(), 61u);
}

// 0.375 s and the 1/8 s frame interval are both exact in binary, so the count of three does not
// hang on rounding.
class GhostsInLongFrames : public Ghosts
{
protected:
    GhostsInLongFrames() : Ghosts(0.375) {}
};

TEST_F(GhostsInLongFrames, ALongFrameWritesInterpolatedFramesWithTheEventsOnTheFirst)
{
    manager->SetFrameRate(8.0f); // a frame every 1/8 s: three in each 3/8 s game frame
    manager->StartRecording({0, 0, 0}, IDENTITY);
    world.Step();
    manager->RecordEvent(2);
    manager->RecordEvent(5);
    manager->Record({3, 0, 0}, IDENTITY);
    const std::vector<Frame>& frames = manager->RecordedFrames();
    ASSERT_EQ(frames.size(), 4u);
    const float xs[] = {0, 1, 2, 3};
    // The events since the last Record are gathered into one bit mask: events 2 and 5 give 4 + 32
    // = 36. It belongs to the first new frame only, so the interpolated frames after it do not
    // repeat the events.
    const int32_t masks[] = {0, (1 << 2) | (1 << 5), 0, 0};
    for (size_t k = 0; k < 4; ++k)
    {
        EXPECT_NEAR(frames[k].position.x, xs[k], 1e-5f) << k;
        EXPECT_EQ(frames[k].frameEvent, masks[k]) << k;
    }
    // Events are bit numbers from 0 to 30; 31 would land on the sign bit of the int32_t mask.
    EXPECT_THROW(manager->RecordEvent(31), std::out_of_range);
    EXPECT_THROW(manager->RecordEvent(-1), std::out_of_range);
}

TEST_F(Ghosts, ASavedRecordingIsTwentyPlusThirtyTwoBytesAFrameAndReadsBackEqual)
{
    manager->StartRecording({1, 2, 3}, IDENTITY);
    for (int frame = 0; frame < 10; ++frame)
    {
        world.Step();
        // Bit 30 is the highest number accepted. A single power of two is exact in a float, so
        // this mask can come back unchanged.
        if (frame == 4)
            manager->RecordEvent(30);
        manager->Record({1.0f + frame, 2, 3}, Engine::Math::Euler(0, 9.0f * frame, 0));
    }
    manager->FinishRecording(4);
    EXPECT_TRUE(manager->IsRecording()) << "finishing saves and leaves recording on";
    // A copy, so the comparison below does not depend on what the manager does with its own list
    // while loading.
    const std::vector<Frame> recorded = manager->RecordedFrames();

    const fs::path file = world.DataFolder() / "Resources/GhostData/Track_l4_g0.bytes";
    ASSERT_TRUE(fs::exists(file));
    // The 20 bytes are the header and each frame takes 32, so six frames would make 212 bytes.
    EXPECT_EQ(fs::file_size(file), 20 + 32 * recorded.size());
    const std::optional<GhostData> read = manager->LoadGhostData("Track_l4_g0");
    ASSERT_TRUE(read) << log;
    EXPECT_EQ(read->m_fileName, "Track_l4_g0");
    EXPECT_FLOAT_EQ(read->m_frameRate, 30.0f);
    EXPECT_EQ(read->m_frames, recorded);
    EXPECT_TRUE(std::any_of(read->m_frames.begin(), read->m_frames.end(),
                            [](const Frame& f) { return f.frameEvent == 1 << 30; }))
        << "the highest event survives the float";
}

TEST_F(Ghosts, TheListStopsAtTheFirstGapAndANewRecordingNeverOverwrites)
{
    const GhostData data = Ghost({Frame{}, Frame{}});
    for (int32_t ghost : {0, 1, 3})
        WriteGhost(7, ghost, data);
    manager->BuildRandomisedListOfFilenamesForLevel(7);
    // The list is shuffled, so the names are sorted before they are compared.
    std::vector<std::string> names = manager->RandomisedFileNames();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Track_l7_g0", "Track_l7_g1"}));

    // The first recording takes the gap, the next one steps over ghost 3.
    manager->StartRecording({}, IDENTITY);
    // One recording is saved twice. The first save fills slot 2, so the second finds 0 to 3 taken
    // and lands on 4.
    EXPECT_EQ(manager->SaveGhostData(7), "Track_l7_g2");
    EXPECT_EQ(manager->SaveGhostData(7), "Track_l7_g4");
    EXPECT_EQ(fs::file_size(GhostManager::SavedGhostPath("Track_l7_g3")), 20u + 2 * 32u)
        << "ghost 3 untouched";
}

TEST_F(Ghosts, DrawingMoreGhostsThanThereAreCyclesTheShuffledListInOrder)
{
    for (int32_t ghost = 0; ghost < 4; ++ghost)
        WriteGhost(2, ghost, Ghost({Frame{}, Frame{}}));
    // A fixed seed makes the shuffle the same on every run.
    Engine::Random::InitState(11);
    manager->BuildRandomisedListOfFilenamesForLevel(2);
    std::vector<std::string> first, second;
    for (int k = 0; k < 4; ++k)
        first.push_back(manager->RandomGhostFilename());
    for (int k = 0; k < 4; ++k)
        second.push_back(manager->RandomGhostFilename());
    // Draws five to eight wrap round to the start of the list without a new shuffle.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, manager->RandomisedFileNames());
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"Track_l2_g0", "Track_l2_g1", "Track_l2_g2", "Track_l2_g3"}));
    ASSERT_TRUE(manager->LoadRandomGhostData());
}

TEST_F(Ghosts, TheReaderRefusesAnythingButAWholeFile)
{
    std::vector<Frame> frames(3);
    frames[1].position = {1, 2, 3};
    frames[2].frameEvent = 6;
    const std::vector<uint8_t> whole = GhostManager::Encode(Ghost(frames));
    std::string problem;
    ASSERT_TRUE(GhostManager::Decode(whole, problem)) << problem;

    // The whole file is 20 + 3 * 32 = 116 bytes, so every length from 0 to 115 must be refused.
    for (size_t length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(GhostManager::Decode(std::span(whole).first(length), problem)) << "cut at " << length;

    const auto withCount = [&](int32_t count)
    {
        std::vector<uint8_t> bytes = whole;
        // The frame count is an int32_t at byte 16, behind two 8-byte doubles.
        std::memcpy(bytes.data() + 16, &count, sizeof count);
        return bytes;
    };
    // 4 is one frame more than the bytes hold. The two extremes would wrap if multiplied by 32 in
    // 32 bits: the smallest int32_t becomes 0 and would seem to fit. It is written as a
    // subtraction because 2147483648 does not fit an int.
    for (int32_t count : {-1, 4, 0x7fffffff, -0x7fffffff - 1})
        EXPECT_FALSE(GhostManager::Decode(withCount(count), problem)) << count;
    EXPECT_TRUE(GhostManager::Decode(withCount(2), problem)) << "fewer frames than room is still a file";

    // The header's numbers are kept as float: the reader refuses what has no usable float.
    struct Header { double recordingTime; double frameRate; bool read; };
    // The largest float is about 3.4e38 and the smallest above zero about 1.4e-45, so 1e39 has no
    // finite float and 1e-50 rounds to 0.
    const Header headers[] = {
        {0.3, 10.0, true},
        {0.3, 4e-318, false}, // positive, but 0 as a float: the replay would never move
        {0.3, 1e-50, false},  // likewise
        {0.3, 0.0, false},
        {0.3, -10.0, false},
        {0.3, 1e39, false}, // beyond the float range
        {0.3, std::numeric_limits<double>::quiet_NaN(), false},
        {1e39, 10.0, false},
        {-std::numeric_limits<double>::infinity(), 10.0, false},
        {std::numeric_limits<double>::quiet_NaN(), 10.0, false},
        {-2.0, 10.0, true}, // an odd time, but a number
    };
    for (const Header& h : headers)
    {
        // Each case starts from the whole file again, so only the time at byte 0 and the rate at
        // byte 8 can decide the result.
        std::vector<uint8_t> bytes = whole;
        std::memcpy(bytes.data(), &h.recordingTime, sizeof h.recordingTime);
        std::memcpy(bytes.data() + 8, &h.frameRate, sizeof h.frameRate);
        EXPECT_EQ(GhostManager::Decode(bytes, problem).has_value(), h.read)
            << "time " << h.recordingTime << ", rate " << h.frameRate << ": " << problem;
    }

    // Random bytes of every length: refused or read, never read past their end (the sanitizer
    // build watches the reads).
    Engine::Random::InitState(3);
    for (int trial = 0; trial < 2000; ++trial)
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(Engine::Random::Range(0, 120)));
        for (uint8_t& byte : bytes)
            byte = static_cast<uint8_t>(Engine::Random::Range(0, 256));
        // Four random bytes rarely form a count that fits, so half the trials get a small one to
        // bring the reader as far as the frames. Shorter inputs have no room for the count.
        if (bytes.size() >= 20 && trial % 2 == 0)
        {
            const int32_t count = Engine::Random::Range(0, 4); // a plausible count, random frames
            std::memcpy(bytes.data() + 16, &count, sizeof count);
        }
        if (const auto data = GhostManager::Decode(bytes, problem))
        {
            // Whatever is accepted must fit in the input: 116 bytes can yield at most three
            // frames.
            EXPECT_LE(20 + 32 * data->m_frames.size(), bytes.size());
        }
    }

    // Through the loader: one clear line, and no ghost.
    const fs::path file = GhostManager::SavedGhostPath("Track_l9_g0");
    fs::create_directories(file.parent_path());
    // 50 bytes hold the header and 30 bytes of the first frame, so the file opens but cannot be
    // read in full. Ghost 5 below was not written at all and gives the other message.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(whole.data()), 50);
    EXPECT_FALSE(manager->RetrieveGhostData("Track_l9_g0"));
    EXPECT_NE(log.find("\n Cannot read from file."), std::string::npos) << log;
    EXPECT_FALSE(manager->RetrieveGhostData("Track_l9_g5"));
    EXPECT_NE(log.find("\n Cannot open file."), std::string::npos) << log;
}

// A player at (10, 0, 0) replaying through a copy every frame of 0.02 s.
class GhostPlayback : public Ghosts
{
protected:
    GhostPlayback() : Ghosts(0.02)
    {
        Engine::GameObject& object = Engine::GameObject::Create("Ghost");
        object.Transform().SetPosition({10, 0, 0});
        copy = &object.AddComponent<PXGameplayTest::GhostCopy>();
        player = &object.AddComponent<GhostPlayer>();
        // Playback runs on game frames here, so 50 steps of 0.02 s are one second of replay at
        // normal speed.
        player->SetFixedUpdate(false);
        player->RegisterAiController(*copy);
    }
    // Frames 1 s apart along X: frame k at x = k.
    void Play(int32_t frameCount, bool rubberBanding)
    {
        // At least three frames are needed, because frame 2 is given events below.
        std::vector<Frame> frames(static_cast<size_t>(frameCount));
        for (int32_t k = 0; k < frameCount; ++k)
            frames[static_cast<size_t>(k)].position = {static_cast<float>(k), 0, 0};
        // Bits 0 and 3 make the mask 9, which the player has to split into two separate events.
        frames[2].frameEvent = (1 << 0) | (1 << 3);
        frames[0].frameEvent = 1 << 4; // frame 0's events are never fired
        manager->SetUseRubberBandingOnPlay(rubberBanding);
        GhostPlayer::SendGhostResetEvent();
        player->StartPlayback(Ghost(std::move(frames), 1.0f));
    }

    PXGameplayTest::GhostCopy* copy = nullptr;
    GhostPlayer* player = nullptr;
};

TEST_F(GhostPlayback, RubberBandingSpeedsThePlaybackByTheControllersValue)
{
    struct Case
    {
        bool rubberBanding;
        float expectedTime;
    };
    // Fifty steps last 1 s, so a value of 1.2 gives 1.2 s of playback. The second case keeps 1.2
    // set on the controller and must still reach only 1.0 s.
    for (const Case c : {Case{true, 1.2f}, Case{false, 1.0f}})
    {
        copy->rubberBand = 1.2f;
        copy->rubberBandAsked = 0;
        Play(10, c.rubberBanding);
        world.Step(50);
        EXPECT_NEAR(player->PlaybackTime(), c.expectedTime, 1e-4f) << c.rubberBanding;
        EXPECT_EQ(copy->rubberBandAsked > 0, c.rubberBanding);
    }
    copy->moving = false;
    // Compared exactly afterwards, since a held replay adds no time at all.
    const float held = player->PlaybackTime();
    world.Step(10);
    EXPECT_EQ(player->PlaybackTime(), held) << "a controller that is not moving holds the replay";
}

TEST_F(GhostPlayback, TheFirstThreeSecondsBlendFromWhereThePlayerStood)
{
    Play(10, false);
    world.Step(75); // 1.5 s: the ghost is at x = 1.5, halfway through the blend from x = 10
    ASSERT_FALSE(copy->positions.empty());
    // Halfway through the 3 s blend: 10 + (1.5 - 10) * 0.5 = 5.75.
    EXPECT_NEAR(copy->positions.back().x, 10.0f + (1.5f - 10.0f) * 0.5f, 1e-3f);
    world.Step(100); // 3.5 s: past the blend
    EXPECT_NEAR(copy->positions.back().x, 3.5f, 1e-3f);
    EXPECT_EQ(copy->events, (std::vector<int32_t>{0, 3})) << "frame 2's events, lower numbers first";
}

TEST_F(GhostPlayback, PlaybackEndsWhenTheLastFrameIsReached)
{
    Play(4, false);
    world.Step(145); // 2.9 s: frames 2 and 3 are the pair
    EXPECT_EQ(copy->finished, 0);
    EXPECT_TRUE(player->HasData());
    world.Step(8); // past 3 s, where the lower frame would be the last one
    EXPECT_EQ(copy->finished, 1);
    EXPECT_FALSE(player->HasData());
    // Finishing also stops the poses, so ten more steps must leave this count unchanged.
    const size_t shown = copy->positions.size();
    world.Step(10);
    EXPECT_EQ(copy->positions.size(), shown);
}
} // namespace
