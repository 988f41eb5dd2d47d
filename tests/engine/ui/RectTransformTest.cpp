/*
 * Checks how anchors, pivot, size delta, anchored position and offsets combine into a rectangle,
 * and that changing one of them keeps the others consistent. Tests place rectangles under a 1242 x
 * 2208 canvas or under a parent of their own and compare world rectangles, whose origin is the
 * lower-left corner of the screen. Apart from the screen size test, results are read straight
 * after the setters, without running a frame. A small counting behaviour covers the notices sent
 * when dimensions change, and the last test turns safe-area pixels into offsets.
 */
#include "UITestKit.h"

#include "engine/core/Behaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <gtest/gtest.h>

namespace
{
using Engine::RectTransform;
using Engine::Vec2;
using Engine::Vec3;
using UITestKit::WorldRect;

class RectTransforms : public UITestKit::UIWorld
{
};

// Values such as -32.9 have no exact float form, so rectangles are compared with a small
// tolerance.
constexpr float EPS = 1e-3f;

// A failure is reported at the lines in this helper, not at the caller, so the text passed in is
// what tells which rectangle was wrong.
void ExpectRect(const Engine::Rect& actual, const Engine::Rect& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, EPS) << what;
    EXPECT_NEAR(actual.y, expected.y, EPS) << what;
    EXPECT_NEAR(actual.width, expected.width, EPS) << what;
    EXPECT_NEAR(actual.height, expected.height, EPS) << what;
}

// The debug menu builder's order: size delta, anchor min, anchor max, local position, anchored
// position, pivot.
RectTransform& BuildLikeTheDebugMenu(RectTransform& rect, Vec2 sizeDelta, Vec2 anchorMin, Vec2 anchorMax,
                                     Vec2 position, Vec2 pivot = {0.5f, 0.5f})
{
    // The size delta is added to the span between the anchors. It is set before the anchors and
    // has to survive their change: with full stretch, a delta of -240 means 240 less than the
    // parent.
    rect.SetSizeDelta(sizeDelta);
    rect.SetAnchorMin(anchorMin);
    rect.SetAnchorMax(anchorMax);
    rect.SetLocalPosition(Vec3(123.0f, -456.0f, 0.0f)); // overwritten by the anchored position
    rect.SetAnchoredPosition(position);
    // Setting the pivot last must leave the anchored position and size delta as they are. The
    // rectangle itself shifts, so that its new pivot point lies at the same anchored position.
    rect.SetPivot(pivot);
    return rect;
}

TEST_F(RectTransforms, RootCanvasCoversTheScreenInPixels)
{
    ExpectRect(WorldRect(CanvasRect()), {0, 0, 1242, 2208}, "canvas");
    EXPECT_EQ(CanvasRect().GetRect().Size(), Vec2(1242.0f, 2208.0f));
}

TEST_F(RectTransforms, StretchedRectangleWithLowerOffsetSitsThatFarUp)
{
    RectTransform& parent = Rect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {600.0f, 1000.0f});
    RectTransform& safe = Rect("Safe", &parent);
    safe.Stretch();
    // With stretched anchors the lower offset moves the bottom edge alone: it rises by 50, the top
    // stays, and the height falls from 1000 to 950.
    safe.SetOffsetMin(Vec2(0.0f, 50.0f));
    const Engine::Rect p = WorldRect(parent);
    ExpectRect(WorldRect(safe), {p.x, p.y + 50.0f, 600.0f, 950.0f}, "bottom inset");
    // The upper offset is measured from the parent's upper-right corner, so an inset from the top
    // is negative. The height becomes 1000 - 50 - 80 = 870.
    safe.SetOffsetMax(Vec2(0.0f, -80.0f));
    ExpectRect(WorldRect(safe), {p.x, p.y + 50.0f, 600.0f, 870.0f}, "both insets");
    EXPECT_EQ(safe.OffsetMin(), Vec2(0.0f, 50.0f));
    EXPECT_EQ(safe.OffsetMax(), Vec2(0.0f, -80.0f));
}

