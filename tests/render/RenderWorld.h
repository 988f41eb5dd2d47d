#pragma once
#include "engine/math/Types.h"
#include "engine/render/Texture2D.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace Engine
{
class Camera;
class GameObject;
class Material;
class Mesh;
class MeshRenderer;
class SdlPlatform;
} // namespace Engine

namespace RenderTesting
{
// A running engine that really draws: the headless SDL platform (offscreen GL) of the given size, a
// manual clock, a temporary data folder and the render system. One per test.
class RenderWorld
{
public:
    // The headless platform as a window shows it: the last frame stays on screen until the next
    // present (while KeepsFrames), and presents are counted; with presentsParts, the parts presented
    // alone are kept.
    struct WindowLike
    {
        bool keepsFrames = true;
        int32_t presents = 0;
        bool presentsParts = false;
        std::vector<Engine::Rect> parts;
    };
    RenderWorld(int32_t width, int32_t height, WindowLike& window);

    // A real window of this size on the X display, paced as the game's window is.
    struct InWindow
    {
        int32_t width = 160;
        int32_t height = 120;
    };
    explicit RenderWorld(InWindow window);

    // `shaderCache`, when given, is the data folder's shader cache (linked there, so writes reach it).
    explicit RenderWorld(int32_t width = 200, int32_t height = 200, bool desktopGL = false,
                         const std::filesystem::path& shaderCache = {});
    ~RenderWorld();

    void Step(int frames = 1);
    // The last frame; throws when nothing was drawn.
    const Engine::Texture2D& Frame();
    Engine::Color Pixel(int32_t x, int32_t y);

    // A camera at `position` looking at `target`, with a plain background.
    Engine::Camera& AddCamera(Engine::Vec3 position, Engine::Vec3 target, float fov = 60.0f,
                              Engine::Color background = {0, 0, 0, 1});
    // A sun shining along `direction`.
    void AddLight(Engine::Vec3 direction, Engine::Color color = {1, 1, 1, 1}, float intensity = 1.0f);
    // A renderer of `mesh` (kept alive by the world) at `position`.
    Engine::MeshRenderer& AddMesh(std::unique_ptr<Engine::Mesh> mesh, Engine::Vec3 position,
                                  const char* shader = "Lit", Engine::Color color = {1, 1, 1, 1});

    Engine::SdlPlatform& Platform() { return *m_platform; }
    const std::filesystem::path& DataFolder() const { return m_dataFolder; }

private:
    void Start(std::unique_ptr<Engine::SdlPlatform> platform, WindowLike* window);

    std::filesystem::path m_dataFolder;
    Engine::SdlPlatform* m_platform = nullptr;
    Engine::Texture2D m_frame;
    std::vector<std::unique_ptr<Engine::Mesh>> m_meshes;
};

// Pixels of `frame` inside the rectangle [x0, x1) x [y0, y1) that differ from `background` by more
// than a small tolerance in any channel.
int32_t CountDifferent(const Engine::Texture2D& frame, Engine::Color background, int32_t x0, int32_t y0,
                       int32_t x1, int32_t y1);
Engine::Color PixelOf(const Engine::Texture2D& frame, int32_t x, int32_t y);
} // namespace RenderTesting
