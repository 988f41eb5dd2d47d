#pragma once
#include "engine/core/Application.h"
#include "engine/platform/NullPlatform.h"
#include "engine/time/Clock.h"

#include <filesystem>

namespace Engine::Testing
{
// The smallest running engine for a test: the null platform, a manual clock with frames of a fixed
// length and a fresh temporary data folder, all removed again when the world goes.
class World
{
public:
    // An empty asset folder means the repository's assets/.
    explicit World(double frameDelta = 1.0 / 60.0, Vec2 screenSize = {720.0f, 1280.0f},
                   std::filesystem::path assetFolder = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Runs frames through Application::Step().
    void Step(int frames = 1);
    // Runs frames until the unscaled game time has advanced by at least this much.
    void StepSeconds(double seconds);

    ManualClock& Clock() { return *m_clock; }
    NullPlatform& Platform() { return *m_platform; }
    const std::filesystem::path& DataFolder() const { return m_dataFolder; }

    // Shuts the engine down and starts it again on the same data folder, as a second app run.
    void Restart();

private:
    void Start();

    std::filesystem::path m_dataFolder;
    std::filesystem::path m_assetFolder;
    double m_frameDelta;
    Vec2 m_screenSize;
    ManualClock* m_clock = nullptr;
    NullPlatform* m_platform = nullptr;
};
} // namespace Engine::Testing
