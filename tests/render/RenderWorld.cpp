/*
 * Runs a real engine inside a test and reads back what it draws. Each constructor picks a platform
 * and passes it to Start, which hands it to the process-wide Application and starts the render
 * device. A test then adds a camera, lights and meshes, calls Step to draw, and looks at the
 * result through Frame or Pixel. Scene objects belong to the engine, while meshes and the last
 * frame read belong to the world, so teardown has to stop the engine first.
 */
#include "RenderWorld.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace RenderTesting
{
using namespace Engine;

namespace
{
// The process id keeps test processes running side by side apart, and the counter does so for
// worlds within one process. create_directory returns false when the folder already exists, so a
// leftover ending in "-0" just moves the loop on to "-1". Other failures throw instead of looping
// forever.
std::filesystem::path MakeTempFolder()
{
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (;;)
    {
        auto path =
            base / ("stumpcut-render-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        if (std::filesystem::create_directory(path))
            return path;
    }
}
} // namespace

namespace
{
// Forwards to the headless platform, keeping frames as a paced window does.
class WindowLikePlatform final : public Platform
{
public:
    // Owns the inner platform but only refers to `window`, which must therefore outlive the
    // engine. The flags are read from it on each call, so a test can change them between steps.
    WindowLikePlatform(std::unique_ptr<SdlPlatform> inner, RenderWorld::WindowLike& window)
        : m_inner(std::move(inner)), m_window(window)
    {
    }
    PlatformEvents PollEvents(InputState& input) override { return m_inner->PollEvents(input); }
    void Present() override
    {
        ++m_window.presents;
        m_inner->Present();
    }
    bool KeepsLastFrame() const override { return m_window.keepsFrames; }
    // Presenting a part relies on the rest of the last frame still being on screen, so this is
    // false whenever frames aren't kept.
    bool PresentsParts() const override { return m_window.presentsParts && m_window.keepsFrames; }
    // Only records the rectangle: nothing reaches the inner platform and `presents` doesn't go up.
    void PresentPart(const Rect& part) override { m_window.parts.push_back(part); }
    bool HasGraphics() const override { return true; }
    Vec2 ScreenSize() const override { return m_inner->ScreenSize(); }

private:
    std::unique_ptr<SdlPlatform> m_inner;
    RenderWorld::WindowLike& m_window;
};

std::unique_ptr<SdlPlatform> HeadlessPlatform(int32_t width, int32_t height, bool desktopGL)
{
    SdlPlatformOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    options.preferDesktopGL = desktopGL;
    return std::make_unique<SdlPlatform>(options);
}
} // namespace

RenderWorld::RenderWorld(int32_t width, int32_t height, bool desktopGL,
                         const std::filesystem::path& shaderCache)
    : m_dataFolder(MakeTempFolder())
{
    // The link has to be in place before Start gives the folder to the engine. A relative path
    // would be resolved from the link's own folder, so pass an absolute one.
    if (!shaderCache.empty())
        std::filesystem::create_directory_symlink(shaderCache, m_dataFolder / "shader-cache");
    Log::SetConsoleEnabled(false);
    Start(HeadlessPlatform(width, height, desktopGL), nullptr);
}

RenderWorld::RenderWorld(int32_t width, int32_t height, WindowLike& window) : m_dataFolder(MakeTempFolder())
{
    Log::SetConsoleEnabled(false);
    Start(HeadlessPlatform(width, height, false), &window);
}

RenderWorld::RenderWorld(InWindow window) : m_dataFolder(MakeTempFolder())
{
    Log::SetConsoleEnabled(false);
    SdlPlatformOptions options;
    options.width = window.width;
    options.height = window.height;
    options.title = "stumpcut-render-test";
    Start(std::make_unique<SdlPlatform>(options), nullptr);
}

// In both branches the config takes ownership of the platform.
void RenderWorld::Start(std::unique_ptr<SdlPlatform> platform, WindowLike* window)
{
    // Taken before the move below empties `platform`. With a WindowLike it still points at the
    // inner SDL platform, not at the wrapper.
    m_platform = platform.get();
    ApplicationConfig config;
    if (window)
        config.platform = std::make_unique<WindowLikePlatform>(std::move(platform), *window);
    else
        config.platform = std::move(platform);
    // A fixed step and a fixed seed make runs repeatable: 60 steps are one second of game time,
    // however long they really take.
    config.clock = std::make_unique<ManualClock>(1.0 / 60.0);
    config.dataFolder = m_dataFolder;
    config.randomSeed = 12345;
    Application::Initialise(std::move(config));
    // These settings are static, so values set by an earlier test would otherwise carry over into
    // this world.
    RenderSettings::Reset();
    RenderSystem::Get().StartDevice();
}

RenderWorld::~RenderWorld()
{
    // Renderers hold plain pointers to the meshes, so the engine must be gone before they are
    // freed.
    Application::Shutdown();
    m_meshes.clear();
    std::error_code ignored;
    // The error_code form doesn't throw on a file system error, which would end the process from a
    // destructor. A linked shader cache loses only its link, not its files.
    std::filesystem::remove_all(m_dataFolder, ignored);
}

void RenderWorld::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
        Application::Step();
}

// The reference is to one shared texture that the next Frame or Pixel call overwrites; copy it to
// compare two frames.
const Texture2D& RenderWorld::Frame()
{
    if (!Screenshot::ReadFrame(m_frame))
        throw std::runtime_error("no frame was drawn");
    // STUMPCUT_RENDER_DUMP=DIR keeps every frame a test looks at, to see what it saw.
    static int s_dumped = 0;
    if (const char* dump = std::getenv("STUMPCUT_RENDER_DUMP"))
    {
        // Null when no test is running, hence the plain name. The number counts on through the
        // whole process, so repeated looks within one test get different files.
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = test ? std::string(test->test_suite_name()) + "." + test->name() : "frame";
        Screenshot::WritePNG(m_frame, std::filesystem::path(dump) /
                                          (name + "-" + std::to_string(s_dumped++) + ".png"));
    }
    return m_frame;
}

// Reads the whole frame back on each call; for many pixels, call Frame once and use PixelOf.
Color RenderWorld::Pixel(int32_t x, int32_t y)
{
    return PixelOf(Frame(), x, y);
}

Camera& RenderWorld::AddCamera(Vec3 position, Vec3 target, float fov, Color background)
{
    GameObject& object = GameObject::Create("Camera");
    object.Transform().SetPosition(position);
    object.Transform().SetRotation(Math::LookRotation(target - position, Vec3(0, 1, 0)));
    Camera& camera = object.AddComponent<Camera>();
    camera.SetFieldOfView(fov);
    camera.SetBackgroundColor(background);
    return camera;
}

void RenderWorld::AddLight(Vec3 direction, Color color, float intensity)
{
    GameObject& object = GameObject::Create("Sun");
    // An up vector parallel to the direction gives no usable rotation, so a light pointing
    // straight down takes +Z. The direction isn't normalised first: (-1, -1, 1) takes +Z too,
    // which only changes the roll around the light's axis.
    const Vec3 up = std::abs(direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    object.Transform().SetRotation(Math::LookRotation(direction, up));
    Light& light = object.AddComponent<Light>();
    light.SetColor(color);
    light.SetIntensity(intensity);
}

// `mesh` must not be null, as its name is read at once.
MeshRenderer& RenderWorld::AddMesh(std::unique_ptr<Mesh> mesh, Vec3 position, const char* shader, Color color)
{
    GameObject& object = GameObject::Create(mesh->Name());
    object.Transform().SetPosition(position);
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.SetMesh(mesh.get());
    Material& material = renderer.GetMaterial();
    material.SetShaderName(shader);
    material.SetColor(color);
    // Moving the pointer leaves the mesh where it is, so the one given to the renderer stays valid
    // until the destructor.
    m_meshes.push_back(std::move(mesh));
    return renderer;
}

Color PixelOf(const Texture2D& frame, int32_t x, int32_t y)
{
    if (x < 0 || y < 0 || x >= frame.Width() || y >= frame.Height())
        throw std::out_of_range("pixel " + std::to_string(x) + "," + std::to_string(y) +
                                " is outside the frame");
    // Rows follow each other with four bytes per pixel: in a frame 200 wide, pixel (100, 100)
    // starts at byte (100 * 200 + 100) * 4 = 80400.
    const uint8_t* p = &frame.Pixels()[(static_cast<size_t>(y) * static_cast<size_t>(frame.Width()) +
                                        static_cast<size_t>(x)) *
                                       4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Alpha is ignored. Against black, a channel byte of 12 (0.047) still counts as background and 13
// (0.051) doesn't. An empty rectangle gives 0, and one reaching past the frame throws from
// PixelOf.
int32_t CountDifferent(const Texture2D& frame, Color background, int32_t x0, int32_t y0, int32_t x1,
                       int32_t y1)
{
    int32_t count = 0;
    for (int32_t y = y0; y < y1; ++y)
        for (int32_t x = x0; x < x1; ++x)
        {
            const Color c = PixelOf(frame, x, y);
            if (std::abs(c.r - background.r) > 0.05f || std::abs(c.g - background.g) > 0.05f ||
                std::abs(c.b - background.b) > 0.05f)
                ++count;
        }
    return count;
}
} // namespace RenderTesting
