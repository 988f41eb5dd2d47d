/*
 * Plays scripted pointer strokes to a swipe detector in a simulated world and compares the events
 * it raises with a table. For one case, a press, evenly spaced moves and a release each get their
 * own 0.01 s frame, so the frame count sets the stroke's speed.
 */
#include "gameplay/kit/SwipeDetector.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/testing/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{
using Engine::Vec2;

TEST(SwipeDetector, RecognisesFourDirectionsByAngleDistanceAndSpeed)
{
    struct Case
    {
        const char* what;
        Vec2 stroke; // pixels from the press point
        int frames;  // between press and release, 0.01 s each
        std::string expected;
    };
    // The speed cases lie on both sides of the limit: 100 px in 0.1 s (1000 px/s) must be ignored,
    // 600 px in 0.3 s (2000 px/s) must count. The 45 degree strokes are 141 px long at about 2800
    // px/s, so only their angle can rule them out.
    const Case cases[] = {
        {"100 left in 0.05 s", {-100.0f, 0.0f}, 5, "left"},
        {"100 left in 0.1 s is 1000 px/s", {-100.0f, 0.0f}, 10, ""},
        {"right", {100.0f, 0.0f}, 5, "right"},
        {"up", {0.0f, 100.0f}, 5, "up"},
        {"down", {0.0f, -100.0f}, 5, "down"},
        {"long and slow enough", {-600.0f, 0.0f}, 30, "left"},
        {"40 degrees off left", {-76.6f, 64.3f}, 5, "left"},
        {"40 degrees off up, toward right", {64.3f, 76.6f}, 5, "up"},
        {"40 degrees off down", {-64.3f, -76.6f}, 5, "down"},
        {"45 degrees between up and right", {100.0f, 100.0f}, 5, ""},
        {"45 degrees between down and left", {-100.0f, -100.0f}, 5, ""},
        {"fast but only 50 px", {-50.0f, 0.0f}, 1, ""},
        {"exactly 60 px is not farther than 60", {0.0f, 60.0f}, 2, ""},
    };
    for (const Case& c : cases)
    {
        Engine::Testing::World world(0.01);
        auto& detector = Engine::GameObject::Create("Swipes").AddComponent<SwipeDetector>();
        // Listeners append instead of assigning, so a swipe raised twice or in two directions
        // fails the comparison too.
        std::string heard;
        detector.OnSwipeLeft().AddListener([&] { heard += "left"; });
        detector.OnSwipeRight().AddListener([&] { heard += "right"; });
        detector.OnSwipeUp().AddListener([&] { heard += "up"; });
        detector.OnSwipeDown().AddListener([&] { heard += "down"; });
        world.Step();

        const Vec2 start{500.0f, 600.0f};
        Engine::Input::State().PressButton(0, start);
        world.Step();
        for (int frame = 1; frame < c.frames; ++frame)
        {
            Engine::Input::State().MovePointer(start + c.stroke * (float(frame) / float(c.frames)), 0);
            world.Step();
        }
        Engine::Input::State().ReleaseButton(0, start + c.stroke);
        world.Step();
        EXPECT_EQ(heard, c.expected) << c.what;
    }
}
} // namespace
