#pragma once
// Set-up shared by the benchmarks that play the game headless: the game's types as the executable
// registers them, and its boot scene loaded whole before the first frame, as the executable starts.
#include "framework/FrameworkTypes.h"
#include "game/GameTypes.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"

#include <chrono>

namespace Bench
{
inline void RegisterGame()
{
    PXCore::RegisterFrameworkTypes();
    RegisterGameTypes();
    Engine::Log::SetConsoleEnabled(false);
}

// The milliseconds the boot scene's load took (part of the start-up, before frame 0).
inline double LoadBootScene()
{
    const auto start = std::chrono::steady_clock::now();
    Engine::SceneManager::LoadSceneNow(Engine::SceneManager::FirstSceneName(), Engine::LoadSceneMode::Single);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
} // namespace Bench
