#pragma once
#include "engine/scene/SceneManager.h"

#include <string>

namespace PXGameplay
{
// Small helpers that name and load scenes, answering false instead of throwing for unknown names.
class SceneHelper
{
public:
    SceneHelper() = delete;

    // Loads the active scene again by its name, replacing everything (at the end of the frame).
    static void ReloadScene();
    // False, and nothing is loaded, when the engine cannot load a scene of that name.
    static bool LoadSceneByName(const std::string& m_name, Engine::LoadSceneMode mode);
    static bool IsSceneValid(const std::string& m_name);
    // Starts unloading the loaded scene of that name; false when none is loaded.
    static bool UnloadScene(const std::string& m_name);
};
} // namespace PXGameplay