TEST_F(RectTransforms, DebugMenuPanelsLandWhereTheirNumbersSay)
{
    RectTransform& background = BuildLikeTheDebugMenu(Rect("Background"), {0, 0}, {0, 0}, {1, 1}, {0, 0});
    ExpectRect(WorldRect(background), {0, 0, 1242, 2208}, "Background");

    // The height is 2208 - 240 = 1968. Its centre is 20 above the canvas centre, at 1124, so the
    // bottom is 1124 - 984 = 140 and the top 2108.
    RectTransform& container =
        BuildLikeTheDebugMenu(Rect("MenuContainer", &background), {0, -240}, {0, 0}, {1, 1}, {0, 20});
    ExpectRect(WorldRect(container), {0, 140, 1242, 1968}, "MenuContainer");

    // 1968 - 120 gives 1848, centred 60 below the container's centre: 1064 - 924 is 140 again. The
    // space is thus taken from the top alone, which leaves a strip of 120 for the header row.
    RectTransform& pages =
        BuildLikeTheDebugMenu(Rect("PagesContainer", &container), {0, -120}, {0, 0}, {1, 1}, {0, -60});
    ExpectRect(WorldRect(pages), {0, 140, 1242, 1848}, "PagesContainer");

    // Anchored to a single point, the container's top-left corner at height 2108. The position is
    // that of the centre, so half the size comes off: 229 - 100 = 129 across.
    RectTransform& previous =
        BuildLikeTheDebugMenu(Rect("PreviousPage", &container), {200, 100}, {0, 1}, {0, 1}, {229, -61});
    ExpectRect(WorldRect(previous), {129, 2108 - 61 - 50, 200, 100}, "PreviousPage");

    RectTransform& next =
        BuildLikeTheDebugMenu(Rect("NextPage", &container), {200, 100}, {1, 1}, {1, 1}, {-121, -61});
    ExpectRect(WorldRect(next), {1242 - 121 - 100, 2108 - 61 - 50, 200, 100}, "NextPage");

    RectTransform& fps =
        BuildLikeTheDebugMenu(Rect("FPSTitle", &container), {475, 100}, {0.5f, 1}, {0.5f, 1}, {0, -61});
    ExpectRect(WorldRect(fps), {621 - 237.5f, 2108 - 61 - 50, 475, 100}, "FPSTitle");

    // Hangs from the canvas and not from the container, so its height is counted from 2208.
    RectTransform& button = BuildLikeTheDebugMenu(Rect("MenuButton"), {100, 100}, {0, 1}, {0, 1}, {61, -163});
    ExpectRect(WorldRect(button), {11, 2208 - 163 - 50, 100, 100}, "MenuButton");

    // A page fills the pages container; its scroll view hangs from the top-right by its pivot.
    RectTransform& page = BuildLikeTheDebugMenu(Rect("Page", &pages), {0, 0}, {0, 0}, {1, 1}, {0, 0});
    RectTransform& scroll = BuildLikeTheDebugMenu(Rect("Scroll", &page), {-32.9f, -228.8f}, {0, 0}, {1, 1},
                                                  {-13.6f, -185.5f}, {1, 1});
    // The page fills the pages container, so its top is at 1988. The scroll view's upper-right
    // corner lies 13.6 left of and 185.5 below the page's corner, and its size is then subtracted
    // to reach the lower-left.
    const float pageTop = 140 + 1848;
    ExpectRect(
        WorldRect(scroll),
        {1242 - 13.6f - (1242 - 32.9f), pageTop - 185.5f - (1848 - 228.8f), 1242 - 32.9f, 1848 - 228.8f},
        "Scroll");
    // The lower offset is measured from the page's own corner: 1242 - 13.6 - 1209.1 = 19.3 across
    // and 1848 - 185.5 - 1619.2 = 43.3 up.
    EXPECT_NEAR(scroll.OffsetMin().x, 19.3f, EPS);
    EXPECT_NEAR(scroll.OffsetMin().y, 43.3f, EPS);
}

TEST_F(RectTransforms, LocalPositionMovesTheAnchoredPositionAndBack)
{
    RectTransform& panel = Rect("Background");
    panel.Stretch();
    // The local position belonging to an anchored position of zero. It is read instead of assumed,
    // because the later expectations are differences from it.
    const Vec3 initial = panel.LocalPosition();
    panel.SetLocalPosition(Vec3(20000.0f, 20000.0f, 0.0f));
    EXPECT_EQ(panel.AnchoredPosition(), Vec2(20000.0f, 20000.0f) - Vec2(initial));
    EXPECT_NEAR(WorldRect(panel).x, 20000.0f - Vec2(initial).x, EPS);
    panel.SetLocalPosition(initial);
    // Compared exactly: a round trip through the local position must not leave a rounding
    // remainder.
    EXPECT_EQ(panel.AnchoredPosition(), Vec2(0.0f));
    ExpectRect(WorldRect(panel), {0, 0, 1242, 2208}, "back in place");
}

