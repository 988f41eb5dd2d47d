/*
 * Starts, steps and stops the engine for a test. Construction makes a temporary folder, then
 * Start() hands Application a clock and a platform. The step functions drive its frames until the
 * destructor shuts it down and deletes the folder.
 */
#include "engine/testing/World.h"

#include "engine/core/Log.h"
#include "engine/time/Time.h"

#include <atomic>
#include <string>
#include <unistd.h>

namespace Engine::Testing
{
namespace
{
std::filesystem::path MakeTempFolder()
{
    static std::atomic<int> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    for (;;)
    {
        // A name that already exists, perhaps left by an earlier process with the same id, makes
        // create_directory return false, so the next number is tried.
        auto path = base / ("stumpcut-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        if (std::filesystem::create_directory(path))
            return path;
    }
}
} // namespace

World::World(double frameDelta, Vec2 screenSize, std::filesystem::path assetFolder)
    : m_dataFolder(MakeTempFolder()), m_assetFolder(std::move(assetFolder)), m_frameDelta(frameDelta),
      m_screenSize(screenSize)
{
    Start();
}

World::~World()
{
    Application::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(m_dataFolder, ignored);
}

void World::Start()
{
    auto clock = std::make_unique<ManualClock>(m_frameDelta);
    auto platform = std::make_unique<NullPlatform>(m_screenSize);
    // Taken before the moves below empty the unique pointers. Restart() replaces both objects, so
    // callers must fetch Clock() and Platform() again.
    m_clock = clock.get();
    m_platform = platform.get();
    ApplicationConfig config;
    config.clock = std::move(clock);
    config.platform = std::move(platform);
    config.dataFolder = m_dataFolder;
    config.assetFolder = m_assetFolder;
    config.randomSeed = 12345;
    Application::Initialise(std::move(config));
}

void World::Restart()
{
    Application::Shutdown();
    Start();
}

void World::Step(int frames)
{
    for (int i = 0; i < frames; ++i)
        Application::Step();
}

void World::StepSeconds(double seconds)
{
    // The slack absorbs rounding: ten steps of 0.1 summed as doubles end just under 1.0, which
    // would otherwise cost an eleventh frame.
    const double end = Time::UnscaledTime() + seconds - 1e-9;
    while (Time::UnscaledTime() < end)
        Application::Step();
}
} // namespace Engine::Testing
