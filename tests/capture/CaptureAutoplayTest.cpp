#include "capture/CaptureAutoplay.h"
#include "capture/CPICompletedEvent.h"

#include "gameplay/kit/TouchArea.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
using Press = PXGameplay::TouchArea::PressType;

struct PressLog
{
    std::vector<std::pair<int, Press>> presses;
    int frame = 0;
    void OnInput(Press press) { presses.emplace_back(frame, press); }
};

TEST(CaptureAutoplay, HoldsTwoSecondsReleasesHalfASecondUntilCompleteThenShowsTheOverlay)
{
    PressLog log;
    const PXGameplay::TouchArea::InputEvent listener{&log, &PressLog::OnInput};
    PXGameplay::TouchArea::Input.Add(listener);
    {
        CaptureAutoplay autoplay(30.0);
        for (; log.frame < 160; ++log.frame)
            autoplay.BeforeFrame();
        const std::vector<std::pair<int, Press>> pattern{
            {0, Press::DOWN}, {60, Press::UP}, {75, Press::DOWN}, {135, Press::UP}, {150, Press::DOWN}};
        EXPECT_EQ(log.presses, pattern);

        CPICompletedEvent::SendLevelCompleteEvent();
        EXPECT_TRUE(autoplay.Completed());
        int overlayFrames = 0;
        for (; !autoplay.Done() && overlayFrames < 1000; ++overlayFrames, ++log.frame)
            autoplay.BeforeFrame();
        EXPECT_EQ(overlayFrames, 46); // 1.5 s at 30 frames per second, then the frame that ends it
        EXPECT_EQ(log.presses.size(), pattern.size()); // the finger stays as it was once complete
    }
    // Ending while held lifts the finger, so nothing is left pressed.
    ASSERT_FALSE(log.presses.empty());
    EXPECT_EQ(log.presses.back().second, Press::UP);
    PXGameplay::TouchArea::Input.Remove(listener);
}
} // namespace
