#pragma once
#include "engine/core/Application.h"

#include <string>

// The executable's options, as the command line gives them.
struct StumpcutOptions
{
    bool headless = false;
    bool autoplay = false;
    int frames = 0;              // 0: until the game quits
    double fixedDt = 0.0;        // 0: real frame times (headless runs default to 1/60 s)
    int screenshotEvery = 0;
    std::string outDir;
    std::string scene;           // empty: the first scene of scenes.json
    std::string dataDir;
    std::string assetDir;        // empty: the assets/ folder of the source tree
    int width = 720;
    int height = 1280;
    uint32_t seed = 0;
};

// Fills options; returns -1 to go on, or the exit code to end with (0 after --help, 2 on bad input).
int ParseCommandLine(int argc, char** argv, StumpcutOptions& options);

struct ApplicationConfigFromOptions
{
    Engine::ApplicationConfig config;
};
ApplicationConfigFromOptions MakeConfig(const StumpcutOptions& options);
