#include "RenderWorld.h"

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIMesh.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace Engine;
using RenderTesting::RenderWorld;

namespace
{
// A square of one colour at (x, y) on an overlay canvas, in screen pixels.
void FillSquare(UICanvasMesh& canvas, float x, float y, float size, Color color)
{
    canvas.Clear();
    const Vec2 corners[4] = {{x, y}, {x, y + size}, {x + size, y + size}, {x + size, y}};
    for (const Vec2& corner : corners)
        canvas.vertices.push_back({corner, {0.0f, 0.0f}, color});
    canvas.indices = {0, 1, 2, 0, 2, 3};
    canvas.batches.push_back({nullptr, false, {}, 0, 6});
    ++canvas.version;
}

bool SamePixels(const std::vector<uint8_t>& a, const Texture2D& b)
{
    return a.size() == b.Pixels().size() && std::memcmp(a.data(), b.Pixels().data(), a.size()) == 0;
}
} // namespace

// In a window only what changed is drawn: a still frame is neither drawn nor presented, a small
// change redraws its part, and that part-drawn frame is the very frame a whole redraw makes.
TEST(FrameRedraw, AWindowDrawsOnlyWhatChangedAndGetsTheSamePicture)
{
    RenderWorld::WindowLike window;
    RenderWorld world(200, 200, window);
    world.AddCamera({0, 6, -10}, {0, 0, 0}, 60.0f, {0.1f, 0.2f, 0.3f, 1});
    world.AddLight({0.2f, -1, 0.4f});
    world.AddMesh(ProceduralMesh::Plane(6, 6), {0, 0, 0}, "Lit", {0.3f, 0.8f, 0.3f, 1});
    MeshRenderer& box = world.AddMesh(ProceduralMesh::Box(Vec3(0.6f)), {-1, 0.3f, 0});
    MeshRenderer& other = world.AddMesh(ProceduralMesh::Box(Vec3(0.6f)), {1.5f, 0.3f, 1});
    Material& otherMaterial = other.GetMaterial();
    otherMaterial.SetColor({0.9f, 0.4f, 0.1f, 1});
    UICanvasMesh overlay;
    FillSquare(overlay, 10, 10, 30, {1, 1, 1, 0.5f});
    RenderSystem& render = RenderSystem::Get();
    render.AddCanvas(&overlay);

    enum class Drawn
    {
        Nothing,
        Part,
        Whole,
    };
    struct Case
    {
        const char* name;
        void (*change)(MeshRenderer& box, Material& otherMaterial, UICanvasMesh& overlay);
        Drawn drawn;
    };
    const Case cases[] = {
        {"the first frame", [](MeshRenderer&, Material&, UICanvasMesh&) {}, Drawn::Whole},
        {"nothing changed", [](MeshRenderer&, Material&, UICanvasMesh&) {}, Drawn::Nothing},
        {"a box moved",
         [](MeshRenderer& b, Material&, UICanvasMesh&) {
             b.Transform().SetPosition({-0.7f, 0.3f, 0.2f});
         },
         Drawn::Part},
        {"a colour set to what it was",
         [](MeshRenderer&, Material& m, UICanvasMesh&) {
             m.SetColor({0.9f, 0.4f, 0.1f, 1});
         },
         Drawn::Nothing},
        {"a colour changed",
         [](MeshRenderer&, Material& m, UICanvasMesh&) {
             m.SetColor({0.1f, 0.4f, 0.9f, 1});
         },
         Drawn::Part},
        {"the overlay's square moved",
         [](MeshRenderer&, Material&, UICanvasMesh& o) {
             FillSquare(o, 20, 15, 30, {1, 1, 1, 0.5f});
         },
         Drawn::Part},
        {"the overlay rebuilt as it was",
         [](MeshRenderer&, Material&, UICanvasMesh& o) {
             FillSquare(o, 20, 15, 30, {1, 1, 1, 0.5f});
         },
         Drawn::Nothing},
        {"a box moved across most of the screen",
         [](MeshRenderer& b, Material&, UICanvasMesh&) { b.Transform().SetLocalScale(Vec3(12.0f)); },
         Drawn::Whole},
    };
    std::vector<uint8_t> partDrawn;
    for (const Case& c : cases)
    {
        const int64_t drawn = render.DrawnFrames(), part = render.PartlyDrawnFrames();
        const int32_t presents = window.presents;
        c.change(box, otherMaterial, overlay);
        world.Step();
        const Drawn seen = render.DrawnFrames() == drawn       ? Drawn::Nothing
                           : render.PartlyDrawnFrames() > part ? Drawn::Part
                                                               : Drawn::Whole;
        EXPECT_EQ(static_cast<int>(seen), static_cast<int>(c.drawn)) << c.name;
        EXPECT_EQ(window.presents - presents, c.drawn == Drawn::Nothing ? 0 : 1) << c.name;

        // The same scene drawn whole, as after the window lost its picture, looks the same; the frame
        // after that is drawn whole too, and the next case compares with it.
        partDrawn = world.Frame().Pixels();
        window.keepsFrames = false;
        world.Step();
        window.keepsFrames = true;
        EXPECT_TRUE(SamePixels(partDrawn, world.Frame())) << c.name;
        EXPECT_EQ(render.PartlyDrawnFrames(), part + (c.drawn == Drawn::Part)) << c.name << ": drawn whole";
        world.Step();
    }
    render.RemoveCanvas(&overlay);
}

