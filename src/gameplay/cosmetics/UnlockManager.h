#pragma once
#include "engine/core/Event.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PXGameplay
{
// Ownership of one cosmetic system's items, by client id: what is owned (in unlock order), what is
// equipped, what was offered and declined, and what was met at all. Every change is written to the
// save store under the system's sub-key and saved to disk at once.
class UnlockManager
{
public:
    using StringDelegate = Engine::Delegate<void(const std::string&)>;

    static inline Engine::Event<const std::string&> CosmeticUnlocked;
    static inline Engine::Event<const std::string&> CosmeticSkipped;
    static inline Engine::Event<const std::string&> CosmeticEquipped;

    // Loads the system's stored state; on the first run the default item is owned, equipped and seen.
    void ConfigureSystem(const std::string& defaultCosmetic, const std::string& subKey);

    void UnlockItemWithClientID(const std::string& clientID, bool equip);
    void Equip(const std::string& clientID);
    // The equipped id stays as it is, even when it is the one removed.
    void RemoveUnlock(const std::string& clientID);
    // Appends again an id that is already skipped; only owned ids are refused.
    void SkipItemWithClientID(const std::string& clientID);
    void ClearSkippedItems();
    void RemoveFromSeenCosmetics(const std::string& clientID);

    bool HasUnlockedItem(const std::string& clientID) const;
    bool HasSkippedItem(const std::string& clientID) const;
    int32_t NumberOfCosmeticsUnlocked() const { return static_cast<int32_t>(m_unlockedItems.size()); }
    int32_t NumberOfCosmeticsSkipped() const { return static_cast<int32_t>(m_skippedItems.size()); }
    int32_t GetSeenCosmeticCount() const { return static_cast<int32_t>(m_seenCosmetics.size()); }
    std::string GetCurrentCosmetic() const;
    const std::vector<std::string>& GetUnlockedItems() const { return m_unlockedItems; }
    const std::vector<std::string>& GetSkippedItems() const { return m_skippedItems; }
    const std::vector<std::string>& GetSeenCosmetics() const { return m_seenCosmetics; }

    void Save();

    static void SendCosmeticUnlockedEvent(const std::string& clientID) { CosmeticUnlocked.Send(clientID); }
    static void SendCosmeticSkippedEvent(const std::string& clientID) { CosmeticSkipped.Send(clientID); }
    static void SendCosmeticEquippedEvent(const std::string& clientID) { CosmeticEquipped.Send(clientID); }

private:
    std::string m_defaultCosmetic;
    std::string m_subKey;
    std::vector<std::string> m_unlockedItems;
    std::vector<std::string> m_skippedItems;
    std::vector<std::string> m_seenCosmetics;
    std::string m_currentCosmeticItem;
};
} // namespace PXGameplay
