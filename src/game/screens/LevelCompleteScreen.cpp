#include "game/screens/LevelCompleteScreen.h"

#include "game/GameManager.h"
#include "game/GameScreenManager.h"
#include "gameplay/economy/SimpleBank.h"

void LevelCompleteScreen::Start()
{
    PXGameplay::SimpleBank::Instance()->AddMoney(LEVEL_COMPLETE_COINS, "level_complete");
}

void LevelCompleteScreen::ResetGame()
{
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::START_SCREEN, false);
    if (Engine::Ref<GameManager> manager = GameManager::Instance())
        manager->LoadGameScene(GameManager::GameSceneUse::Backdrop);
}
