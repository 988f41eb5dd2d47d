/*
 * Shows the item that a press would equip, not the one worn now. With A, B and C owned and A
 * equipped the icon is B; a press equips B, and the refresh that follows moves the icon on to C.
 * Without a manager nothing happens.
 */
#include "gameplay/cosmetics/CosmeticButton.h"

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/cosmetics/CosmeticManager.h"

namespace PXGameplay
{
void CosmeticButton::Start()
{
    Engine::Ref<CosmeticManager> manager = CosmeticManager::Instance();
    if (!manager)
        return;
    m_activeCosmeticData = manager->GetEquippedCosmetic();
    Refresh();
    // One owned item hides the button, two show it. This is decided only here; Refresh leaves the
    // visibility alone.
    GameObject().SetActive(manager->NumberOfUnlocks() > MIN_NUM_UNLOCKS);
}

void CosmeticButton::Refresh()
{
    Engine::Ref<CosmeticManager> manager = CosmeticManager::Instance();
    if (!manager)
        return;
    Engine::Ref<CosmeticData> next = manager->GetNextCosmetic();
    if (m_cosmeticIcon && next)
        m_cosmeticIcon->SetSprite(next->ButtonImageOrDisplay().Get());
    // A catalogue of 5 reports 4 cosmetics, so adding 1 gives "2/5" with two owned.
    if (m_unlockNumDisplay)
        m_unlockNumDisplay->SetText(
            Engine::Format::String("{0}/{1}", manager->NumberOfUnlocks(), manager->NumberOfCosmetics() + 1));
}

void CosmeticButton::OnCosmticButtonPressed()
{
    Engine::Ref<CosmeticManager> manager = CosmeticManager::Instance();
    if (!manager)
        return;
    m_activeCosmeticData = manager->GetNextCosmetic();
    if (m_activeCosmeticData)
        manager->EquipCosmetic(m_activeCosmeticData->clientID);
    Refresh();
}
} // namespace PXGameplay
