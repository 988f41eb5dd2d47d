// The UI system's canvases as the renderer draws them: texts where their measure says, images filled
// as far as their fill amount says.
#include "RenderWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

namespace
{
using namespace Engine;
using RenderTesting::CountDifferent;
using RenderTesting::PixelOf;
using RenderTesting::RenderWorld;

const Color BLACK{0, 0, 0, 1};

// A screen-sized canvas (scale 1) with one element in a rectangle given by its lower-left corner and size.
template <class T> T& AddElement(Rect r)
{
    GameObject& canvas = GameObject::Create("Canvas", nullptr, GameObject::TransformKind::Rect);
    canvas.AddComponent<Canvas>();
    GameObject& o = GameObject::Create("Element", &canvas.Transform(), GameObject::TransformKind::Rect);
    auto& rect = static_cast<RectTransform&>(o.Transform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta(r.Size());
    rect.SetAnchoredPosition(r.Min());
    return o.AddComponent<T>();
}

struct InkBox
{
    int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN; // inclusive
    int count = 0;
};

InkBox FindInk(const Texture2D& frame)
{
    InkBox box;
    for (int y = 0; y < frame.Height(); ++y)
        for (int x = 0; x < frame.Width(); ++x)
            if (CountDifferent(frame, BLACK, x, y, x + 1, y + 1))
            {
                box.x0 = std::min(box.x0, x), box.x1 = std::max(box.x1, x);
                box.y0 = std::min(box.y0, y), box.y1 = std::max(box.y1, y);
                ++box.count;
            }
    return box;
}

TEST(UIPixels, TextCoversThePixelsItsMeasuredRectangleSays)
{
    struct Case
    {
        TextAnchor alignment;
        const char* text;
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, "Cut the stump"},
        {TextAnchor::MiddleCenter, "Level 12"},
        {TextAnchor::LowerRight, "<b>Tap</b> to start"},
    };
    for (const Case& c : cases)
    {
        RenderWorld world(400, 200);
        const Rect area{20, 30, 360, 140};
        Text& text = AddElement<Text>(area);
        text.SetFontSize(40);
        text.SetAlignment(c.alignment);
        text.SetText(c.text);
        text.SetColor(Color::White());
        world.Step();

        const float width = text.PreferredWidth();
        const float height = text.PreferredHeight();
        ASSERT_GT(width, 40.0f) << c.text;
        const int column = static_cast<int>(c.alignment) % 3, row = static_cast<int>(c.alignment) / 3;
        const float left = area.x + (area.width - width) * 0.5f * static_cast<float>(column);
        const float top = area.y + area.height - (area.height - height) * 0.5f * static_cast<float>(row);
        const InkBox ink = FindInk(world.Frame());
        ASSERT_GT(ink.count, 50) << c.text;
        // All ink inside the measured rectangle (a pixel of slack for anti-aliased edges)...
        EXPECT_GE(ink.x0, left - 1.0f) << c.text;
        EXPECT_LE(ink.x1 + 1, left + width + 1.0f) << c.text;
        EXPECT_GE(ink.y0, top - height - 1.0f) << c.text;
        EXPECT_LE(ink.y1 + 1, top + 1.0f) << c.text;
        // ...and filling it: glyph bearings leave only a little room at the ends, caps fill most of a line.
        EXPECT_GT(ink.x1 + 1 - ink.x0, width * 0.9f) << c.text;
        EXPECT_GT(ink.y1 + 1 - ink.y0, height * 0.55f) << c.text;
    }
}

TEST(UIPixels, AFilledImageCoversItsFillAmountOfItsRectangle)
{
    struct Case
    {
        Image::FillMethod method;
        int32_t origin;
        Rect covered; // the part of the 200x80 rectangle at (100, 60) that shows at fill 0.5
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, {100, 60, 100, 80}}, // from the left
        {Image::FillMethod::Horizontal, 1, {200, 60, 100, 80}}, // from the right
        {Image::FillMethod::Vertical, 1, {100, 100, 200, 40}},  // from the top
        {Image::FillMethod::Radial360, 0, {0, 0, 0, 0}},        // half the area, by angle
    };
    for (const Case& c : cases)
    {
        RenderWorld world(400, 200);
        const Rect area{100, 60, 200, 80};
        Image& image = AddElement<Image>(area);
        image.SetColor({1, 0.8f, 0.2f, 1});
        image.SetImageType(Image::Type::Filled);
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(0.5f);
        world.Step();

        const Texture2D& frame = world.Frame();
        const int filled = CountDifferent(frame, BLACK, 0, 0, 400, 200);
        EXPECT_NEAR(filled, 200 * 80 / 2, 200 * 80 / 50) << static_cast<int>(c.method);
        if (c.covered.width > 0)
        {
            const int x0 = static_cast<int>(c.covered.x), y0 = static_cast<int>(c.covered.y);
            const int inside = CountDifferent(frame, BLACK, x0, y0, x0 + static_cast<int>(c.covered.width),
                                              y0 + static_cast<int>(c.covered.height));
            EXPECT_GE(inside, filled - 2) << "filled outside its half, method " << static_cast<int>(c.method);
        }
        // Filling it completely covers the whole rectangle and nothing more.
        image.SetFillAmount(1.0f);
        world.Step();
        EXPECT_EQ(CountDifferent(world.Frame(), BLACK, 100, 60, 300, 140), 200 * 80);
        EXPECT_EQ(CountDifferent(world.Frame(), BLACK, 0, 0, 400, 200), 200 * 80);
    }
}

TEST(UIPixels, EachCanvasTextureIsOneDrawCall)
{
    RenderWorld world(400, 300);
    GameObject& canvas = GameObject::Create("Canvas", nullptr, GameObject::TransformKind::Rect);
    canvas.AddComponent<Canvas>();
    for (int i = 0; i < 12; ++i)
    {
        GameObject& o = GameObject::Create("Label", &canvas.Transform(), GameObject::TransformKind::Rect);
        auto& rect = static_cast<RectTransform&>(o.Transform());
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetSizeDelta({180, 40});
        rect.SetAnchoredPosition(
            {100.0f + 200.0f * static_cast<float>(i % 2), 30.0f + 45.0f * static_cast<float>(i / 2)});
        o.AddComponent<Text>().SetText("Label " + std::to_string(i));
    }
    world.Step();
    // Twelve texts of one font share its atlas: one batch, one draw call.
    EXPECT_EQ(RenderSystem::Get().LastFrame().canvases, 1);
    EXPECT_EQ(RenderSystem::Get().LastFrame().drawCalls, 1);
    EXPECT_GT(CountDifferent(world.Frame(), BLACK, 0, 0, 400, 300), 500);
}
} // namespace
