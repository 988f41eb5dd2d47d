#include "app/CommandLine.h"

#include "engine/platform/NullPlatform.h"
#include "engine/prefs/DataFolder.h"
#include "engine/time/Clock.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <regex>

int ParseCommandLine(int argc, char** argv, StumpcutOptions& options)
{
    CLI::App app{"stumpcut: cut the stump ring by ring and reveal the tree"};
    std::string size;
    app.add_flag("--headless", options.headless, "No window: render offscreen");
    app.add_flag("--autoplay", options.autoplay, "A scripted finger plays the whole game");
    app.add_option("--frames", options.frames, "Stop after N frames")->check(CLI::NonNegativeNumber);
    app.add_option("--fixed-dt", options.fixedDt, "Every frame lasts S seconds")->check(CLI::PositiveNumber);
    app.add_option("--screenshot-every", options.screenshotEvery, "Write a PNG every N frames (with --out)")
        ->check(CLI::PositiveNumber);
    app.add_option("--out", options.outDir, "Folder for screenshots");
    app.add_option("--scene", options.scene, "Start this scene instead of the first one");
    app.add_option("--data-dir", options.dataDir, "Folder for saved data");
    app.add_option("--asset-dir", options.assetDir, "Folder of the game's assets (default: the built-in one)");
    app.add_option("--size", size, "Window size WxH (default 720x1280)");
    app.add_option("--seed", options.seed, "Seed of the random generator");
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
    if (options.screenshotEvery > 0 && options.outDir.empty())
    {
        std::fprintf(stderr, "stumpcut: --screenshot-every needs --out DIR\n");
        return 2;
    }
    return -1;
}

ApplicationConfigFromOptions MakeConfig(const StumpcutOptions& options)
{
    ApplicationConfigFromOptions out;
    Engine::ApplicationConfig& config = out.config;
    config.platform = std::make_unique<Engine::NullPlatform>(
        Engine::Vec2(static_cast<float>(options.width), static_cast<float>(options.height)));
    // Runs without a window play at a fixed rate, so they are the same every time.
    const double fixedDt = options.fixedDt > 0.0 ? options.fixedDt : (options.headless ? 1.0 / 60.0 : 0.0);
    if (fixedDt > 0.0)
        config.clock = std::make_unique<Engine::ManualClock>(fixedDt);
    config.dataFolder = Engine::DataFolder::ResolveDefault(options.dataDir);
    config.randomSeed = options.seed;
    config.assetFolder = options.assetDir;
    return out;
}
