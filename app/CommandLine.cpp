#include "app/CommandLine.h"

#include "engine/platform/NullPlatform.h"
#include "engine/platform/SdlPlatform.h"
#include "engine/prefs/DataFolder.h"
#include "engine/time/Clock.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>

int ParseCommandLine(int argc, char** argv, StumpcutOptions& options)
{
    CLI::App app{"stumpcut: cut the stump ring by ring and reveal the tree"};
    std::string size;
    std::string platform;
    std::string screenshotAt;
    std::string safeArea;
    app.add_flag("--headless", options.headless, "No window: render offscreen (same as --platform headless)");
    app.add_option("--platform", platform, "window, headless (offscreen GL) or null (no graphics at all)")
        ->check(CLI::IsMember({"window", "headless", "null"}));
    app.add_flag("--autoplay", options.autoplay, "A scripted finger plays the whole game");
    app.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--fixed-dt", options.fixedDt, "Every frame lasts S seconds")->check(CLI::PositiveNumber);
    app.add_option("--screenshot-every", options.screenshotEvery, "Write a PNG every N frames (with --out)")
        ->check(CLI::PositiveNumber);
    app.add_option("--screenshot-at", screenshotAt, "Write PNGs of these frames, F1,F2,... (with --out)");
    app.add_option("--out", options.outDir, "Folder for screenshots (DIR/frame-000123.png)");
    app.add_option("--scene", options.scene, "Start this scene instead of the first one");
    app.add_option("--data-dir", options.dataDir, "Folder for saved data");
    app.add_option("--asset-dir", options.assetDir, "Folder of the game's assets (default: the built-in one)");
    app.add_option("--size", size, "Window size WxH (default 720x1280)");
    app.add_option("--safe-area", safeArea, "Simulated safe-area insets TOP,BOTTOM in pixels");
    app.add_option("--seed", options.seed, "Seed of the random generator");
    app.add_option(
        "--record", options.recordDir,
        "Record every frame at 30 frames per second: FILE.mp4 as H.264 video with AAC sound, else a "
        "folder DIR of PNGs plus DIR/capture.json");
    app.add_option("--fps", options.fps,
                   "A window's frame cap (default: the display's refresh rate, else 60)")
        ->check(CLI::Range(1.0, 1000.0));
    app.add_flag("--report", options.report,
                 "At exit, print what was reached as one line of JSON (as the autoplay does)");
    app.add_flag("--debug-menu", options.debugMenu, "Build the developer menu at start");
    app.add_option("--debug-page", options.debugPage, "Open the developer menu on this page at start");
    try
    {
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        return app.exit(e) == 0 ? 0 : 2;
    }
    if (!size.empty())
    {
        std::smatch m;
        if (!std::regex_match(size, m, std::regex(R"((\d{2,5})x(\d{2,5}))")))
        {
            std::fprintf(stderr, "stumpcut: --size wants WxH, for example 720x1280 (got \"%s\")\n", size.c_str());
            return 2;
        }
        options.width = std::stoi(m[1]);
        options.height = std::stoi(m[2]);
    }
    if (!screenshotAt.empty())
    {
        if (!std::regex_match(screenshotAt, std::regex(R"(\d{1,9}(,\d{1,9})*)")))
        {
            std::fprintf(stderr, "stumpcut: --screenshot-at wants frame numbers F1,F2,..., for example 1,60,120 "
                                 "(got \"%s\")\n", screenshotAt.c_str());
            return 2;
        }
        std::stringstream list(screenshotAt);
        for (std::string item; std::getline(list, item, ',');)
            options.screenshotAt.push_back(std::stoi(item));
        std::sort(options.screenshotAt.begin(), options.screenshotAt.end());
    }
    if (!safeArea.empty())
    {
        std::smatch m;
        if (!std::regex_match(safeArea, m, std::regex(R"((\d{1,5}(?:\.\d+)?),(\d{1,5}(?:\.\d+)?))")))
        {
            std::fprintf(stderr, "stumpcut: --safe-area wants TOP,BOTTOM in pixels, for example 88,68 (got \"%s\")\n",
                         safeArea.c_str());
            return 2;
        }
        options.safeAreaTop = std::stof(m[1]);
        options.safeAreaBottom = std::stof(m[2]);
        if (options.safeAreaTop + options.safeAreaBottom >= static_cast<float>(options.height))
        {
            std::fprintf(stderr, "stumpcut: --safe-area %s leaves nothing of a screen %d pixels high\n",
                         safeArea.c_str(), options.height);
            return 2;
        }
    }
    if ((options.screenshotEvery > 0 || !options.screenshotAt.empty()) && options.outDir.empty())
    {
        std::fprintf(stderr, "stumpcut: --screenshot-every and --screenshot-at need --out DIR\n");
        return 2;
    }
    static const std::map<std::string, PlatformKind> kinds = {
        {"window", PlatformKind::Window}, {"headless", PlatformKind::Headless}, {"null", PlatformKind::Null}};
    if (!platform.empty())
    {
        if (options.headless && platform != "headless")
        {
            std::fprintf(stderr, "stumpcut: --headless and --platform %s contradict each other\n", platform.c_str());
            return 2;
        }
        options.platform = kinds.at(platform);
    }
    else if (options.headless)
        options.platform = PlatformKind::Headless;
    if (!options.debugPage.empty())
        options.debugMenu = true;
    // Without a window there is no one to set the pace: frames are of a fixed length either way.
    options.headless = options.platform != PlatformKind::Window;
    return -1;
}

