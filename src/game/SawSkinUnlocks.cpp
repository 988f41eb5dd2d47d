/*
 * Listens for the progress manager's level notice from Awake to OnDestroy and, on a winning level,
 * offers the first skin not yet owned. WinsSkin decides on the level and NextSkinToWin on the
 * skin. If the pop-up cannot be shown, the skin is unlocked directly, so the win is not lost.
 */
#include "game/SawSkinUnlocks.h"

#include "core/debugging/Debugger.h"
#include "gameplay/cosmetics/CosmeticManager.h"
#include "gameplay/cosmetics/PopUpCosmeticUnlock.h"
#include "gameplay/progress/GameProgressManager.h"

void SawSkinUnlocks::Awake()
{
    // The progress manager's notice comes after it has counted the level.
    PXGameplay::GameProgressManager::AddLevelCompletedListener({this, &SawSkinUnlocks::OnLevelComplete});
}

void SawSkinUnlocks::OnDestroy()
{
    PXGameplay::GameProgressManager::RemoveLevelCompletedListener({this, &SawSkinUnlocks::OnLevelComplete});
    BaseBehaviour::OnDestroy();
}

// Levels 2, 4, 6 and 8 win. Zero is ruled out first because it would pass the remainder test, and
// 10 lies past the last winning level.
bool SawSkinUnlocks::WinsSkin(int32_t levelsCompleted)
{
    return levelsCompleted > 0 && levelsCompleted <= LAST_SKIN_LEVEL &&
           levelsCompleted % LEVELS_PER_SKIN == 0;
}

Engine::Ref<PXGameplay::CosmeticData> SawSkinUnlocks::NextSkinToWin()
{
    Engine::Ref<PXGameplay::CosmeticManager> catalogue = PXGameplay::CosmeticManager::Instance();
    // No catalogue looks the same to the caller as a complete collection: nothing is offered.
    if (!catalogue)
        return {};
    for (const Engine::Ref<PXGameplay::CosmeticData>& skin : catalogue->GetAllCosmetics())
        if (skin && !catalogue->HasUnlockedCosmetic(skin->clientID))
            return skin;
    return {};
}

void SawSkinUnlocks::OnLevelComplete()
{
    if (!WinsSkin(PXGameplay::GameProgressManager::CurrentLevel()))
        return;
    Engine::Ref<PXGameplay::CosmeticData> skin = NextSkinToWin();
    if (!skin)
        return;
    m_popUp = PXCore::UI::PopUpBase::ShowPopup<PXGameplay::PopUpCosmeticUnlock>(
        PXGameplay::PopUpCosmeticUnlock::PREFAB_NAME);
    if (!m_popUp)
    {
        Debugger::Warning(std::string("SawSkinUnlocks: no pop-up at \"") +
                              PXGameplay::PopUpCosmeticUnlock::PREFAB_NAME + "\"; the skin \"" +
                              skin->clientID + "\" is awarded at once",
                          SharedSystems::CORE);
        // The catalogue exists at this point, since NextSkinToWin has just found the skin in it.
        PXGameplay::CosmeticManager::Instance()->UnlockItemWithClientID(skin->clientID, true);
        return;
    }
    m_popUp->Config(skin, {}, false, true);
}
