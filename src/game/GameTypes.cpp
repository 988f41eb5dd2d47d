#include "game/GameTypes.h"

#include "core/PellixTypes.h"
#include "engine/core/TypeRegistration.h"
#include "engine/ui/Canvas.h" // complete field types for the registration
#include "game/GameManager.h"
#include "game/screens/GameOverScreen.h"
#include "game/screens/GameScreen.h"
#include "game/screens/LevelCompleteScreen.h"
#include "game/screens/LevelSelectScreen.h"
#include "game/screens/StartScreen.h"

void RegisterGameTypes()
{
    PXCore::RegisterPellixTypes();
    Engine::RegisterType<GameManager>();
    Engine::RegisterType<StartScreen>();
    Engine::RegisterType<GameScreen>();
    Engine::RegisterType<LevelCompleteScreen>();
    Engine::RegisterType<GameOverScreen>();
    Engine::RegisterType<LevelSelectScreen>();
}
