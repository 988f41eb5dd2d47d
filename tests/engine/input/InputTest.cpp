/*
 * Checks the path of input from a scripted simulator through the per-frame state to the static
 * queries. Actions are scripted for numbered frames, Apply feeds those that are due into the
 * state, and BeginFrame makes them visible to the reads. EndFrame then drops what lasts one frame
 * and keeps held fingers. The fixture repeats this cycle with its own state, while the last test
 * uses the shared one and resets it before and after.
 */
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/InputState.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Engine::Input;
using Engine::InputSimulator;
using Engine::InputState;
using Engine::Vec2;

// What a behaviour would see of one finger in one frame.
struct FingerFrame
{
    bool down, held, up;
    friend bool operator==(const FingerFrame&, const FingerFrame&) = default;
};

// Lets the test framework print readable flags when two frame lists differ.
std::ostream& operator<<(std::ostream& os, const FingerFrame& f)
{
    return os << "{down " << f.down << ", held " << f.held << ", up " << f.up << "}";
}

constexpr FingerFrame kIdle{false, false, false};
constexpr FingerFrame kDown{true, true, false};
constexpr FingerFrame kHeld{false, true, false};
// On the release frame the finger no longer counts as held.
constexpr FingerFrame kUp{false, false, true};
constexpr FingerFrame kUpAndDown{true, true, true}; // lifted and landed again within one frame

// Drives frames the way the frame loop does: simulator, BeginFrame, the frame's reads, EndFrame.
class InputFrames : public ::testing::Test
{
protected:
    // Apply must come before BeginFrame, or the actions of this frame would show up one frame
    // late. The read has to sit before EndFrame, which clears the down and up flags.
    template <typename Read> void Step(Read read)
    {
        m_simulator.Apply(m_frame);
        m_state.BeginFrame();
        read();
        m_state.EndFrame();
        // The count goes on across calls in one test, so a script added after Run(4) has to use
        // frame 4 or later to land on its own frame.
        ++m_frame;
    }

    std::vector<FingerFrame> Run(int frames, int finger = 0)
    {
        std::vector<FingerFrame> seen;
        for (int i = 0; i < frames; ++i)
            Step(
                [&] {
                    seen.push_back(
                        {m_state.ButtonDown(finger), m_state.ButtonHeld(finger), m_state.ButtonUp(finger)});
                });
        return seen;
    }

    // Declared before the simulator, which is constructed from it.
    InputState m_state;
    InputSimulator m_simulator{m_state};
    int m_frame = 0;
};
} // namespace

TEST_F(InputFrames, PressHoldRelease)
{
    m_simulator.Press(1, 0, {10, 10}).Release(4, 0, {10, 10});
    // The press lands in frame 1 and the release in frame 4, which leaves frames 2 and 3 as plain
    // holds.
    const std::vector<FingerFrame> expected = {kIdle, kDown, kHeld, kHeld, kUp, kIdle};
    EXPECT_EQ(Run(6), expected);
}

TEST_F(InputFrames, HoldIsHeldUpToItsEndFrame)
{
    // The arguments are first frame, end frame, finger and position. The release falls on frame 5
    // itself, so the finger reads as held in frames 2 to 4.
    m_simulator.Hold(2, 5, 3, {50, 60});
    const std::vector<FingerFrame> expected = {kIdle, kIdle, kDown, kHeld, kHeld, kUp, kIdle};
    EXPECT_EQ(Run(7, 3), expected);
    EXPECT_EQ(Run(1, 0), std::vector<FingerFrame>{kIdle}); // other fingers untouched
    // An end frame equal to the first would leave no frame to hold.
    EXPECT_THROW(m_simulator.Hold(5, 5, 0, {}), std::invalid_argument);
}

TEST_F(InputFrames, QuickTapInOneFrameIsNotLost)
{
    m_simulator.Press(1, 0, {5, 5}).Release(1, 0, {5, 5});
    // A release that follows a press in the same frame is put off to the next one, so a reader
    // sees the down in frame 1 and the up in frame 2.
    const std::vector<FingerFrame> expected = {kIdle, kDown, kUp, kIdle};
    EXPECT_EQ(Run(4), expected);

    // Press, release, press again within one frame: the second landing follows the release.
    m_simulator.Press(5, 1, {}).Release(5, 1, {}).Press(5, 1, {});
    // Run starts at frame 4 here. Frame 5 takes the first press, frame 6 takes the delayed release
    // with the second press, and frame 7 is a hold.
    const std::vector<FingerFrame> again = {kIdle, kDown, kUpAndDown, kHeld};
    EXPECT_EQ(Run(4, 1), again);
}

