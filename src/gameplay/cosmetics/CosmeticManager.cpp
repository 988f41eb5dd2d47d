/*
 * Answers which cosmetic items are owned, equipped or next, by joining the designer's catalogue
 * with the ids kept in the unlock store. Start must give the store its default id and sub key
 * before ownership is asked for. Unlocking and skipping check the id against the catalogue, change
 * the store, then test whether every item has been seen. Cycling builds a filtered list, finds the
 * equipped id in it and steps with wrap-around; the list is built anew on each call, so an index
 * holds only until ownership changes.
 */
#include "gameplay/cosmetics/CosmeticManager.h"

#include "core/debugging/Debugger.h"
#include "gameplay/cosmetics/ProgressRewardManager.h"

#include <algorithm>
#include <stdexcept>

namespace PXGameplay
{
namespace
{
// Saved data may own ids that a later catalogue dropped; cycling counts only the items it can show.
int32_t CyclableCount(int32_t owned, size_t listed)
{
    // With 5 ids owned but 3 items listed the result is 3, which keeps the cycling indices inside
    // the list.
    return std::min(owned, static_cast<int32_t>(listed));
}
} // namespace

void CosmeticManager::SetCatalogue(CosmeticList cosmetics, Engine::Ref<CosmeticData> defaultCosmetic,
                                   std::string subKey, CosmeticList vipCosmetics)
{
    m_cosmetics = std::move(cosmetics);
    m_defaultCosmetic = defaultCosmetic;
    m_subKey = std::move(subKey);
    m_VIPCosmetics = std::move(vipCosmetics);
}

void CosmeticManager::Start()
{
    // Checked first because the next step reads the default item's id. On a throw m_configured
    // stays false.
    if (!m_defaultCosmetic)
        throw Engine::NullReferenceError("CosmeticManager: m_defaultCosmetic is not set; the catalogue has "
                                         "no item owned from the start");
    m_cosmeticManager.ConfigureSystem(m_defaultCosmetic->clientID, m_subKey);
    m_configured = true;
}

Engine::Ref<CosmeticData> CosmeticManager::GetCosmeticFromClientID(const std::string& clientID) const
{
    for (const Engine::Ref<CosmeticData>& item : m_cosmetics)
        if (item && item->clientID == clientID)
            return item;
    return m_defaultCosmetic;
}

bool CosmeticManager::IsClientIDValid(const std::string& clientID) const
{
    // An empty id is refused even if a catalogue item has its id left blank, which IndexOf would
    // match.
    return !clientID.empty() && IndexOf(m_cosmetics, clientID) >= 0;
}

void CosmeticManager::UnlockItemWithClientID(const std::string& clientID, bool equip)
{
    if (!IsClientIDValid(clientID))
    {
        Debugger::Error(clientID + "  is not a valid unlock id");
        return;
    }
    // The store changes before the check below, so the item just unlocked already counts towards
    // the seen total.
    m_cosmeticManager.UnlockItemWithClientID(clientID, equip);
    CheckSeenCosmetics();
}

void CosmeticManager::SkipItemWithClientID(const std::string& clientID)
{
    if (!IsClientIDValid(clientID))
    {
        Debugger::Error(clientID + "  is not a valid client id to skip");
        return;
    }
    m_cosmeticManager.SkipItemWithClientID(clientID);
    CheckSeenCosmetics();
}

void CosmeticManager::DebugUnlockAllCosmetics()
{
    for (const Engine::Ref<CosmeticData>& item : m_cosmetics)
        if (item)
        {
            UnlockItemWithClientID(item->clientID, true);
            EquipCosmetic(item->clientID); // owned ones too, so the last item ends up equipped
        }
}

Engine::Ref<CosmeticData> CosmeticManager::GetEquippedCosmetic() const
{
    return GetCosmeticFromClientID(GetClientIDOfCurrentCosmetic());
}

Engine::Ref<Engine::GameObject> CosmeticManager::GetEquipped() const
{
    Engine::Ref<CosmeticData> equipped = GetEquippedCosmetic();
    return equipped ? equipped->gameObject : Engine::Ref<Engine::GameObject>{};
}

int32_t CosmeticManager::NumberOfCosmetics() const
{
    // The size is made signed before the subtraction, so an empty catalogue gives -1 and then 1
    // rather than a huge unsigned number. Ten items give 9.
    return std::max(1, static_cast<int32_t>(m_cosmetics.size()) - 1);
}

CosmeticManager::CosmeticList CosmeticManager::GetAllCosmeticsInGame(bool onlyIncludeUnlocked) const
{
    CosmeticList result;
    for (const Engine::Ref<CosmeticData>& item : m_cosmetics)
        if (item && (!onlyIncludeUnlocked || HasUnlockedCosmetic(item->clientID)))
            result.push_back(item);
    // The VIP items join the owned list without an ownership test, behind the catalogue's items,
    // and one already in the list is not added twice. The unfiltered list leaves them out.
    if (onlyIncludeUnlocked)
        for (const Engine::Ref<CosmeticData>& item : m_VIPCosmetics)
            if (item && std::find(result.begin(), result.end(), item) == result.end())
                result.push_back(item);
    return result;
}

CosmeticManager::CosmeticList CosmeticManager::GetAllSkippableCosmeticsInGame(bool onlyIncludeUnlocked) const
{
    CosmeticList result;
    // Declined items count here as well as owned ones, and the VIP items are not added, so an
    // index into this list does not fit the one from GetAllCosmeticsInGame.
    for (const Engine::Ref<CosmeticData>& item : m_cosmetics)
        if (item && (!onlyIncludeUnlocked || HasUnlockedCosmetic(item->clientID) ||
                     HasSkippedCosmetic(item->clientID)))
            result.push_back(item);
    return result;
}

int32_t CosmeticManager::IndexOf(const CosmeticList& list, const std::string& clientID)
{
    // Empty entries are passed over but still take up a position, so the result is a true index
    // into the given list.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->clientID == clientID)
            return static_cast<int32_t>(i);
    return -1;
}

std::string CosmeticManager::ClientIDAt(const CosmeticList& list, int32_t index, const char* operation)
{
    // This also catches the -1 that IndexOf returns for an id not found. The lists passed in have
    // had their empty entries filtered out, so the item can be read directly.
    if (index < 0 || index >= static_cast<int32_t>(list.size()))
        throw std::out_of_range(std::string("CosmeticManager::") + operation + ": index " +
                                std::to_string(index) + " is outside the list of " +
                                std::to_string(list.size()));
    return list[static_cast<size_t>(index)]->clientID;
}

int32_t CosmeticManager::GetIndexBasedOnCurrentEquipped(bool onlyIncludeUnlocked) const
{
    return IndexOf(GetAllCosmeticsInGame(onlyIncludeUnlocked), GetClientIDOfCurrentCosmetic());
}

int32_t CosmeticManager::GetIndexBasedOnSkippableEquipped(bool onlyIncludeUnlocked) const
{
    return IndexOf(GetAllSkippableCosmeticsInGame(onlyIncludeUnlocked), GetClientIDOfCurrentCosmetic());
}

std::string CosmeticManager::ClientIDFromUnlockedIndex(int32_t index, bool onlyIncludeUnlocked) const
{
    return ClientIDAt(GetAllCosmeticsInGame(onlyIncludeUnlocked), index, "ClientIDFromUnlockedIndex");
}

std::string CosmeticManager::ClientIDFromUnlockedSkipIndex(int32_t index, bool onlyIncludeUnlocked) const
{
    return ClientIDAt(GetAllSkippableCosmeticsInGame(onlyIncludeUnlocked), index,
                      "ClientIDFromUnlockedSkipIndex");
}

std::string CosmeticManager::GetNextCosmeticID() const
{
    const CosmeticList owned = GetAllCosmeticsInGame(true);
    // The cycle covers only the first count entries. With 3 unlocks and 5 listed items it runs
    // over indices 0 to 2.
    const int32_t count = CyclableCount(NumberOfUnlocks(), owned.size());
    if (count <= 0)
        return GetClientIDOfCurrentCosmetic();
    // An equipped id that is not listed gives -1, so the step lands on 0, the first item.
    int32_t next = IndexOf(owned, GetClientIDOfCurrentCosmetic()) + 1;
    if (next > count - 1)
        next = 0;
    return owned[static_cast<size_t>(next)]->clientID;
}

std::string CosmeticManager::GetPreviousCosmeticID() const
{
    const CosmeticList owned = GetAllCosmeticsInGame(true);
    const int32_t count = CyclableCount(NumberOfUnlocks(), owned.size());
    if (count <= 0)
        return GetClientIDOfCurrentCosmetic();
    // From index 0 this gives -1, and from an unlisted id -2; both wrap to the last item of the
    // cycle.
    int32_t previous = IndexOf(owned, GetClientIDOfCurrentCosmetic()) - 1;
    if (previous < 0)
        previous = count - 1;
    previous = std::min(previous, count - 1); // an equipped always-owned extra sits past the count
    return owned[static_cast<size_t>(previous)]->clientID;
}

std::string CosmeticManager::GetNextSkippableCosmeticID() const
{
    const CosmeticList skippable = GetAllSkippableCosmeticsInGame(true);
    if (skippable.empty())
        return GetClientIDOfCurrentCosmetic();
    // The wrap uses the list's own size, not the unlock count, because declined items are part of
    // this cycle.
    int32_t next = IndexOf(skippable, GetClientIDOfCurrentCosmetic()) + 1;
    if (next > static_cast<int32_t>(skippable.size()) - 1)
        next = 0;
    return skippable[static_cast<size_t>(next)]->clientID;
}

Engine::Ref<CosmeticData> CosmeticManager::GetNextCosmetic() const
{
    return GetCosmeticFromClientID(GetNextCosmeticID());
}

Engine::Ref<CosmeticData> CosmeticManager::GetNextSkippableCosmetic() const
{
    return GetCosmeticFromClientID(GetNextCosmeticID());
}

void CosmeticManager::CycleForwardsThroughCosmetics()
{
    EquipCosmetic(GetNextCosmeticID());
}

void CosmeticManager::CycleBackwardThroughCosmetics()
{
    EquipCosmetic(GetPreviousCosmeticID());
}

Engine::Ref<CosmeticData> CosmeticManager::GetNextUnlock(bool ignoreAnyItemWithProgress) const
{
    Engine::Ref<CosmeticData> declined;
    // One pass serves both choices: the first declined item is only remembered while the search
    // goes on for one not declined. With A owned, B declined and C untouched the answer is C; once
    // C is owned it is B.
    for (const Engine::Ref<CosmeticData>& item : m_rewardOrder)
    {
        if (!item || HasUnlockedCosmetic(item->clientID))
            continue;
        // The progress manager is asked only when the flag is set. An item passed over here cannot
        // become the declined fallback either.
        if (ignoreAnyItemWithProgress &&
            ProgressRewardManager::Instance()->GetRewardProgressFromClientID(item->clientID) > 0.0f)
            continue;
        if (!HasSkippedCosmetic(item->clientID))
            return item;
        if (!declined)
            declined = item;
    }
    return declined;
}

bool CosmeticManager::HasUnlockedAllItemsInCosmeticOrder() const
{
    for (const Engine::Ref<CosmeticData>& item : m_rewardOrder)
        if (item && !HasUnlockedCosmetic(item->clientID))
            return false;
    return true;
}

void CosmeticManager::CheckSeenCosmetics()
{
    // Acts only when the seen count equals the catalogue's size; the test for zero stops an empty
    // catalogue from matching. With 8 items, 6 owned and 2 declined, the 2 become unseen and can
    // be offered again.
    const int32_t seen = m_cosmeticManager.GetSeenCosmeticCount();
    if (seen <= 0 || seen != static_cast<int32_t>(m_cosmetics.size()))
        return;
    for (const Engine::Ref<CosmeticData>& item : m_cosmetics)
        if (item && HasSkippedCosmetic(item->clientID))
            m_cosmeticManager.RemoveFromSeenCosmetics(item->clientID);
    // Must follow the loop, which picks its items by their skipped mark.
    m_cosmeticManager.ClearSkippedItems();
}
} // namespace PXGameplay
