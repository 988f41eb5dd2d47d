// stumpcut: runs the game from its first scene, in a window or headless.
#include "app/CommandLine.h"
#include "game/GameTypes.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/NullPlatform.h"
#include "engine/prefs/DataFolder.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

namespace
{
volatile std::sig_atomic_t g_terminate = 0;
void OnTerminate(int) { g_terminate = 1; }

int Run(const StumpcutOptions& options)
{
    ApplicationConfigFromOptions config = MakeConfig(options);
    Engine::Application::Initialise(std::move(config.config));

    const std::string scene = options.scene.empty() ? Engine::SceneManager::FirstSceneName() : options.scene;
    if (!Engine::SceneManager::CanLoad(scene))
    {
        std::fprintf(stderr, "stumpcut: scene \"%s\" is not in assets/Scenes/scenes.json; nothing to run\n",
                     scene.c_str());
        Engine::Application::Shutdown();
        return 1;
    }
    Engine::SceneManager::LoadSceneNow(scene, Engine::LoadSceneMode::Single);

    for (int frame = 0; Engine::Application::IsRunning(); ++frame)
    {
        if (options.frames > 0 && frame >= options.frames)
            break;
        if (g_terminate)
            Engine::Application::Quit();
        Engine::Application::Step();
        if (const auto failure = Engine::Resources::FirstFailure())
        {
            // A broken asset file is a broken build of the game: stop rather than play on without it.
            std::fprintf(stderr, "stumpcut: %s; stopping\n", failure->c_str());
            Engine::Application::Shutdown();
            return 1;
        }
    }
    if (!Engine::Application::IsQuitting())
        Engine::Application::NotifyQuit();
    Engine::Application::Shutdown();
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    StumpcutOptions options;
    if (const int exitCode = ParseCommandLine(argc, argv, options); exitCode >= 0)
        return exitCode;

    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);
    RegisterGameTypes();
    try
    {
        return Run(options);
    }
    catch (const std::exception& e)
    {
        // Start-up failures (a missing or broken asset, no data folder) end in one clear line.
        std::fprintf(stderr, "stumpcut: %s\n", e.what());
        if (Engine::Application::IsInitialised())
            Engine::Application::Shutdown();
        return 1;
    }
}
