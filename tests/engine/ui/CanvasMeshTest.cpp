/*
 * Checks the vertices, colours, batches and clip rectangles that canvases produce from images,
 * text, masks and groups. The tests build a small UI tree through the shared fixture, call Step()
 * so that changed canvases rebuild, and read the resulting meshes directly, so nothing has to be
 * rendered. A change reaches the mesh with the next step, which is why a step stands between a
 * setter and the check of its mesh. Positions are screen pixels around the canvas centre at (621,
 * 1104).
 */
#include "UITestKit.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using Engine::Image;
using Engine::RectTransform;
using Engine::UICanvasMesh;
using Engine::Vec2;

// The area the triangles of a mesh cover (they never overlap within one image).
float Area(const UICanvasMesh& mesh, size_t firstIndex = 0)
{
    // Half the cross product of two edges is a triangle's area, and the absolute value makes
    // winding irrelevant. Corners (0,0), (200,0), (200,200) give |200 * 200 - 200 * 0| / 2 =
    // 20000, half of a 200 x 200 quad. An empty mesh yields 0.
    float area = 0.0f;
    // firstIndex has to be a multiple of three, or corners of neighbouring triangles would be
    // mixed.
    for (size_t i = firstIndex; i + 2 < mesh.indices.size(); i += 3)
    {
        const Vec2 a = mesh.vertices[mesh.indices[i]].position;
        const Vec2 b = mesh.vertices[mesh.indices[i + 1]].position;
        const Vec2 c = mesh.vertices[mesh.indices[i + 2]].position;
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

class CanvasMeshes : public UITestKit::UIWorld
{
protected:
    // Both anchors sit at the parent's centre, so size is the literal size and position the offset
    // from that centre.
    Image& MakeImage(const std::string& name, Vec2 size, RectTransform* parent = nullptr,
                     Vec2 position = {0, 0})
    {
        return Rect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position)
            .GameObject()
            .AddComponent<Image>();
    }
    // Meshes are ordered lowest sorting order first, so index 0 is the root canvas until a test
    // sorts another below it. at() throws if there is no mesh yet.
    const UICanvasMesh& Mesh() { return *UI().CanvasMeshes().at(0); }
};

TEST_F(CanvasMeshes, ImagesBecomeQuadsInScreenPixels)
{
    Image& image = MakeImage("Image", {200, 100}, nullptr, {100, 50});
    image.SetColor({1.0f, 0.0f, 0.0f, 1.0f});
    Step();
    ASSERT_EQ(Mesh().vertices.size(), 4u);
    ASSERT_EQ(Mesh().batches.size(), 1u);
    EXPECT_EQ(Mesh().batches[0].texture, nullptr) << "no sprite: plain white";
    Vec2 lo(1e9f), hi(-1e9f);
    for (const auto& v : Mesh().vertices)
    {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_EQ(v.color, Engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    }
    // The centre moves to (721, 1154) and the half size is (100, 50), so the quad runs from (621,
    // 1104) to (821, 1204).
    EXPECT_EQ(lo, Vec2(621 + 100 - 100, 1104 + 50 - 50));
    EXPECT_EQ(hi, Vec2(621 + 100 + 100, 1104 + 50 + 50));
}

TEST_F(CanvasMeshes, FilledImagesCoverTheirFillAmount)
{
    struct Case
    {
        Image::FillMethod method;
        int origin;
        float amount;
        float coverage; // of the rectangle
    };
    const Case cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.5f, 0.5f},  {Image::FillMethod::Vertical, 1, 0.3f, 0.3f},
        {Image::FillMethod::Radial360, 0, 0.25f, 0.25f}, {Image::FillMethod::Radial360, 2, 0.625f, 0.625f},
        {Image::FillMethod::Radial180, 0, 0.5f, 0.5f},   {Image::FillMethod::Radial90, 0, 0.5f, 0.5f},
        {Image::FillMethod::Radial360, 0, 0.0f, 0.0f},   {Image::FillMethod::Radial360, 0, 1.0f, 1.0f},
    };
    // One image serves the whole table, so a case also shows that nothing of the previous shape is
    // left behind.
    Image& image = MakeImage("Fill", {200, 200});
    image.SetImageType(Image::Type::Filled);
    for (const Case& c : cases)
    {
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillAmount(c.amount);
        Step();
        // The full square is 40000 square pixels, so a radial fill of 0.625 must cover 25000.
        EXPECT_NEAR(Area(Mesh()), 200.0f * 200.0f * c.coverage, 1.0f)
            << "method " << static_cast<int>(c.method) << " amount " << c.amount;
    }
    // Read back without a step: the setter itself clamps.
    image.SetFillAmount(2.0f);
    EXPECT_EQ(image.FillAmount(), 1.0f) << "clamped";
}

