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
    spinner.RemoveRequest();
    EXPECT_FALSE(spinnerObject.ActiveSelf());
    EXPECT_EQ(spinner.PendingRequests(), 0);
    spinner.AddRequest();
    EXPECT_TRUE(spinnerObject.ActiveSelf()) << "one add after extra removes shows again";
    spinner.Clear();
    EXPECT_FALSE(spinnerObject.ActiveSelf());
}

// A 2000-pixel-high screen and a canvas rectangle of 1000 units.
struct SafeArea : ::testing::Test
{
    Engine::Testing::World world{1.0 / 60.0, {1000.0f, 2000.0f}};
    Engine::RectTransform* content = nullptr;

    void Make(Engine::Rect safeArea)
    {
        PXCore::RegisterFrameworkTypes();
        world.Platform().SetSafeArea(safeArea);
        Engine::GameObject& root = Engine::GameObject::Create("Root", nullptr, Kind::Rect);
        root.AddComponent<Engine::Canvas>(); // the screen's; the fitted canvas is nested in it
        Engine::GameObject& frame = Engine::GameObject::Create("Frame", &root.Transform(), Kind::Rect);
        auto& frameRect = static_cast<Engine::RectTransform&>(frame.Transform());
        frameRect.SetAnchorMin({0.5f, 0.5f});
        frameRect.SetAnchorMax({0.5f, 0.5f});
        frameRect.SetSizeDelta({500.0f, 1000.0f});
        Engine::GameObject& canvasObject =
            Engine::GameObject::Create("Content", &frame.Transform(), Kind::Rect);
        content = &static_cast<Engine::RectTransform&>(canvasObject.Transform());
        content->SetAnchorMin({0.5f, 0.5f});
        content->SetAnchorMax({0.5f, 0.5f});
        content->SetSizeDelta({500.0f, 1000.0f});
        auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
        canvasObject.AddComponent<PXCore::UI::PellixCanvas>().SetCanvas(&canvas);
        world.Step(2);
    }
};

TEST_F(SafeArea, ABottomInsetRaisesTheLowerEdgeInCanvasUnits)
{
    Make({0.0f, 100.0f, 1000.0f, 1900.0f});
    EXPECT_EQ(content->AnchorMin(), Engine::Vec2(0.0f, 0.0f));
    EXPECT_EQ(content->AnchorMax(), Engine::Vec2(1.0f, 1.0f));
    EXPECT_NEAR(content->OffsetMin().y, 50.0f, 1e-3f);
    EXPECT_NEAR(content->OffsetMax().y, 0.0f, 1e-3f) << "no top inset: the upper edge stays";
}

TEST_F(SafeArea, ATopInsetLowersTheUpperEdgeAndSideInsetsAreIgnored)
{
    Make({30.0f, 0.0f, 940.0f, 1900.0f});
    EXPECT_NEAR(content->OffsetMax().y, -50.0f, 1e-3f);
    EXPECT_NEAR(content->OffsetMin().y, 0.0f, 1e-3f);
    EXPECT_NEAR(content->OffsetMin().x, 0.0f, 1e-3f);
    EXPECT_NEAR(content->OffsetMax().x, 0.0f, 1e-3f);
}

TEST(NonDrawing, HasNoGeometryButTakesTouches)
{
    Engine::Testing::World world;
    PXCore::RegisterFrameworkTypes();
    Engine::GameObject& canvas = Engine::GameObject::Create("Canvas", nullptr, Kind::Rect);
    canvas.AddComponent<Engine::Canvas>();
    Engine::GameObject& hit = Engine::GameObject::Create("Hit", &canvas.Transform(), Kind::Rect);
    auto& graphic = hit.AddComponent<PXCore::UI::NonDrawingGraphic>();
    world.Step();
    EXPECT_EQ(graphic.Internal_Geometry().VertexCount(), 0);
    EXPECT_TRUE(graphic.RaycastTarget());
}
} // namespace
