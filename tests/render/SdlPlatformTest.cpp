/*
 * Checks the SDL platform without a window: what it reports about screen, device and input, and
 * that it can be created again after being destroyed.
 */
#include "engine/platform/SdlPlatform.h"
#include "engine/input/InputState.h"

#include <gtest/gtest.h>

namespace
{
using namespace Engine;

TEST(SdlPlatform, HeadlessReportsItsScreenSafeAreaAndDevice)
{
    SdlPlatformOptions options;
    options.headless = true;
    options.width = 320;
    options.height = 640;
    options.safeAreaTop = 44;
    options.safeAreaBottom = 34;
    SdlPlatform platform(options);
    EXPECT_TRUE(platform.HasGraphics());
    EXPECT_TRUE(platform.IsHeadless());
    EXPECT_EQ(platform.ScreenSize(), Vec2(320, 640));
    // The safe area leaves the notch at the top and the home bar at the bottom; origin bottom-left.
    EXPECT_EQ(platform.SafeArea(), (Rect{0, 34, 320, 640 - 44 - 34}));
    // Insets can change while running, and the safe area must follow at once.
    platform.SetSafeAreaInsets(0, 0);
    EXPECT_EQ(platform.SafeArea(), (Rect{0, 0, 320, 640}));

    const DeviceInfo device = platform.Device();
    EXPECT_EQ(device.model, "Headless");
    // These values depend on the machine running the test, so only loose bounds are checked.
    EXPECT_GE(device.processorCount, 1);
    EXPECT_GT(device.systemMemoryMB, 0);
    EXPECT_FALSE(device.name.empty());
    EXPECT_NE(device.operatingSystem.find("Linux"), std::string::npos);
    // Looks for "3." anywhere in the text, since the version string may have words around the
    // number.
    EXPECT_NE(platform.GLVersion().find("3."), std::string::npos) << platform.GLVersion();

    // No window, no events: nothing to report, nothing fed in.
    InputState input;
    const PlatformEvents events = platform.PollEvents(input);
    input.BeginFrame();
    EXPECT_FALSE(events.quitRequested);
    EXPECT_FALSE(events.paused.has_value());
    EXPECT_FALSE(input.AnyKey());
    platform.SetClipboard("copied");
    EXPECT_EQ(platform.Clipboard(), "copied");
}

TEST(SdlPlatform, ASecondPlatformAfterTheFirstStartsAgain)
{
    SdlPlatformOptions options;
    options.headless = true;
    options.width = 64;
    options.height = 64;
    {
        // The scope destroys the first platform before the second is made, so the second must
        // start from whatever that teardown leaves behind.
        SdlPlatform first(options);
    }
    SdlPlatform second(options);
    EXPECT_EQ(second.ScreenSize(), Vec2(64, 64));
}
} // namespace
