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
#include "engine/platform/BrowserPlatform.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/prefs/DataFolder.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"
#include "engine/video/VideoWriter.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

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

// One run of the game, a frame at a time: a desktop calls Frame() in a loop, the browser once per
// animation frame.
class Session
{
public:
    explicit Session(const StumpcutOptions& options) : m_options(options) {}
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Starts the game; the exit code when it cannot.
    std::optional<int> Start();
    // Runs one frame; false once the run is over (then Finish() gives the exit code).
    bool Frame();
    // Ends the run: the last lines, the save, the exit code. Without `shutDown` the engine is left
    // standing (a page being closed runs nothing after this).
    int Finish(bool shutDown = true);
    bool Finished() const { return m_finished; }

private:
    // Stops a run that failed in a frame: the scripted fingers go, the engine shuts down.
    void Abandon()
    {
        m_recorder.reset();
        m_autoplay.reset();
        m_captureplay.reset();
        Engine::Application::Shutdown();
        m_exitCode = 1;
    }

    const StumpcutOptions& m_options;
    bool m_wantsPictures = false;
    int m_pictures = 0;
    int m_frame = 0;
    bool m_levelSelectOpened = false;
    bool m_finished = false;
    std::optional<int> m_exitCode; // set when a frame already ended the run with a failure
    std::unique_ptr<CaptureAutoplay> m_captureplay;
    std::unique_ptr<PXGameplay::KitAutoplay> m_kitplay;
    std::unique_ptr<Autoplay> m_autoplay;
    std::unique_ptr<PlayReport> m_report;
    std::unique_ptr<Recorder> m_recorder;
};

std::optional<int> Session::Start()
{
    const StumpcutOptions& options = m_options;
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
    m_wantsPictures = options.screenshotEvery > 0 || !options.screenshotAt.empty();
    if (m_wantsPictures && !Engine::Application::GetPlatform().HasGraphics())
        std::fprintf(stderr, "stumpcut: --platform null draws nothing; no pictures are written\n");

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
    if (capture)
        m_captureplay = std::make_unique<CaptureAutoplay>(RECORD_FPS);
    // So has the gameplay kit's showcase (20 s of play, then a line of what the kit did).
    const bool kit = options.autoplay && !capture && PXGameplay::KitAutoplay::SceneIsKit();
    if (kit)
        m_kitplay = std::make_unique<PXGameplay::KitAutoplay>();
    if (options.autoplay && !capture && !kit)
        m_autoplay = std::make_unique<Autoplay>(options.levels);
    // What was reached, for the last line of --report (the autoplay keeps its own).
    if (options.report && !m_autoplay)
        m_report = std::make_unique<PlayReport>();
    const bool recording = !options.recordDir.empty();
    if (recording && !Engine::Application::GetPlatform().HasGraphics())
        std::fprintf(stderr, "stumpcut: --platform null draws nothing; --record writes no frames\n");
    if (recording && Engine::Application::GetPlatform().HasGraphics())
    {
        try
        {
            m_recorder =
                std::make_unique<Recorder>(options, m_captureplay ? m_captureplay->EstimatedFrames() : 0);
        }
        catch (const Engine::VideoError& e)
        {
            std::fprintf(stderr, "stumpcut: %s; nothing is recorded\n", e.what());
            m_autoplay.reset();
            m_captureplay.reset();
            Engine::Application::Shutdown();
            return 1;
        }
    }
    g_playing = 1;
    return std::nullopt;
}

bool Session::Frame()
{
    const StumpcutOptions& options = m_options;
    if (!Engine::Application::IsRunning() || (options.frames > 0 && m_frame >= options.frames))
        return false;
    ++m_frame;
    if (m_autoplay)
    {
        m_autoplay->BeforeFrame();
        if (m_autoplay->Done())
            return false;
    }
    if (m_kitplay)
    {
        m_kitplay->BeforeFrame();
        if (m_kitplay->Done())
            return false;
    }
    if (m_captureplay)
    {
        m_captureplay->BeforeFrame();
        if (m_captureplay->Done())
            return false;
    }
    if (options.levelSelect && !m_levelSelectOpened)
        if (StartScreen* start = Engine::Object::FindObjectOfType<StartScreen>().Get())
        {
            start->OpenLevelSelect();
            m_levelSelectOpened = true;
        }
    if (g_terminate)
        Engine::Application::Quit();
    Engine::Application::Step();
    if (m_wantsPictures && WantsScreenshot(options, Engine::Time::FrameCount()) &&
        Engine::Application::GetPlatform().HasGraphics() &&
        Engine::Screenshot::CaptureFrame(PictureFile(options, Engine::Time::FrameCount())))
        ++m_pictures;
    if (m_report)
        m_report->Observe();
    if (m_recorder && !m_recorder->AfterFrame())
    {
        Abandon();
        return false;
    }
    if (const auto failure = Engine::Resources::FirstFailure())
    {
        // A broken asset file is a broken build of the game: stop rather than play on without it.
        std::fprintf(stderr, "stumpcut: %s; stopping\n", failure->c_str());
        Abandon();
        return false;
    }
    return true;
}

