#pragma once
#include "core/MonoSingleton.h"
#include "engine/core/Ref.h"
#include "gameplay/cosmetics/CosmeticData.h"
#include "gameplay/cosmetics/UnlockManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace PXGameplay
{
// The game-wide catalogue of cosmetic items. It owns the unlock store for ownership and the equipped
// item, refuses ids that are not in the catalogue, cycles through owned items, and once every item
// has been met lets the declined ones count as unseen again.
class CosmeticManager : public PXCore::Utils::MonoSingleton<CosmeticManager>
{
    ENGINE_TYPE(PXGameplay::CosmeticManager, PXCore::Utils::MonoSingleton<PXGameplay::CosmeticManager>)

public:
    using CosmeticList = std::vector<Engine::Ref<CosmeticData>>;

    void Init() override {}

    const CosmeticList& GetAllCosmetics() const { return m_cosmetics; }
    // The first catalogue item with the id; the default item when there is none.
    Engine::Ref<CosmeticData> GetCosmeticFromClientID(const std::string& clientID) const;
    bool IsClientIDValid(const std::string& clientID) const;

    void UnlockItemWithClientID(const std::string& clientID, bool equip);
    void SkipItemWithClientID(const std::string& clientID);
    void DebugUnlockAllCosmetics();
    void EquipCosmetic(const std::string& clientID) { m_cosmeticManager.Equip(clientID); }

    bool HasUnlockedCosmetic(const std::string& clientID) const
    {
        return m_cosmeticManager.HasUnlockedItem(clientID);
    }
    bool HasSkippedCosmetic(const std::string& clientID) const
    {
        return m_cosmeticManager.HasSkippedItem(clientID);
    }
    std::string GetClientIDOfCurrentCosmetic() const { return m_cosmeticManager.GetCurrentCosmetic(); }
    Engine::Ref<CosmeticData> GetEquippedCosmetic() const;
    // The equipped item's visual template.
    Engine::Ref<Engine::GameObject> GetEquipped() const;
    int32_t NumberOfUnlocks() const { return m_cosmeticManager.NumberOfCosmeticsUnlocked(); }
    // One less than the catalogue's size, and at least 1.
    int32_t NumberOfCosmetics() const;

    CosmeticList GetAllCosmeticsInGame(bool onlyIncludeUnlocked) const;
    CosmeticList GetAllSkippableCosmeticsInGame(bool onlyIncludeUnlocked) const;
    int32_t GetIndexBasedOnCurrentEquipped(bool onlyIncludeUnlocked) const;
    int32_t GetIndexBasedOnSkippableEquipped(bool onlyIncludeUnlocked) const;
    // std::out_of_range for an index outside the matching list.
    std::string ClientIDFromUnlockedIndex(int32_t index, bool onlyIncludeUnlocked) const;
    std::string ClientIDFromUnlockedSkipIndex(int32_t index, bool onlyIncludeUnlocked) const;

    std::string GetNextCosmeticID() const;
    std::string GetPreviousCosmeticID() const;
    std::string GetNextSkippableCosmeticID() const;
    Engine::Ref<CosmeticData> GetNextCosmetic() const;
    // The data of GetNextCosmeticID(), not of the next skippable id: both answer the same on purpose.
    Engine::Ref<CosmeticData> GetNextSkippableCosmetic() const;
    void CycleForwardsThroughCosmetics();
    void CycleBackwardThroughCosmetics();
    // The item the progress rewards earn next: the first of the reward order neither owned nor
    // declined, else (every one left was declined) the first not owned; with the flag, items that
    // already have progress are passed over. None when the order is all owned; this game's order is
    // empty, so there is never a next unlock.
    Engine::Ref<CosmeticData> GetNextUnlock(bool ignoreAnyItemWithProgress) const;
    // Every item of the reward order is owned (true for an empty order).
    bool HasUnlockedAllItemsInCosmeticOrder() const;

    // The ownership state; the catalogue is its only user.
    UnlockManager& Store() { return m_cosmeticManager; }
    const UnlockManager& Store() const { return m_cosmeticManager; }
    bool Configured() const { return m_configured; }

    // For catalogues built in code (set before the object starts).
    void SetCatalogue(CosmeticList cosmetics, Engine::Ref<CosmeticData> defaultCosmetic, std::string subKey,
                      CosmeticList vipCosmetics = {});
    void SetRewardOrder(CosmeticList rewardOrder) { m_rewardOrder = std::move(rewardOrder); }

protected:
    void Start() override;

private:
    void CheckSeenCosmetics();
    static int32_t IndexOf(const CosmeticList& list, const std::string& clientID);
    static std::string ClientIDAt(const CosmeticList& list, int32_t index, const char* operation);

    CosmeticList m_cosmetics;                    // designer-set
    Engine::Ref<CosmeticData> m_defaultCosmetic; // designer-set
    CosmeticList m_VIPCosmetics;                 // designer-set
    std::string m_subKey;                        // designer-set
    CosmeticList m_rewardOrder;                  // designer-set: what progress rewards earn, in order
    UnlockManager m_cosmeticManager;
    bool m_configured = false;
    ENGINE_FIELDS(m_cosmetics, m_defaultCosmetic, m_VIPCosmetics, m_subKey, m_rewardOrder)
};
} // namespace PXGameplay