TEST_F(CanvasMeshes, SlicedImagesKeepTheirBorders)
{
    auto sprite = Engine::Sprite::RoundedRect(64, 64, 24.0f);
    EXPECT_EQ(sprite->Border(), Engine::Vec4(24.0f));
    Image& image = MakeImage("Panel", {300, 120});
    image.SetSprite(sprite.get());
    image.SetImageType(Image::Type::Sliced);
    Step();
    // The borders cut the panel into a 3 x 3 grid of quads that share no vertices; without the
    // centre piece eight remain.
    ASSERT_EQ(Mesh().vertices.size(), 9u * 4u);
    EXPECT_EQ(Mesh().batches[0].texture, sprite->Texture());
    // The lower-left corner piece is 24 x 24 wherever the panel's size goes.
    const Engine::UIVertex& corner = Mesh().vertices[2];
    // Vertices 0 and 2 are opposite corners of the first quad, so their difference is that piece's
    // width and height.
    EXPECT_FLOAT_EQ(corner.position.x - Mesh().vertices[0].position.x, 24.0f);
    EXPECT_FLOAT_EQ(corner.position.y - Mesh().vertices[0].position.y, 24.0f);
    EXPECT_NEAR(Area(Mesh()), 300.0f * 120.0f, 0.5f);
    image.SetFillCenter(false);
    Step();
    EXPECT_EQ(Mesh().vertices.size(), 8u * 4u);
    // The corners are see-through, the middle solid.
    const auto& pixels = sprite->Texture()->Pixels();
    // Pixels are four bytes with alpha last: index 3 is the first pixel's alpha, and (32 * 64 +
    // 32) * 4 + 3 = 8323 is that of pixel (32, 32).
    EXPECT_EQ(pixels[3], 0);
    EXPECT_EQ(pixels[(32 * 64 + 32) * 4 + 3], 255);
}

TEST_F(CanvasMeshes, CanvasGroupAlphaMultipliesEveryGraphicBelow)
{
    RectTransform& panel = Rect("Panel");
    auto& outer = panel.GameObject().AddComponent<Engine::CanvasGroup>();
    outer.SetAlpha(0.5f);
    RectTransform& inner = Rect("Inner", &panel);
    auto& innerGroup = inner.GameObject().AddComponent<Engine::CanvasGroup>();
    innerGroup.SetAlpha(0.5f);
    Image& image = MakeImage("Image", {10, 10}, &inner);
    image.SetColor({1, 1, 1, 0.8f});
    Step();
    // Group alphas multiply down the tree and are baked into the vertex colours: 0.8 * 0.5 * 0.5 =
    // 0.2.
    EXPECT_FLOAT_EQ(Mesh().vertices[0].color.a, 0.8f * 0.25f);
    innerGroup.SetIgnoreParentGroups(true);
    Step();
    EXPECT_FLOAT_EQ(Mesh().vertices[0].color.a, 0.8f * 0.5f) << "a group that ignores its parents";
    // AlphaAt gives the groups' share alone, without the image's own 0.8.
    EXPECT_FLOAT_EQ(Engine::CanvasGroup::AlphaAt(image.GameObject()), 0.5f);
    innerGroup.SetAlpha(0.0f);
    Step();
    EXPECT_TRUE(Mesh().vertices.empty()) << "invisible graphics are left out";
}

TEST_F(CanvasMeshes, MasksClipBatchesAndDropWhatIsOutside)
{
    RectTransform& view = Rect("View", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100});
    view.GameObject().AddComponent<Engine::RectMask2D>();
    MakeImage("Inside", {50, 50}, &view);
    MakeImage("Outside", {50, 50}, &view, {500, 0});
    Step();
    // The mask spans 50 either side of the centre, so its clip starts at (571, 1054). The second
    // child lies 475 to 525 to the right and adds neither vertices nor a batch.
    ASSERT_EQ(Mesh().batches.size(), 1u);
    EXPECT_TRUE(Mesh().batches[0].hasClip);
    EXPECT_EQ(Mesh().batches[0].clip, (Engine::Rect{571, 1054, 100, 100}));
    EXPECT_EQ(Mesh().vertices.size(), 4u) << "the image outside the mask is culled";
}