// Where the window can show part of a frame, a frame drawn in part is presented in just that part,
// the pixels that changed inside it; a frame drawn whole is presented whole.
TEST(FrameRedraw, AWindowThatShowsPartsIsHandedOnlyThePartDrawn)
{
    RenderWorld::WindowLike window;
    window.presentsParts = true;
    RenderWorld world(200, 200, window);
    world.AddCamera({0, 6, -10}, {0, 0, 0}, 60.0f, {0.1f, 0.2f, 0.3f, 1});
    world.AddLight({0.2f, -1, 0.4f});
    world.AddMesh(ProceduralMesh::Plane(6, 6), {0, 0, 0}, "Lit", {0.3f, 0.8f, 0.3f, 1});
    MeshRenderer& box = world.AddMesh(ProceduralMesh::Box(Vec3(0.6f)), {-1, 0.3f, 0});
    world.Step();
    EXPECT_EQ(window.presents, 1) << "the first frame";
    EXPECT_TRUE(window.parts.empty()) << "the first frame";

    const std::vector<uint8_t> before = world.Frame().Pixels();
    box.Transform().SetPosition({-0.7f, 0.3f, 0.2f});
    world.Step();
    EXPECT_EQ(window.presents, 1) << "a small move";
    ASSERT_EQ(window.parts.size(), 1u) << "a small move";
    const Rect part = window.parts[0];
    EXPECT_LT(part.width * part.height, 0.5f * 200 * 200);
    // Every pixel the move changed lies inside the part presented.
    const Texture2D& after = world.Frame();
    int32_t changed = 0, outside = 0;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 200; ++x)
            if (std::memcmp(&before[(y * 200 + x) * 4], &after.Pixels()[(y * 200 + x) * 4], 4) != 0)
            {
                ++changed;
                outside += !part.Contains({x + 0.5f, y + 0.5f});
            }
    EXPECT_GT(changed, 0);
    EXPECT_EQ(outside, 0);

    box.Transform().SetLocalScale(Vec3(12.0f));
    world.Step();
    EXPECT_EQ(window.presents, 2) << "a change over most of the screen";
    EXPECT_EQ(window.parts.size(), 1u) << "a change over most of the screen";

    // A window that lost its picture gets the whole of the next frame, though little changed.
    window.keepsFrames = false;
    box.Transform().SetLocalScale(Vec3(1.0f));
    world.Step();
    window.keepsFrames = true;
    EXPECT_EQ(window.presents, 3) << "after the picture was lost";
    EXPECT_EQ(window.parts.size(), 1u) << "after the picture was lost";
}