TEST_F(InputFrames, LiftAndLandInOneFrameReportsBoth)
{
    m_simulator.Press(0, 0, {}).Release(2, 0, {}).Press(2, 0, {});
    // The finger was already down before frame 2, so its release needs no delay and the new press
    // can share the frame.
    const std::vector<FingerFrame> expected = {kDown, kHeld, kUpAndDown, kHeld};
    EXPECT_EQ(Run(4), expected);
}

TEST_F(InputFrames, MouseAxesAreThisFramesMotionScaled)
{
    m_simulator.Press(0, 0, {100, 100})
        .Move(1, 0, {110, 100})
        .Move(1, 0, {130, 80}) // two moves in one frame add up
        .Release(3, 0, {125, 80})
        .Press(4, 0, {500, 500}); // landing somewhere new is not motion
    std::vector<Vec2> axes;
    std::vector<Engine::Vec3> positions;
    for (int i = 0; i < 5; ++i)
        Step(
            [&]
            {
                axes.push_back({Input::MOUSE_AXIS_SCALE * m_state.PointerDelta().x,
                                Input::MOUSE_AXIS_SCALE * m_state.PointerDelta().y});
                positions.push_back({m_state.PointerPosition().x, m_state.PointerPosition().y, 0.0f});
            });
    // Frame 1 moves from (100, 100) to (130, 80), a delta of (30, -20) that scales to (3, -2). In
    // frame 3 the release point counts as motion too: 125 - 130 = -5 gives -0.5.
    const std::vector<Vec2> expectedAxes = {{0, 0}, {3, -2}, {0, 0}, {-0.5f, 0}, {0, 0}};
    // Stops the test on a wrong size, so that the loop can't index past the end.
    ASSERT_EQ(axes.size(), expectedAxes.size());
    for (size_t i = 0; i < axes.size(); ++i)
    {
        EXPECT_FLOAT_EQ(axes[i].x, expectedAxes[i].x) << "frame " << i;
        EXPECT_FLOAT_EQ(axes[i].y, expectedAxes[i].y) << "frame " << i;
    }
    EXPECT_EQ(positions[1], Engine::Vec3(130, 80, 0));
    EXPECT_EQ(positions[4], Engine::Vec3(500, 500, 0));
}

TEST_F(InputFrames, OtherFingersDoNotMoveThePointer)
{
    m_simulator.Press(0, 0, {10, 10}).Press(1, 2, {300, 300}).Move(2, 2, {320, 300});
    // Plays frames 0 and 1, so the step below is frame 2, in which finger 2 moves.
    Run(2);
    Step(
        [&]
        {
            EXPECT_EQ(m_state.PointerDelta(), Vec2(0));
            EXPECT_EQ(m_state.PointerPosition(), Vec2(10, 10));
            EXPECT_EQ(m_state.FingerPosition(2), Vec2(320, 300));
            EXPECT_EQ(m_state.TouchCount(), 2);
        });
}

TEST_F(InputFrames, OutOfRangeFingersReadAsUpAndCannotBeFed)
{
    m_simulator.Press(0, 0, {});
    Step(
        [&]
        {
            // Covers a negative index, the first index past the end and one far beyond it. Reads
            // answer with false or a zero position instead of throwing.
            for (int finger : {-1, InputState::MAX_FINGERS, 1000})
            {
                EXPECT_FALSE(m_state.ButtonDown(finger)) << finger;
                EXPECT_FALSE(m_state.ButtonHeld(finger)) << finger;
                EXPECT_FALSE(m_state.ButtonUp(finger)) << finger;
                EXPECT_EQ(m_state.FingerPosition(finger), Vec2(0)) << finger;
            }
            EXPECT_TRUE(m_state.ButtonHeld(0));
        });
    EXPECT_THROW(m_state.PressButton(InputState::MAX_FINGERS, {}), std::out_of_range);
    EXPECT_THROW(m_state.MovePointer({}, -1), std::out_of_range);
    // The simulator rejects the finger when the script is written, without waiting for frame 3 to
    // be applied.
    EXPECT_THROW(m_simulator.Press(3, 10, {}), std::out_of_range);
    EXPECT_NO_THROW(m_state.PressButton(InputState::MAX_FINGERS - 1, {}));
}