int Session::Finish(bool shutDown)
{
    m_finished = true;
    if (m_exitCode)
        return *m_exitCode;
    if (const std::optional<std::string> failure = Engine::Application::Failure())
    {
        std::fprintf(stderr, "stumpcut: %s; stopping\n", failure->c_str());
        m_autoplay.reset(); // both hand the engine back their scripted finger
        m_captureplay.reset();
        Engine::Application::Shutdown();
        return 1;
    }
    const bool recordFailed = m_recorder && !m_recorder->Finish(m_captureplay && m_captureplay->Completed());
    m_recorder.reset();
    const bool kitFailed = m_kitplay && !m_kitplay->Succeeded();
    if (m_kitplay)
        std::printf("%s\n", m_kitplay->Summary().c_str());
    m_kitplay.reset();
    const bool captureFailed = m_captureplay && !m_captureplay->Completed();
    m_captureplay.reset();
    // What was reached: one JSON line (a level each for the autoplay); an autoplay run fails unless every
    // level's reveal was reached.
    const bool autoplayFailed = m_autoplay && !m_autoplay->RevealReached();
    if (m_autoplay && m_autoplay->OutOfFrames())
        std::fprintf(stderr, "stumpcut: the autoplay did not end within %d frames; stopping\n",
                     Autoplay::MAX_FRAMES);
    if (m_autoplay)
        for (const std::string& line : m_autoplay->Lines())
            std::printf("%s\n", line.c_str());
    else if (m_report)
        std::printf("%s\n", m_report->Summary().c_str());
    std::fflush(stdout);
    m_autoplay.reset();
    m_report.reset();
    if (!Engine::Application::IsQuitting())
        Engine::Application::NotifyQuit();
    if (shutDown)
        Engine::Application::Shutdown();
    if (m_pictures > 0)
        std::printf("stumpcut: wrote %d picture%s to %s\n", m_pictures, m_pictures == 1 ? "" : "s",
                    std::filesystem::absolute(m_options.outDir).lexically_normal().string().c_str());
    return autoplayFailed || captureFailed || recordFailed || kitFailed ? 1 : 0;
}

// Runs `step`, turning what escapes it into the one line and exit code of a failed run.
template <typename Step> int Guarded(Step&& step)
{
    try
    {
        return step();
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

#ifdef __EMSCRIPTEN__
// The browser calls this once per animation frame until the run is over; the page then says how it
// ended (there is no process to exit).
void BrowserFrame(void* data)
{
    auto* session = static_cast<Session*>(data);
    constexpr int GOING_ON = -1;
    const int exitCode = Guarded([session] { return session->Frame() ? GOING_ON : session->Finish(); });
    if (exitCode == GOING_ON)
        return;
    emscripten_cancel_main_loop();
    std::fprintf(stderr, "stumpcut: the run ended (exit code %d)\n", exitCode);
}

int RunInBrowser(const StumpcutOptions& options)
{
    // The page outlives main(): the session and its options live as long as it does.
    static const StumpcutOptions kept = options;
    static Session session(kept);
    if (const int exitCode = Guarded([] { return session.Start().value_or(-1); }); exitCode >= 0)
    {
        std::fprintf(stderr, "stumpcut: the run ended (exit code %d)\n", exitCode);
        return exitCode;
    }
    // Closing or reloading the page is the browser's way to quit: the game saves and reports as at exit.
    if (auto* browser = dynamic_cast<Engine::BrowserPlatform*>(&Engine::Application::GetPlatform()))
        browser->SetPageClosingHandler(
            []
            {
                if (!session.Finished())
                    Guarded([] { return session.Finish(false); });
            });
    emscripten_set_main_loop_arg(&BrowserFrame, &session, 0, false);
    return 0;
}
#else
int Run(const StumpcutOptions& options)
{
    Session session(options);
    if (const std::optional<int> exitCode = session.Start())
        return *exitCode;
    while (session.Frame())
    {
    }
    return session.Finish();
}
#endif
} // namespace

int main(int argc, char** argv)
{
    StumpcutOptions options;
#ifdef __EMSCRIPTEN__
    UseBrowserDefaults(options);
#endif
    if (const int exitCode = ParseCommandLine(argc, argv, options); exitCode >= 0)
        return exitCode;

    std::signal(SIGTERM, OnTerminate);
    std::signal(SIGINT, OnTerminate);
    PXCore::RegisterFrameworkTypes();
    RegisterGameTypes();
#ifdef __EMSCRIPTEN__
    return RunInBrowser(options);
#else
    return Guarded([&options] { return Run(options); });
#endif
}
