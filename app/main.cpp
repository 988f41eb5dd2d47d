// stumpcut: runs the game from its first scene, in a window or headless.
#include "app/CommandLine.h"
#include "capture/CaptureAutoplay.h"
#include "framework/FrameworkTypes.h"
#include "game/Autoplay.h"
#include "game/GameTypes.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/prefs/DataFolder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace
{
volatile std::sig_atomic_t g_terminate = 0;
volatile std::sig_atomic_t g_playing = 0;
// In the frame loop a stop request ends the run as a quit does (the game saves). Before it nothing is
// worth saving, and a start-up that waits on something must not make the process deaf: the signal
// then does what it does by default.
void OnTerminate(int signal)
{
    if (!g_playing)
    {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    g_terminate = 1;
}

// Exit code of a run that cannot draw: no window, no GL context, or a context the renderer cannot use.
constexpr int NO_GRAPHICS_EXIT = 2;

std::filesystem::path PictureFile(const StumpcutOptions& options, int frame)
{
    char name[32];
    std::snprintf(name, sizeof(name), "frame-%06d.png", frame);
    return std::filesystem::path(options.outDir) / name;
}

int Run(const StumpcutOptions& options)
{
    ApplicationConfigFromOptions config = MakeConfig(options);
    Engine::Application::Initialise(std::move(config.config));
    try
    {
        // Started now so a driver that cannot run the shaders stops the game before its first frame.
        Engine::RenderSystem::Get().StartDevice();
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "stumpcut: the renderer cannot start (%s); stopping\n", e.what());
        Engine::Application::Shutdown();
        return NO_GRAPHICS_EXIT;
    }
    const bool wantsPictures = options.screenshotEvery > 0 || !options.screenshotAt.empty();
    if (wantsPictures && !Engine::Application::GetPlatform().HasGraphics())
        std::fprintf(stderr, "stumpcut: --platform null draws nothing; no pictures are written\n");
    int pictures = 0;

    const std::string scene = options.scene.empty() ? Engine::SceneManager::FirstSceneName() : options.scene;
    if (!Engine::SceneManager::CanLoad(scene))
    {
        std::fprintf(stderr, "stumpcut: scene \"%s\" is not in assets/Scenes/scenes.json; nothing to run\n",
                     scene.c_str());
        Engine::Application::Shutdown();
        return 1;
    }
    Engine::SceneManager::LoadSceneNow(scene, Engine::LoadSceneMode::Single);
    // A capture scene has its own scripted finger (hold, release, until the content completes).
    const bool capture = options.autoplay && CaptureAutoplay::SceneIsCapture();
    std::unique_ptr<CaptureAutoplay> captureplay =
        capture ? std::make_unique<CaptureAutoplay>(RECORD_FPS) : nullptr;
    std::unique_ptr<Autoplay> autoplay =
        options.autoplay && !capture ? std::make_unique<Autoplay>() : nullptr;
    const bool recording = !options.recordDir.empty();
    if (recording && !Engine::Application::GetPlatform().HasGraphics())
        std::fprintf(stderr, "stumpcut: --platform null draws nothing; --record writes no frames\n");
    const long long estimate = captureplay ? static_cast<long long>(captureplay->EstimatedFrames()) : 0;
    long long recorded = 0;

    g_playing = 1;
    for (int frame = 0; Engine::Application::IsRunning(); ++frame)
    {
        if (options.frames > 0 && frame >= options.frames)
            break;
        if (autoplay)
        {
            autoplay->BeforeFrame();
            if (autoplay->Done())
                break;
        }
        if (captureplay)
        {
            captureplay->BeforeFrame();
            if (captureplay->Done())
                break;
        }
        if (g_terminate)
            Engine::Application::Quit();
        Engine::Application::Step();
        if (wantsPictures && WantsScreenshot(options, Engine::Time::FrameCount()) &&
            Engine::Application::GetPlatform().HasGraphics() &&
            Engine::Screenshot::CaptureFrame(PictureFile(options, Engine::Time::FrameCount())))
            ++pictures;
        if (recording && Engine::Application::GetPlatform().HasGraphics())
        {
            char name[32];
            std::snprintf(name, sizeof(name), "frame-%06lld.png", recorded + 1);
            if (!Engine::Screenshot::CaptureFrame(std::filesystem::path(options.recordDir) / name))
            {
                std::fprintf(stderr, "stumpcut: cannot write frame %lld into %s; stopping the recording\n",
                             recorded + 1, options.recordDir.c_str());
                Engine::Application::Shutdown();
                return 1;
            }
            ++recorded;
            if (estimate > 0)
                std::fprintf(stderr, "\rstumpcut: recorded %lld of ~%lld frames", recorded, estimate);
            else
                std::fprintf(stderr, "\rstumpcut: recorded %lld frames", recorded);
        }
        if (const auto failure = Engine::Resources::FirstFailure())
        {
            // A broken asset file is a broken build of the game: stop rather than play on without it.
            std::fprintf(stderr, "stumpcut: %s; stopping\n", failure->c_str());
            Engine::Application::Shutdown();
            return 1;
        }
    }
    if (const std::optional<std::string> failure = Engine::Application::Failure())
    {
        std::fprintf(stderr, "stumpcut: %s; stopping\n", failure->c_str());
        autoplay.reset(); // both hand the engine back their scripted finger
        captureplay.reset();
        Engine::Application::Shutdown();
        return 1;
    }
    if (recording)
    {
        std::fprintf(stderr, "\n");
        std::filesystem::create_directories(options.recordDir);
        std::ofstream(std::filesystem::path(options.recordDir) / "capture.json")
            << "{\"frameRate\": " << RECORD_FPS << ", \"frameCount\": " << recorded
            << ", \"pattern\": \"frame-%06d.png\", \"completed\": "
            << (captureplay && captureplay->Completed() ? "true" : "false") << "}\n";
    }
    const bool captureFailed = captureplay && !captureplay->Completed();
    captureplay.reset();
    // The autoplay's outcome: one JSON line; the run fails unless the reveal was reached.
    const bool autoplayFailed = autoplay && !autoplay->RevealReached();
    if (autoplay && autoplay->OutOfFrames())
        std::fprintf(stderr, "stumpcut: the autoplay did not end within %d frames; stopping\n",
                     Autoplay::MAX_FRAMES);
    if (autoplay)
        std::printf("%s\n", autoplay->Summary().c_str());
    autoplay.reset();
    if (!Engine::Application::IsQuitting())
        Engine::Application::NotifyQuit();
    Engine::Application::Shutdown();
    if (pictures > 0)
        std::printf("stumpcut: wrote %d picture%s to %s\n", pictures, pictures == 1 ? "" : "s",
                    std::filesystem::absolute(options.outDir).lexically_normal().string().c_str());
    return autoplayFailed || captureFailed ? 1 : 0;
}
} // namespace

int main(int argc, char** argv)
{
    StumpcutOptions options;
    if (const int exitCode = ParseCommandLine(argc, argv, options); exitCode >= 0)
        return exitCode;

    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);
    PXCore::RegisterFrameworkTypes();
    RegisterGameTypes();
    try
    {
        return Run(options);
    }
    catch (const Engine::GraphicsUnavailableError& e)
    {
        std::fprintf(stderr, "stumpcut: %s; cannot draw, stopping (--platform null runs without graphics)\n",
                     e.what());
        if (Engine::Application::IsInitialised())
            Engine::Application::Shutdown();
        return NO_GRAPHICS_EXIT;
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
