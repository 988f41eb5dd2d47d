// The object-file and scene loader with every type of the game registered: any bytes as a scene
// file's text build roots or fail with the loader's AssetError, never a crash.
#include "engine/assets/AssetError.h"
#include "engine/assets/ObjectFile.h"
#include "engine/assets/ObjectFileParser.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/NullPlatform.h"
#include "engine/time/Clock.h"
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Engine::Log::SetConsoleEnabled(false);
    PXCore::RegisterFrameworkTypes();
    RegisterGameTypes();
    Engine::ApplicationConfig config;
    config.platform = std::make_unique<Engine::NullPlatform>();
    config.clock = std::make_unique<Engine::ManualClock>(1.0 / 60.0);
    config.dataFolder =
        std::filesystem::temp_directory_path() / ("stumpcut-fuzz-scene-" + std::to_string(::getpid()));
    config.randomSeed = 1;
    Engine::Application::Initialise(std::move(config));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    nlohmann::json scene;
    try
    {
        // In steps, as a spread scene load parses its file.
        Engine::ObjectFileParser parser(std::string(reinterpret_cast<const char*>(data), size),
                                        "Scenes/Fuzz.scene.json");
        while (!parser.Step(1024))
        {
        }
        scene = parser.TakeDocument();
    }
    catch (const Engine::AssetError&)
    {
        return 0;
    }
    if (!scene.is_object() || !scene.contains("objects"))
        return 0;
    try
    {
        // Built detached and dropped again: nothing wakes, so the input's values reach only the loader.
        Engine::ObjectFile::BuildRoots(scene["objects"], "Scenes/Fuzz.scene.json");
    }
    catch (const Engine::AssetError&)
    {
        // The one way a bad file fails; anything else escaping is a finding.
    }
    return 0;
}
