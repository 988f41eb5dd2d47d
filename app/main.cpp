// stumpcut: runs the game from its first scene, in a window or headless.
#include "app/CommandLine.h"
#include "app/Recorder.h"
#include "capture/CaptureAutoplay.h"
#include "framework/FrameworkTypes.h"
#include "game/Autoplay.h"
#include "game/GameDebugMenu.h"
#include "game/GameTypes.h"
#include "game/PlayReport.h"
#include "game/screens/StartScreen.h"
#include "gameplay/kit/showcase/KitAutoplay.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/prefs/DataFolder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/video/VideoWriter.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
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

#ifdef STUMPCUT_DEBUG_MENU
constexpr bool DEBUG_MENU_BUILD = true;
#else
constexpr bool DEBUG_MENU_BUILD = false;
#endif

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
    Recorder::PrepareSound(options);
    ApplicationConfigFromOptions config = MakeConfig(options);
    Engine::Application::Initialise(std::move(config.config));
    // Recorded footage is for players to see: a dev build's menu button stays out of it unless asked for.
    const bool debugMenu = options.debugMenu || !options.debugPage.empty() ||
                           (DEBUG_MENU_BUILD && options.recordDir.empty());
    if (debugMenu)
        GameDebugMenu::StartCollectingLogs();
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
    if (debugMenu)
        GameDebugMenu::Create(options.debugPage);
    // A capture scene has its own scripted finger (hold, release, until the content completes).
    const bool capture = options.autoplay && CaptureAutoplay::SceneIsCapture();
    std::unique_ptr<CaptureAutoplay> captureplay =
        capture ? std::make_unique<CaptureAutoplay>(RECORD_FPS) : nullptr;
    // So has the gameplay kit's showcase (20 s of play, then a line of what the kit did).
    const bool kit = options.autoplay && !capture && PXGameplay::KitAutoplay::SceneIsKit();
    std::unique_ptr<PXGameplay::KitAutoplay> kitplay =
        kit ? std::make_unique<PXGameplay::KitAutoplay>() : nullptr;
    std::unique_ptr<Autoplay> autoplay =
        options.autoplay && !capture && !kit ? std::make_unique<Autoplay>(options.levels) : nullptr;
    // What was reached, for the last line of --report (the autoplay keeps its own).
    std::unique_ptr<PlayReport> report =
        options.report && !autoplay ? std::make_unique<PlayReport>() : nullptr;
    const bool recording = !options.recordDir.empty();
    if (recording && !Engine::Application::GetPlatform().HasGraphics())
        std::fprintf(stderr, "stumpcut: --platform null draws nothing; --record writes no frames\n");
    std::unique_ptr<Recorder> recorder;
    if (recording && Engine::Application::GetPlatform().HasGraphics())
    {
        try
        {
            recorder = std::make_unique<Recorder>(options, captureplay ? captureplay->EstimatedFrames() : 0);
        }
        catch (const Engine::VideoError& e)
        {
            std::fprintf(stderr, "stumpcut: %s; nothing is recorded\n", e.what());
            autoplay.reset();
            captureplay.reset();
            Engine::Application::Shutdown();
            return 1;
        }
    }

    g_playing = 1;
    bool levelSelectOpened = false;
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
        if (kitplay)
        {
            kitplay->BeforeFrame();
            if (kitplay->Done())
                break;
        }
        if (captureplay)
        {
            captureplay->BeforeFrame();
            if (captureplay->Done())
                break;
        }
        if (options.levelSelect && !levelSelectOpened)
            if (StartScreen* start = Engine::Object::FindObjectOfType<StartScreen>().Get())
            {
                start->OpenLevelSelect();
                levelSelectOpened = true;
            }
        if (g_terminate)
            Engine::Application::Quit();
        Engine::Application::Step();
        if (wantsPictures && WantsScreenshot(options, Engine::Time::FrameCount()) &&
            Engine::Application::GetPlatform().HasGraphics() &&
            Engine::Screenshot::CaptureFrame(PictureFile(options, Engine::Time::FrameCount())))
            ++pictures;
        if (report)
            report->Observe();
        if (recorder && !recorder->AfterFrame())
        {
            recorder.reset();
            autoplay.reset();
            captureplay.reset();
            Engine::Application::Shutdown();
            return 1;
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
    const bool recordFailed = recorder && !recorder->Finish(captureplay && captureplay->Completed());
    recorder.reset();
    const bool kitFailed = kitplay && !kitplay->Succeeded();
    if (kitplay)
        std::printf("%s\n", kitplay->Summary().c_str());
    kitplay.reset();
    const bool captureFailed = captureplay && !captureplay->Completed();
    captureplay.reset();
    // What was reached: one JSON line (a level each for the autoplay); an autoplay run fails unless every
    // level's reveal was reached.
    const bool autoplayFailed = autoplay && !autoplay->RevealReached();
    if (autoplay && autoplay->OutOfFrames())
        std::fprintf(stderr, "stumpcut: the autoplay did not end within %d frames; stopping\n",
                     Autoplay::MAX_FRAMES);
    if (autoplay)
        for (const std::string& line : autoplay->Lines())
            std::printf("%s\n", line.c_str());
    else if (report)
        std::printf("%s\n", report->Summary().c_str());
    std::fflush(stdout);
    autoplay.reset();
    if (!Engine::Application::IsQuitting())
        Engine::Application::NotifyQuit();
    Engine::Application::Shutdown();
    if (pictures > 0)
        std::printf("stumpcut: wrote %d picture%s to %s\n", pictures, pictures == 1 ? "" : "s",
                    std::filesystem::absolute(options.outDir).lexically_normal().string().c_str());
    return autoplayFailed || captureFailed || recordFailed || kitFailed ? 1 : 0;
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
