/*
 * Covers three small widgets: a spinner that shows while requests are pending, a canvas that keeps
 * clear of the screen's insets, and a graphic that takes touches without drawing. The spinner is
 * driven by calls alone, while the other two need stepped frames and a canvas. The canvas tests
 * share a fixture that builds the layout and varies only the safe area and the starting offsets.
 */
#include "core/ui/LoadingSpinnerWidget.h"
#include "core/ui/NonDrawingGraphic.h"
#include "core/ui/PellixCanvas.h"
#include "engine/core/GameObject.h"
#include "engine/platform/NullPlatform.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VertexHelper.h"
#include "framework/FrameworkTypes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Kind = Engine::GameObject::TransformKind;

TEST(LoadingSpinner, ShowsWhileRequestsAreOutstandingAndNeverCountsBelowZero)
{
    Engine::Testing::World world;
    PXCore::RegisterFrameworkTypes();
    Engine::GameObject& spinnerObject = Engine::GameObject::Create("Spinner");
    auto& spinner = spinnerObject.AddComponent<PXCore::UI::LoadingSpinnerWidget>();
    EXPECT_FALSE(spinnerObject.ActiveSelf()) << "starts hidden";

    spinner.AddRequest();
    spinner.AddRequest();
    EXPECT_TRUE(spinnerObject.ActiveSelf());
    spinner.RemoveRequest();
    EXPECT_TRUE(spinnerObject.ActiveSelf());
    spinner.RemoveRequest();
    // One remove more than there were adds. If it took the count to -1, the next add would only
    // bring it back to 0 and the spinner would stay hidden.
    spinner.RemoveRequest();
    EXPECT_FALSE(spinnerObject.ActiveSelf());
    EXPECT_EQ(spinner.PendingRequests(), 0);
    spinner.AddRequest();
    EXPECT_TRUE(spinnerObject.ActiveSelf()) << "one add after extra removes shows again";
    // Clearing drops the request that is still pending, so no remove is needed to hide the
    // spinner.
    spinner.Clear();
    EXPECT_FALSE(spinnerObject.ActiveSelf());
}

// A 2000-pixel-high screen and a canvas rectangle of 1000 units: the fitted canvas already stretches
// over a 1020-unit frame, with a designer-set offset of 20 on one edge.
struct SafeArea : ::testing::Test
{
    Engine::Testing::World world{1.0 / 60.0, {1000.0f, 2000.0f}};
    Engine::RectTransform* content = nullptr;

    // Sets the safe area before any canvas exists, builds the screen's canvas with a frame and the
    // fitted canvas inside it, and steps the world so that the offsets can be read.
    void Make(Engine::Rect safeArea, Engine::Vec2 offsetMin, Engine::Vec2 offsetMax)
    {
        PXCore::RegisterFrameworkTypes();
        world.Platform().SetSafeArea(safeArea);
        Engine::GameObject& root = Engine::GameObject::Create("Root", nullptr, Kind::Rect);
        root.AddComponent<Engine::Canvas>(); // the screen's; the fitted canvas is nested in it
        Engine::GameObject& frame = Engine::GameObject::Create("Frame", &root.Transform(), Kind::Rect);
        auto& frameRect = static_cast<Engine::RectTransform&>(frame.Transform());
        // Both anchors sit at the centre, so the size delta is the frame's full size and does not
        // depend on the screen.
        frameRect.SetAnchorMin({0.5f, 0.5f});
        frameRect.SetAnchorMax({0.5f, 0.5f});
        frameRect.SetSizeDelta({500.0f, 1020.0f});
        Engine::GameObject& canvasObject =
            Engine::GameObject::Create("Content", &frame.Transform(), Kind::Rect);
        content = &static_cast<Engine::RectTransform&>(canvasObject.Transform());
        // The anchors span the frame, so the height is 1020 plus the upper offset minus the lower
        // one. Offsets of -20 and 0 leave 1000 units, and so do 0 and 20.
        content->SetAnchorMin({0.0f, 0.0f});
        content->SetAnchorMax({1.0f, 1.0f});
        content->SetOffsetMin(offsetMin);
        content->SetOffsetMax(offsetMax);
        auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
        canvasObject.AddComponent<PXCore::UI::PellixCanvas>().SetCanvas(&canvas);
        world.Step(2);
    }
};

