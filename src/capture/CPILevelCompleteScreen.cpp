/*
 * Restarts the capture by loading the active scene again.
 */
#include "capture/CPILevelCompleteScreen.h"

#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <string>

void CPILevelCompleteScreen::PressedContinue()
{
    // Held in its own string, so the name does not depend on the scene being replaced.
    const std::string name{Engine::SceneManager::GetActiveScene().Name()};
    Engine::SceneManager::LoadScene(name);
}