TEST_F(InputFrames, TextBackAndScrollLastOneFrame)
{
    m_simulator.Type(1, "ab").Type(1, "\xC3\xA9").Back(1);
    // Fed straight into the state, so it shows in frame 0, one frame before the scripted text.
    m_state.Scroll({0, 2});
    std::vector<std::string> texts;
    std::vector<bool> back;
    std::vector<bool> any;
    std::vector<float> scroll;
    for (int i = 0; i < 3; ++i)
        Step(
            [&]
            {
                texts.push_back(m_state.Text());
                back.push_back(m_state.BackPressed());
                any.push_back(m_state.AnyKey());
                scroll.push_back(m_state.ScrollDelta().y);
            });
    // Text typed in two calls for one frame is joined in call order.
    EXPECT_EQ(texts, (std::vector<std::string>{"", "ab\xC3\xA9", ""}));
    EXPECT_EQ(back, (std::vector<bool>{false, true, false}));
    // The scroll in frame 0 does not count as a key.
    EXPECT_EQ(any, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(scroll, (std::vector<float>{2, 0, 0}));
}

TEST_F(InputFrames, EndFrameKeepsHeldFingersAndResetForgetsThem)
{
    m_simulator.Press(0, 0, {1, 2}).Press(0, 1, {3, 4});
    Step([] {});
    EXPECT_FALSE(m_state.ButtonDown(0)); // this-frame flags are gone after EndFrame
    EXPECT_TRUE(m_state.ButtonHeld(0));
    // A finger that is still held is enough for AnyKey, even without a new press.
    EXPECT_TRUE(m_state.AnyKey());

    m_state.ReleaseButton(0, {1, 2}); // queued, then forgotten
    m_state.Reset();
    // Would publish the queued release if Reset had left it in place.
    m_state.BeginFrame();
    EXPECT_EQ(m_state.TouchCount(), 0);
    EXPECT_FALSE(m_state.ButtonUp(0));
    EXPECT_EQ(m_state.PointerPosition(), Vec2(0));
}

TEST_F(InputFrames, ApplyCatchesUpOnSkippedFramesAndLateActions)
{
    m_simulator.Press(2, 0, {}).Release(3, 0, {});
    EXPECT_FALSE(m_simulator.Finished());
    // Takes everything scripted for frames up to 5, not just the actions of frame 5.
    m_simulator.Apply(5);
    m_state.BeginFrame();
    EXPECT_TRUE(m_state.ButtonDown(0)); // press and release both arrived, split over two frames
    // Finished speaks of the script only: the state still holds the release, which the next
    // BeginFrame brings out.
    EXPECT_TRUE(m_simulator.Finished());
    m_state.BeginFrame();
    EXPECT_TRUE(m_state.ButtonUp(0));

    m_simulator.Press(1, 0, {}); // added for a frame already past: goes out with the next Apply
    m_simulator.Apply(6);
    m_state.BeginFrame();
    EXPECT_TRUE(m_state.ButtonDown(0));
}

TEST(Input, StaticQueriesReadTheFedState)
{
    InputState& state = Input::State();
    // The state is shared by the whole process, so fingers left over from elsewhere must be
    // cleared first.
    state.Reset();
    InputSimulator simulator; // feeds Input::State() by default
    simulator.Press(0, 0, {200, 100}).Move(1, 0, {210, 95});

    simulator.Apply(0);
    state.BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(Input::MAX_FINGERS));
    EXPECT_EQ(Input::MousePosition(), Engine::Vec3(200, 100, 0));
    EXPECT_EQ(Input::TouchCount(), 1);
    state.EndFrame();

    simulator.Apply(1);
    state.BeginFrame();
    // The pointer moved by (10, -5), and the axis scale of 0.1 makes that 1 and -0.5.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 1.0f);
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), -0.5f);
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse X"), 1.0f);
    EXPECT_FALSE(Input::BackPressedThisFrame());
    EXPECT_EQ(Input::InputString(), "");
    state.EndFrame();

    try
    {
        Input::GetAxis("Horizontal");
        // Reached only if the call above did not throw. The try block is used because the message
        // is checked as well as the type.
        ADD_FAILURE() << "an unknown axis must throw";
    }
    catch (const std::invalid_argument& e)
    {
        EXPECT_STREQ(e.what(), "Input Axis Horizontal is not setup");
    }
    state.Reset();
}