TEST_F(SafeArea, ABottomInsetRaisesTheLowerEdgeAndLeavesTheUpperOne)
{
    // The safe area starts 100 pixels up and ends at 100 + 1900 = 2000, the top of the screen.
    // Scaled to the canvas, the inset is 100 * 1000 / 2000 = 50 units; scaling by the frame's 1020
    // would give 51 and fail.
    Make({0.0f, 100.0f, 1000.0f, 1900.0f}, {0.0f, 0.0f}, {0.0f, -20.0f});
    EXPECT_EQ(content->AnchorMin(), Engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(content->AnchorMax(), Engine::Vec2(1.0f, 1.0f));
    EXPECT_NEAR(content->OffsetMin().y, 50.0f, 1e-3f);
    EXPECT_NEAR(content->OffsetMax().y, -20.0f, 1e-3f) << "no top inset: the upper edge stays";
}

TEST_F(SafeArea, ATopInsetLowersTheUpperEdgeAndLeavesTheLowerOne)
{
    // The area ends at 1900, which leaves 100 pixels at the top, or 50 units, and the upper offset
    // goes down to -50. It is also 30 pixels short on the left and on the right, so the x checks
    // have an inset to ignore.
    Make({30.0f, 0.0f, 940.0f, 1900.0f}, {0.0f, 20.0f}, {0.0f, 0.0f});
    EXPECT_NEAR(content->OffsetMax().y, -50.0f, 1e-3f);
    EXPECT_NEAR(content->OffsetMin().y, 20.0f, 1e-3f) << "no bottom inset: the lower edge stays";
    EXPECT_NEAR(content->OffsetMin().x, 0.0f, 1e-3f) << "side insets are not applied";
    EXPECT_NEAR(content->OffsetMax().x, 0.0f, 1e-3f);
}

TEST(NonDrawing, HasNoGeometryButTakesTouches)
{
    Engine::Testing::World world;
    PXCore::RegisterFrameworkTypes();
    Engine::GameObject& canvas = Engine::GameObject::Create("Canvas", nullptr, Kind::Rect);
    auto& drawing = canvas.AddComponent<Engine::Canvas>();
    Engine::GameObject& hit = Engine::GameObject::Create("Hit", &canvas.Transform(), Kind::Rect);
    auto& graphic = hit.AddComponent<PXCore::UI::NonDrawingGraphic>();
    EXPECT_FALSE(graphic.Internal_VerticesDirty()) << "not even when it is added";
    // A frame has to pass before the geometry is read, and it leaves the canvas with nothing to
    // rebuild, as the assertion below confirms.
    world.Step();
    EXPECT_EQ(graphic.Internal_Geometry().VertexCount(), 0);
    EXPECT_TRUE(graphic.RaycastTarget());

    // What would rebuild a drawn graphic's mesh leaves this one and its canvas alone.
    ASSERT_FALSE(drawing.Internal_MeshDirty());
    // The canvas was just seen to be up to date, so a mark found at the end could only come from
    // these calls.
    graphic.SetColor(Engine::Color::Red());
    graphic.SetAllDirty();
    graphic.SetTintColor(Engine::Color(1.0f, 1.0f, 1.0f, 0.5f));
    // Switching off and on again is tried as well, since it takes a graphic out of its canvas and
    // puts it back.
    graphic.SetEnabled(false);
    graphic.SetEnabled(true);
    EXPECT_FALSE(graphic.Internal_VerticesDirty());
    EXPECT_FALSE(drawing.Internal_MeshDirty());
}
} // namespace
