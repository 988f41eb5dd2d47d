/*
 * Keeps a cosmetic system's owned, skipped, seen and equipped ids in memory and mirrors them to
 * the save store under m_subKey. ConfigureSystem has to come first, because it sets the sub-key
 * and default id that the later reads and writes use. Unlocking, equipping and skipping also send
 * static events, which carry the id but not the system it belongs to.
 */
#include "gameplay/cosmetics/UnlockManager.h"

#include "core/Pellix.h"
#include "core/save_data/BucketGameplaySubmodule.h"

#include <algorithm>

namespace PXGameplay
{
namespace
{
bool Contains(const std::vector<std::string>& list, const std::string& id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}
} // namespace

void UnlockManager::ConfigureSystem(const std::string& defaultCosmetic, const std::string& subKey)
{
    m_defaultCosmetic = defaultCosmetic;
    m_subKey = subKey;
    m_seenCosmetics = Pellix::GetList<std::string>(BucketGameplaySubmodule::SEEN_COSMETICS, m_subKey);
    m_unlockedItems = Pellix::GetList<std::string>(BucketGameplaySubmodule::UNLOCKED_ITEMS, m_subKey);
    // An empty owned list marks a first run, so the default item is set up and saved.
    if (!m_unlockedItems.empty())
        m_currentCosmeticItem =
            Pellix::GetString(BucketGameplaySubmodule::CURRENT_COSMETIC_ITEM, m_defaultCosmetic, m_subKey);
    else
    {
        m_unlockedItems = {m_defaultCosmetic};
        m_currentCosmeticItem = m_defaultCosmetic;
        m_seenCosmetics.push_back(m_defaultCosmetic);
        Save();
    }
    m_skippedItems = Pellix::GetList<std::string>(BucketGameplaySubmodule::SKIPPED_ITEMS, m_subKey);
}

void UnlockManager::UnlockItemWithClientID(const std::string& clientID, bool equip)
{
    if (clientID.empty() || HasUnlockedItem(clientID))
        return;
    // Must precede Equip, which refuses an id that is not owned yet.
    m_unlockedItems.push_back(clientID);
    // With equip set, the equipped event goes out before the unlocked one, and listeners to it run
    // before the id is in the seen list.
    if (equip)
        Equip(clientID);
    m_seenCosmetics.push_back(clientID);
    SendCosmeticUnlockedEvent(clientID);
    Save();
}

void UnlockManager::Equip(const std::string& clientID)
{
    if (!HasUnlockedItem(clientID))
        return;
    m_currentCosmeticItem = clientID;
    // Saved before the event, so a listener calling GetCurrentCosmetic, which reads the store,
    // gets the new id.
    Save();
    SendCosmeticEquippedEvent(clientID);
}

void UnlockManager::RemoveUnlock(const std::string& clientID)
{
    auto found = std::find(m_unlockedItems.begin(), m_unlockedItems.end(), clientID);
    if (found == m_unlockedItems.end())
        return;
    m_unlockedItems.erase(found);
    Save();
}

void UnlockManager::SkipItemWithClientID(const std::string& clientID)
{
    if (!clientID.empty() && !HasUnlockedItem(clientID))
    {
        m_skippedItems.push_back(clientID);
        m_seenCosmetics.push_back(clientID);
        SendCosmeticSkippedEvent(clientID);
    }
    Save();
}

void UnlockManager::ClearSkippedItems()
{
    m_skippedItems.clear();
    Save();
}

void UnlockManager::RemoveFromSeenCosmetics(const std::string& clientID)
{
    // Takes out the first match only: removing "a" from {a, b, a} leaves {b, a}.
    auto found = std::find(m_seenCosmetics.begin(), m_seenCosmetics.end(), clientID);
    if (found != m_seenCosmetics.end())
        m_seenCosmetics.erase(found);
}

bool UnlockManager::HasUnlockedItem(const std::string& clientID) const
{
    // An empty id never counts as owned, even if the stored list contains one.
    return !clientID.empty() && Contains(m_unlockedItems, clientID);
}

bool UnlockManager::HasSkippedItem(const std::string& clientID) const
{
    return !clientID.empty() && Contains(m_skippedItems, clientID);
}

std::string UnlockManager::GetCurrentCosmetic() const
{
    return Pellix::GetString(BucketGameplaySubmodule::CURRENT_COSMETIC_ITEM, m_defaultCosmetic, m_subKey);
}

void UnlockManager::Save()
{
    // Writes all four entries whichever one changed, so callers need not track what to store.
    Pellix::SetList(BucketGameplaySubmodule::UNLOCKED_ITEMS, m_unlockedItems, m_subKey);
    Pellix::SetString(BucketGameplaySubmodule::CURRENT_COSMETIC_ITEM, m_currentCosmeticItem, m_subKey);
    Pellix::SetList(BucketGameplaySubmodule::SKIPPED_ITEMS, m_skippedItems, m_subKey);
    Pellix::SetList(BucketGameplaySubmodule::SEEN_COSMETICS, m_seenCosmetics, m_subKey);
    Pellix::Save();
}
} // namespace PXGameplay