TEST_F(RectTransforms, SettersKeepTheOthersConsistent)
{
    struct Case
    {
        // Labels the failures and also names the rectangle made for the case.
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*apply)(RectTransform&);
        Vec2 anchoredPosition, sizeDelta, offsetMin, offsetMax;
    };
    // Each case starts from size 100 x 50 at {10, 20} with a centred pivot, so the offsets begin
    // at {-40, -5} and {60, 45}. The last case grows the height to 80 around that pivot: 20 - 40 =
    // -20 and 20 + 40 = 60.
    const Case cases[] = {
        {"pivot keeps position and size",
         [](RectTransform& r) {
             // With the pivot at the upper-left, {10, 20} becomes that corner. The rectangle then
             // runs from 10 to 110 across and from 20 down to -30.
             r.SetPivot({0.0f, 1.0f});
         },
         {10, 20},
         {100, 50},
         {10, -30},
         {110, 20}},
        {"offset min moves the lower-left only",
         [](RectTransform& r) {
             // The upper offset stays {60, 45}. The size becomes 110 x 70, and the anchored
             // position moves to the new centre, {5, 10}.
             r.SetOffsetMin({-50, -25});
         },
         {5, 10},
         {110, 70},
         {-50, -25},
         {60, 45}},
        {"offset max moves the upper-right only",
         [](RectTransform& r) {
             // The lower offset stays {-40, -5}, which gives 140 x 105 with its centre at {30,
             // 47.5}.
             r.SetOffsetMax({100, 100});
         },
         {30, 47.5f},
         {140, 105},
         {-40, -5},
         {100, 100}},
        {"size with anchors",
         [](RectTransform& r) { r.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 80); },
         {10, 20},
         {100, 80},
         {-40, -20},
         {60, 60}},
    };
    for (const Case& c : cases)
    {
        // A new rectangle for each case, so no case starts from the result of the one before.
        RectTransform& rect = Rect(c.what, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20});
        c.apply(rect);
        EXPECT_EQ(rect.AnchoredPosition(), c.anchoredPosition) << c.what;
        EXPECT_EQ(rect.SizeDelta(), c.sizeDelta) << c.what;
        EXPECT_EQ(rect.OffsetMin(), c.offsetMin) << c.what;
        EXPECT_EQ(rect.OffsetMax(), c.offsetMax) << c.what;
    }
}

TEST_F(RectTransforms, InsetFromParentEdgeAnchorsToThatEdge)
{
    RectTransform& parent = Rect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300});
    RectTransform& child = Rect("Child", &parent);
    // Each call sets one axis, so the top and left insets can be given one after the other without
    // disturbing each other.
    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 20, 50);
    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 10, 80);
    const Engine::Rect p = WorldRect(parent);
    ExpectRect(WorldRect(child), {p.x + 10, p.y + 300 - 20 - 50, 80, 50}, "top-left inset");
    // Replaces the left inset, since both edges belong to the horizontal axis. The left side lands
    // at 400 - 5 - 30 = 365, and the vertical placement stays.
    child.SetInsetAndSizeFromParentEdge(RectTransform::Edge::Right, 5, 30);
    ExpectRect(WorldRect(child), {p.x + 400 - 5 - 30, p.y + 300 - 20 - 50, 30, 50}, "right inset");
}

// Counts the notices its own object receives, so a test can tell one notice from several and from
// none.
struct DimensionCounter : Engine::Behaviour
{
    int changes = 0;
    void OnRectTransformDimensionsChange() override { ++changes; }
};

