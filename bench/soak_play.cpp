// Plays the game over and over in one process on the null platform for the given minutes, sampling
// the resident memory every 10 s of wall time. Exits 1 when a sample after the first minute is more
// than 5 % above the first sample taken after it (a leak per play), else 0. Run by scripts/soak.
#include "framework/FrameworkTypes.h"
#include "game/Autoplay.h"
#include "game/GameTypes.h"
#include "game/screens/LevelCompleteScreen.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace
{
constexpr double SAMPLE_SECONDS = 10.0;
constexpr double WARM_UP_SECONDS = 60.0; // caches, pools and the allocator settle in the first minute
constexpr double ALLOWED_GROWTH = 0.05;

long ResidentKiB()
{
    long pages = 0, resident = 0;
    std::ifstream("/proc/self/statm") >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
} // namespace

int main(int argc, char** argv)
{
    const double minutes = argc > 1 ? std::atof(argv[1]) : 15.0;
    PXCore::RegisterFrameworkTypes();
    RegisterGameTypes();
    Engine::Log::SetConsoleEnabled(false);
    Engine::Testing::World world(1.0 / 60.0);
    Engine::SceneManager::LoadSceneNow(Engine::SceneManager::FirstSceneName(), Engine::LoadSceneMode::Single);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    double nextSample = 0.0;
    long baseline = 0, peak = 0;
    int plays = 0, failedPlays = 0;
    bool grew = false;
    while (seconds() < minutes * 60.0)
    {
        auto autoplay = std::make_unique<Autoplay>();
        while (!autoplay->Done())
        {
            autoplay->BeforeFrame();
            Engine::Application::Step();
        }
        ++plays;
        failedPlays += autoplay->RevealReached() ? 0 : 1;
        autoplay.reset();
        // What the level-complete button does: back to the start screen with a fresh game scene.
        if (auto screen = Engine::Object::FindObjectOfType<LevelCompleteScreen>())
            screen->ResetGame();
        for (int i = 0; i < 10; ++i)
            Engine::Application::Step();

        if (seconds() >= nextSample)
        {
            const long rss = ResidentKiB();
            std::printf("soak: %6.0f s, %5d plays, RSS %ld KiB\n", seconds(), plays, rss);
            std::fflush(stdout);
            if (seconds() >= WARM_UP_SECONDS)
            {
                if (baseline == 0)
                    baseline = rss;
                peak = std::max(peak, rss);
                if (static_cast<double>(rss) > static_cast<double>(baseline) * (1.0 + ALLOWED_GROWTH))
                    grew = true;
            }
            nextSample += SAMPLE_SECONDS;
        }
    }
    std::printf(
        "soak: %d plays (%d without the reveal), RSS after the first minute %ld KiB, peak %ld KiB: %s\n",
        plays, failedPlays, baseline, peak, grew ? "GREW more than 5 %" : "flat");
    return grew || failedPlays > 0 ? 1 : 0;
}