TEST_F(CanvasMeshes, ChangesRebuildOnlyTheirCanvasOnceAFrame)
{
    Image& image = MakeImage("Image", {10, 10});
    Engine::GameObject& other =
        Engine::GameObject::Create("Other", nullptr, Engine::GameObject::TransformKind::Rect);
    auto& otherCanvas = other.AddComponent<Engine::Canvas>();
    // An order above the root's puts this canvas at index 1, which the version checks below rely
    // on.
    otherCanvas.SetSortingOrder(5);
    Step();
    // Taken after the first step, so the initial builds stay out of the comparison.
    const uint64_t before = UI().MeshRebuildCount();
    const uint32_t otherVersion = UI().CanvasMeshes()[1]->version;
    image.SetColor({0, 1, 0, 1});
    image.SetFillAmount(0.5f);
    image.GetRectTransform().SetAnchoredPosition({3, 3});
    Step();
    EXPECT_EQ(UI().MeshRebuildCount(), before + 1) << "three changes, one rebuild";
    EXPECT_EQ(UI().CanvasMeshes()[1]->version, otherVersion) << "the other canvas is untouched";
    image.GetRectTransform().SetLocalScale({2, 2, 1});
    Step();
    EXPECT_EQ(UI().MeshRebuildCount(), before + 2) << "scale changes redraw too";
    Step(3);
    EXPECT_EQ(UI().MeshRebuildCount(), before + 2);
}

TEST_F(CanvasMeshes, SiblingOrderIsDrawOrder)
{
    // Both quads cover the same pixels, so their order in the mesh decides which is seen. Vertex 0
    // belongs to the one drawn first, beneath the other.
    Image& a = MakeImage("A", {10, 10});
    a.SetColor({1, 0, 0, 1});
    Image& b = MakeImage("B", {10, 10});
    b.SetColor({0, 0, 1, 1});
    Step();
    EXPECT_EQ(Mesh().vertices[0].color.r, 1.0f);
    b.Transform().SetAsFirstSibling();
    Step();
    EXPECT_EQ(Mesh().vertices[0].color.b, 1.0f) << "B now draws first";
}

TEST_F(CanvasMeshes, NestedCanvasDrawsWithItsParentUnlessItOverridesSorting)
{
    RectTransform& nested = Rect("Nested");
    auto& inner = nested.GameObject().AddComponent<Engine::Canvas>();
    MakeImage("Image", {10, 10}, &nested);
    Step();
    ASSERT_EQ(UI().CanvasMeshes().size(), 1u);
    EXPECT_EQ(Mesh().vertices.size(), 4u);
    // Until now the nested canvas had no mesh of its own. With its own order of -3 it sorts ahead
    // of the root, whose mesh moves to index 1.
    inner.SetOverrideSorting(true);
    inner.SetSortingOrder(-3);
    Step();
    ASSERT_EQ(UI().CanvasMeshes().size(), 2u);
    EXPECT_EQ(UI().CanvasMeshes()[0]->sortingOrder, -3);
    EXPECT_EQ(UI().CanvasMeshes()[0]->vertices.size(), 4u);
    EXPECT_TRUE(UI().CanvasMeshes()[1]->vertices.empty()) << "the root no longer draws it";
}

TEST_F(CanvasMeshes, TextAndOutlineDrawFromTheFontAtlas)
{
    RectTransform& rect = Rect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 100});
    auto& text = rect.GameObject().AddComponent<Engine::Text>();
    text.SetText("AB C");
    text.SetFontSize(40);
    Step();
    // The space yields no quad, so four characters give three.
    ASSERT_EQ(Mesh().vertices.size(), 3u * 4u);
    EXPECT_EQ(Mesh().batches[0].texture, text.MainTexture());
    rect.GameObject().AddComponent<Engine::Outline>();
    Step();
    // Five copies of three quads make 60 vertices. The outline has to come first so that the text
    // is painted over it, hence its half-transparent black at vertex 0.
    EXPECT_EQ(Mesh().vertices.size(), 5u * 3u * 4u) << "four outline copies, then the text";
    EXPECT_EQ(Mesh().vertices[0].color, Engine::Color(0, 0, 0, 0.5f));
}
} // namespace