bool WantsScreenshot(const StumpcutOptions& options, int frame)
{
    if (options.screenshotEvery > 0 && frame % options.screenshotEvery == 0)
        return true;
    return std::binary_search(options.screenshotAt.begin(), options.screenshotAt.end(), frame);
}

ApplicationConfigFromOptions MakeConfig(const StumpcutOptions& options)
{
    ApplicationConfigFromOptions out;
    Engine::ApplicationConfig& config = out.config;
    const Engine::Vec2 size(static_cast<float>(options.width), static_cast<float>(options.height));
    if (options.platform == PlatformKind::Null)
    {
        auto platform = std::make_unique<Engine::NullPlatform>(size);
        platform->SetSafeArea({0.0f, options.safeAreaBottom, size.x, size.y - options.safeAreaTop - options.safeAreaBottom});
        config.platform = std::move(platform);
    }
    else
    {
        Engine::SdlPlatformOptions sdl;
        sdl.headless = options.platform == PlatformKind::Headless;
        sdl.width = options.width;
        sdl.height = options.height;
        sdl.safeAreaTop = options.safeAreaTop;
        sdl.safeAreaBottom = options.safeAreaBottom;
        // Fixed-length frames are for runs that must go as fast as they can; a person gets a paced window.
        sdl.frameRate = options.fixedDt > 0.0 || !options.recordDir.empty() ? -1.0 : options.fps;
        config.platform = std::make_unique<Engine::SdlPlatform>(sdl);
    }
    // Runs without a window play at a fixed rate, so they are the same every time.
    double fixedDt = options.fixedDt > 0.0 ? options.fixedDt : (options.headless ? 1.0 / 60.0 : 0.0);
    if (!options.recordDir.empty())
        fixedDt = 1.0 / RECORD_FPS; // a recording is assembled at this rate, whatever the options say
    // Frame lengths are fixed but the wall clock is today's, so saved times (install time, session
    // starts, log stamps) are real.
    if (fixedDt > 0.0)
        config.clock = std::make_unique<Engine::ManualClock>(fixedDt, Engine::SystemClock().EpochMilliseconds());
    config.dataFolder = Engine::DataFolder::ResolveDefault(options.dataDir);
    config.randomSeed = options.seed;
    config.assetFolder = options.assetDir;
    return out;
}