TEST_F(RectTransforms, DimensionNoticesFollowSizeChangesOnly)
{
    RectTransform& parent = Rect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300});
    RectTransform& stretched = Rect("Stretched", &parent);
    stretched.Stretch();
    RectTransform& fixed = Rect("Fixed", &parent);
    // The counters are added after the rectangles are set up, so they start at zero for the
    // changes under test.
    auto& stretchedCounter = stretched.GameObject().AddComponent<DimensionCounter>();
    auto& fixedCounter = fixed.GameObject().AddComponent<DimensionCounter>();

    parent.SetAnchoredPosition({30, 40});
    stretched.SetAnchoredPosition({5, 5});
    EXPECT_EQ(stretchedCounter.changes, 0) << "moving is not a dimension change";

    parent.SetSizeDelta({500, 300});
    EXPECT_EQ(stretchedCounter.changes, 1) << "a stretched child follows its parent's size";
    EXPECT_EQ(fixedCounter.changes, 0) << "a child with anchors together keeps its size";
    // The earlier move by {5, 5} does not affect the size, so the child matches its parent's new
    // size in full.
    EXPECT_EQ(stretched.GetRect().Size(), Vec2(500, 300));

    fixed.SetPivot({0, 0});
    EXPECT_EQ(fixedCounter.changes, 1) << "a new pivot moves the local rectangle";
}

TEST_F(RectTransforms, ReparentingRecomputesTheRectangle)
{
    RectTransform& small = Rect("Small", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100});
    RectTransform& child = Rect("Child");
    child.Stretch();
    EXPECT_EQ(child.GetRect().Size(), Vec2(1242, 2208));
    // With false the child keeps its anchors and offsets instead of its place in the world.
    // Stretched anchors then refer to the new parent, and the child shrinks to fit it.
    child.SetParent(&small, false);
    EXPECT_EQ(child.GetRect().Size(), Vec2(200, 100));
    ExpectRect(WorldRect(child), WorldRect(small), "fills its new parent");
}

TEST_F(RectTransforms, ScreenSizeChangeRefitsTheCanvas)
{
    // Both ratios, 720 / 1242 and 1280 / 2208, are about 0.5797, so this screen scales evenly. The
    // canvas takes on the new size in the next frame.
    world.Platform().SetScreenSize({720, 1280});
    Step();
    ExpectRect(WorldRect(CanvasRect()), {0, 0, 720, 1280}, "720 x 1280");
    EXPECT_NEAR(canvas->ScaleFactor(), 720.0f / 1242.0f, 1e-5f);
    // Expand: the canvas is at least the reference resolution both ways.
    world.Platform().SetScreenSize({1000, 1000});
    Step();
    // The smaller of 1000 / 1242 and 1000 / 2208 wins. Dividing the screen by it gives a canvas of
    // 2208 x 2208, wider than the reference but not lower.
    EXPECT_NEAR(canvas->ScaleFactor(), 1000.0f / 2208.0f, 1e-5f);
    EXPECT_NEAR(CanvasRect().GetRect().width, 2208.0f, 0.01f);
    EXPECT_NEAR(CanvasRect().GetRect().height, 2208.0f, 0.01f);
}
TEST_F(RectTransforms, SafeAreaComesFromThePlatformOrSimulatedInsets)
{
    EXPECT_EQ(Engine::Screen::SafeArea(), (Engine::Rect{0, 0, 1242, 2208}));
    world.Platform().SetSafeArea({0, 60, 1242, 2000});
    EXPECT_EQ(Engine::Screen::SafeArea(), (Engine::Rect{0, 60, 1242, 2000}));
    // Insets are given as top, then bottom. While set they replace the platform's area: the
    // rectangle starts at 102 and is 2208 - 132 - 102 = 1974 high.
    Engine::Screen::SetSimulatedSafeAreaInsets(132, 102);
    EXPECT_EQ(Engine::Screen::SafeArea(), (Engine::Rect{0, 102, 1242, 2208 - 132 - 102}));
    // Clearing goes back to the area the platform reported, not to the full screen.
    Engine::Screen::ClearSimulatedSafeArea();
    EXPECT_EQ(Engine::Screen::SafeArea(), (Engine::Rect{0, 60, 1242, 2000}));
    EXPECT_EQ(Engine::Screen::Height(), 2208);

    // The framework's safe-area panel: stretched over the canvas, its lower offset is the bottom inset
    // in canvas units.
    RectTransform& panel = Rect("SafeArea");
    panel.Stretch();
    const Engine::Rect area = Engine::Screen::SafeArea();
    const float height = CanvasRect().GetRect().height;
    panel.SetOffsetMin({0.0f, area.y / 2208.0f * height});
    // The upper offset counts down from the canvas top: 60 + 2000 = 2060, and 2060 - 2208 gives
    // -148.
    panel.SetOffsetMax({0.0f, (area.y + area.height) / 2208.0f * height - height});
    ExpectRect(WorldRect(panel), {0, 60, 1242, 2000}, "safe panel");
}
} // namespace
