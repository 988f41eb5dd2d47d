// Known scenes drawn through the headless GL backend, checked pixel by pixel where it matters.
#include "RenderWorld.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIMesh.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

namespace
{
using namespace Engine;
using RenderTesting::CountDifferent;
using RenderTesting::PixelOf;
using RenderTesting::RenderWorld;

const Color BLACK{0, 0, 0, 1};

float Brightness(Color c)
{
    return (c.r + c.g + c.b) / 3.0f;
}

TEST(RenderPixels, LitMeshIsBrightOnTheLightSideAndAmbientOnTheOther)
{
    // GLES 3, and desktop GL 3.3 core running the same shaders.
    for (const bool desktopGL : {false, true})
    {
        RenderWorld world(200, 200, desktopGL);
        if (desktopGL)
            EXPECT_EQ(world.Platform().GLVersion().rfind("OpenGL ES", 0), std::string::npos)
                << world.Platform().GLVersion();
        Camera& camera = world.AddCamera({0, 0, -5}, {0, 0, 0});
        world.AddLight({-1, 0, 0}); // shines from +x towards -x
        world.AddMesh(ProceduralMesh::Sphere(1.0f, 32, 24), {0, 0, 0});
        world.Step();

        const Vec3 lit = camera.WorldToScreenPoint({0.6f, 0.0f, -0.8f});
        const Vec3 dark = camera.WorldToScreenPoint({-0.6f, 0.0f, -0.8f});
        const float litBrightness = Brightness(world.Pixel(static_cast<int>(lit.x), static_cast<int>(lit.y)));
        const float darkBrightness =
            Brightness(world.Pixel(static_cast<int>(dark.x), static_cast<int>(dark.y)));
        EXPECT_GT(litBrightness, darkBrightness + 0.3f) << "desktop GL " << desktopGL;
        // The side away from the sun still shows the ambient light, not black.
        EXPECT_GT(darkBrightness, 0.2f) << "desktop GL " << desktopGL;
        EXPECT_LT(darkBrightness, 0.7f) << "desktop GL " << desktopGL;
    }
}

// What a pixel of the cut box shows: nothing, its green outside, or its light-wood inside.
enum class Seen
{
    Nothing,
    Outside,
    Inside,
};

Seen Classify(Color c)
{
    if (Brightness(c) < 0.03f)
        return Seen::Nothing;
    return c.g > c.r ? Seen::Outside : Seen::Inside;
}

TEST(RenderPixels, CrossSectionHidesExactlyThePartAboveThePlane)
{
    // The eye is at height 0, level with the box's middle. With the plane above the eye nothing shows
    // above the cut line of the front face; with it below, the inside shows (back faces in the cross
    // colour) up to where the plane meets the back face, and nothing above that.
    for (const float planeY : {0.3f, -0.45f})
    {
        RenderWorld world(160, 240);
        Camera& camera = world.AddCamera({0, 0, -6}, {0, 0, 0});
        world.AddLight({0.3f, -1, 0.5f});
        MeshRenderer& box =
            world.AddMesh(ProceduralMesh::Box(Vec3(2.0f)), {0, 0, 0}, "CrossSection", {0.2f, 0.6f, 0.3f, 1});
        box.GetMaterial().SetVector("_PlanePosition", {0, planeY, 0, 1});
        world.Step();

        const Texture2D& frame = world.Frame();
        const int x = frame.Width() / 2;
        const float front = camera.WorldToScreenPoint({0, planeY, -1}).y;
        const float back = planeY < 0.0f ? camera.WorldToScreenPoint({0, planeY, 1}).y : front;
        const int bottom = static_cast<int>(std::ceil(camera.WorldToScreenPoint({0, -1, -1}).y)) + 1;
        int checked = 0;
        for (int y = bottom; y < frame.Height(); ++y)
        {
            const float centre = static_cast<float>(y) + 0.5f;
            if (std::abs(centre - front) < 1.5f || std::abs(centre - back) < 1.5f)
                continue; // rows an edge crosses may go either way
            const Seen expected =
                centre < front ? Seen::Outside : (centre < back ? Seen::Inside : Seen::Nothing);
            EXPECT_EQ(Classify(PixelOf(frame, x, y)), expected) << "plane " << planeY << ", row " << y;
            ++checked;
        }
        EXPECT_GT(checked, 100);
    }
}

TEST(RenderPixels, CameraWorldToScreenAgreesWithWhereAMarkerLands)
{
    RenderWorld world(240, 320);
    Camera& camera = world.AddCamera({1.5f, 2.0f, -4.0f}, {0, 0.5f, 0}, 50.0f);
    MeshRenderer& marker =
        world.AddMesh(ProceduralMesh::Sphere(0.06f, 12, 8), {0, 0, 0}, "Unlit", {1, 1, 1, 1});
    for (const Vec3 point : {Vec3(0, 0, 0), Vec3(1, 1, 1), Vec3(-1.2f, 0.4f, 0.5f), Vec3(0.8f, 0.3f, -1.5f)})
    {
        marker.Transform().SetPosition(point);
        world.Step();
        const Vec3 expected = camera.WorldToScreenPoint(point);
        ASSERT_TRUE(expected.x > 10 && expected.x < 230 && expected.y > 10 && expected.y < 310)
            << "off screen";
        const Texture2D& frame = world.Frame();
        double sx = 0, sy = 0;
        int n = 0;
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
                if (Brightness(PixelOf(frame, x, y)) > 0.5f)
                    sx += x + 0.5, sy += y + 0.5, ++n;
        ASSERT_GT(n, 0) << "the marker at " << point.x << "," << point.y << "," << point.z << " is not drawn";
        EXPECT_NEAR(sx / n, expected.x, 1.0) << point.x << "," << point.y << "," << point.z;
        EXPECT_NEAR(sy / n, expected.y, 1.0) << point.x << "," << point.y << "," << point.z;
    }
}

TEST(RenderPixels, MeshesSharingMeshAndMaterialTakeOneDrawCall)
{
    RenderWorld world(200, 200);
    world.AddCamera({0, 8, -12}, {0, 0, 0});
    world.AddLight({0.2f, -1, 0.4f});
    auto mesh = ProceduralMesh::Box(Vec3(0.5f));
    Material shared("Lit");
    Material other("Lit");
    other.SetColor({1, 0, 0, 1});
    for (int i = 0; i < 60; ++i)
    {
        GameObject& o = GameObject::Create("Box");
        o.Transform().SetPosition({static_cast<float>(i % 10) - 4.5f, 0, static_cast<float>(i / 10) - 2.5f});
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetMesh(mesh.get());
        r.SetSharedMaterial(i < 40 ? &shared : &other);
    }
    world.Step();
    EXPECT_EQ(RenderSystem::Get().LastFrame().drawItems, 60);
    EXPECT_EQ(RenderSystem::Get().LastFrame().drawCalls, 2);
    // Every box is there: the red ones too.
    EXPECT_GT(CountDifferent(world.Frame(), BLACK, 0, 0, 200, 200), 2000);
}

TEST(RenderPixels, ObjectsOutsideTheViewAreCulled)
{
    RenderWorld world(100, 100);
    world.AddCamera({0, 0, -5}, {0, 0, 0});
    world.AddMesh(ProceduralMesh::Box(), {0, 0, 0});
    world.AddMesh(ProceduralMesh::Box(), {0, 0, -10}); // behind the camera
    world.AddMesh(ProceduralMesh::Box(), {40, 0, 0});  // far off to the side
    world.Step();
    EXPECT_EQ(RenderSystem::Get().LastFrame().drawItems, 1);
}

TEST(RenderPixels, ParticlesAreDrawnInOneCall)
{
    RenderWorld world(160, 160);
    world.AddCamera({0, 0, -6}, {0, 0, 0});
    GameObject& o = GameObject::Create("Sparks");
    o.Transform().SetRotation(Math::LookRotation({0, 1, 0}, {0, 0, 1}));
    ParticleSystem& particles = o.AddComponent<ParticleSystem>();
    particles.SetEmissionRate(0);
    particles.SetStartSpeed(4);
    particles.SetStartSize(0.3f);
    particles.SetStartColor({1, 0.8f, 0.2f, 1});
    particles.SetEndColor({1, 0.8f, 0.2f, 1});
    particles.AddBurst(0.0f, 40);
    world.Step(30);
    EXPECT_EQ(particles.ParticleCount(), 40);
    EXPECT_EQ(RenderSystem::Get().LastFrame().drawCalls, 1);
    EXPECT_GT(CountDifferent(world.Frame(), BLACK, 0, 0, 160, 160), 100);
}

// A canvas of quads built by hand, as the UI system hands them over.
void AddQuad(UICanvasMesh& mesh, Rect r, Color color, const Texture2D* texture = nullptr,
             const Rect* clip = nullptr)
{
    const uint32_t base = static_cast<uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({{r.x, r.y}, {0, 0}, color});
    mesh.vertices.push_back({{r.x + r.width, r.y}, {1, 0}, color});
    mesh.vertices.push_back({{r.x + r.width, r.y + r.height}, {1, 1}, color});
    mesh.vertices.push_back({{r.x, r.y + r.height}, {0, 1}, color});
    UIBatch batch;
    batch.texture = texture;
    batch.firstIndex = static_cast<uint32_t>(mesh.indices.size());
    batch.indexCount = 6;
    if (clip)
        batch.hasClip = true, batch.clip = *clip;
    mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    mesh.batches.push_back(batch);
}

TEST(RenderPixels, CanvasesDrawInSortingOrderWithClipsAndTextures)
{
    RenderWorld world(200, 200);
    world.AddCamera({0, 0, -5}, {0, 0, 0}, 60.0f, {0.1f, 0.1f, 0.1f, 1});
    Texture2D checker(2, 1);
    auto& px = checker.MutablePixels();
    for (int i = 0; i < 4; ++i)
        px[i] = i == 3 ? 255 : 0, px[4 + i] = 255; // an opaque black texel, then a white one
    const Rect clip{100, 0, 100, 100};

    UICanvasMesh top, bottom;
    top.sortingOrder = 5;
    bottom.sortingOrder = -1;
    AddQuad(bottom, {10, 10, 60, 60}, {0, 0, 1, 1});
    AddQuad(top, {40, 40, 60, 60}, {0, 1, 0, 1});
    AddQuad(top, {60, 120, 120, 40}, {1, 1, 1, 1}, &checker);
    AddQuad(top, {60, 20, 120, 40}, {1, 0, 0, 1}, nullptr, &clip);
    // Added top first: drawing follows the sorting order, not the order given.
    RenderSystem::Get().AddCanvas(&top);
    RenderSystem::Get().AddCanvas(&bottom);
    world.Step();

    EXPECT_EQ(world.Pixel(20, 20), Color(0, 0, 1, 1));
    EXPECT_EQ(world.Pixel(50, 50), Color(0, 1, 0, 1));  // the overlap shows the higher order
    EXPECT_LT(Brightness(world.Pixel(70, 140)), 0.1f);  // left texel
    EXPECT_GT(Brightness(world.Pixel(170, 140)), 0.9f); // right texel
    EXPECT_EQ(world.Pixel(150, 40), Color(1, 0, 0, 1)); // inside the clip
    EXPECT_NEAR(world.Pixel(80, 30).r, 0.1f, 0.01f);    // clipped away: the background
    EXPECT_EQ(RenderSystem::Get().LastFrame().canvases, 2);
    RenderSystem::Get().RemoveCanvas(&top);
    RenderSystem::Get().RemoveCanvas(&bottom);
}

TEST(RenderPixels, ScreenshotWritesTheFrameAsAnOpaquePngTopRowFirst)
{
    RenderWorld world(64, 48);
    Camera& camera = world.AddCamera({0, 0, -5}, {0, 0, 0}, 60.0f, {0, 0, 1, 0}); // transparent clear colour
    camera.SetRect({0, 0.5f, 1, 0.5f}); // upper half only: the lower half stays black
    world.Step();
    const auto file = std::filesystem::temp_directory_path() /
                      ("stumpcut-shot-" + std::to_string(::getpid()) + "/frame.png");
    ASSERT_TRUE(Screenshot::CaptureFrame(file));
    int w = 0, h = 0, channels = 0;
    unsigned char* png = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 48);
    const unsigned char* firstRow = png;
    const unsigned char* lastRow = png + static_cast<size_t>(h - 1) * w * 4;
    EXPECT_EQ(firstRow[2], 255); // the top of the picture is the blue camera view
    EXPECT_EQ(firstRow[3], 255); // opaque although the frame's alpha was 0
    EXPECT_EQ(lastRow[2], 0);
    stbi_image_free(png);
    std::filesystem::remove_all(file.parent_path());
}
} // namespace
