/*
 * Pays the level's coins once and announces a level-up while the screen is open. Payment has two
 * ways in, the delayed routine begun in Start and the button, and both meet in PayLevelCoins,
 * where a flag lets only the first through. The level-up text arrives by event between Awake and
 * OnDestroy.
 */
#include "game/screens/LevelCompleteScreen.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/GameScreenManager.h"
#include "gameplay/economy/SimpleBank.h"
#include "gameplay/progress/ExperienceManager.h"

#include <string_view>

namespace
{
// Walks one child name per round. "Card/LevelUp" finds "Card", leaves "LevelUp", then finds that
// and leaves an empty path, which ends the loop. A missing child ends it early with null; an empty
// path gives back the starting transform.
Engine::Transform* FindPath(Engine::Transform& from, std::string_view path)
{
    Engine::Transform* at = &from;
    while (at && !path.empty())
    {
        const size_t slash = path.find('/');
        at = at->Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at;
}
} // namespace

void LevelCompleteScreen::Awake()
{
    if (Engine::Transform* levelUp = FindPath(Transform(), LEVEL_UP))
        m_levelUp = levelUp->GetComponent<Engine::Text>();
    // The level's XP is given just after this screen comes up.
    PXGameplay::ExperienceManager::LevelUp.Add({this, &LevelCompleteScreen::ShowLevelUp});
    m_listening = true;
}

void LevelCompleteScreen::Start()
{
    StartCoroutine(PayAfterDelay());
}

void LevelCompleteScreen::OnDestroy()
{
    if (m_listening)
        PXGameplay::ExperienceManager::LevelUp.Remove({this, &LevelCompleteScreen::ShowLevelUp});
    m_listening = false;
}

Engine::Routine LevelCompleteScreen::PayAfterDelay()
{
    co_await Engine::WaitForSeconds{COINS_PAY_DELAY};
    PayLevelCoins();
}

void LevelCompleteScreen::PayLevelCoins()
{
    if (m_coinsPaid)
        return;
    // Set before the money is added, so a second call, even one made during AddMoney, pays
    // nothing.
    m_coinsPaid = true;
    if (Engine::Ref<PXGameplay::SimpleBank> bank = PXGameplay::SimpleBank::Instance())
        bank->AddMoney(LEVEL_COMPLETE_COINS, "level_complete");
}

void LevelCompleteScreen::ShowLevelUp(int32_t level, int32_t reward)
{
    Engine::Text* label = m_levelUp.Get();
    if (!label)
        return;
    // Levels count from 1 on screen, as the experience bar shows them.
    label->SetText(Engine::Format::String("LEVEL {0} REACHED! REWARD {1}", level + 1, reward));
    label->GameObject().SetActive(true);
}

void LevelCompleteScreen::ResetGame()
{
    PayLevelCoins(); // a tap before the coins came still pays them
    GameScreenManager::ReplaceScreen(GameScreenManager::ScreenID::START_SCREEN, false);
    if (Engine::Ref<GameManager> manager = GameManager::Instance())
        manager->LoadGameScene(GameManager::GameSceneUse::Backdrop);
}
