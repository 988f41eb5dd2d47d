/*
 * Keeps named amounts in a map and copies each change to a preference entry as decimal text. An id
 * must be registered before use; that loads its stored amount and announces it. Later calls look
 * the id up through Amount, which throws for an unknown one, and changes go through Store, which
 * writes, updates and notifies.
 */
#include "gameplay/economy/ResourcesManager.h"

#include "engine/core/Errors.h"
#include "engine/prefs/Prefs.h"
#include "gameplay/economy/Saturating.h"

#include <charconv>
#include <stdexcept>

namespace PXGameplay
{
namespace
{
std::string EntryKey(const std::string& resourceId)
{
    return ResourcesManager::PREFS_RESOURCE + resourceId;
}

// Absent, empty or not a whole decimal number: 0.
int64_t ParseAmount(const std::string& text)
{
    int64_t amount = 0;
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, amount);
    // The whole text must be consumed: "12" gives 12 and "-5" gives -5, but "12x", "+5" and a
    // number beyond 64 bits give 0.
    return error == std::errc() && last == end ? amount : 0;
}
} // namespace

void ResourcesManager::RegisterResource(const std::string& resourceId)
{
    if (m_resourcesValues.contains(resourceId))
        throw Engine::InvalidOperationError("ResourcesManager: the resource \"" + resourceId +
                                            "\" is registered already");
    const int64_t amount = ParseAmount(Engine::Prefs::GetString(EntryKey(resourceId), ""));
    // Stored before the event, so a listener can already call GetResource for this id.
    m_resourcesValues.emplace(resourceId, amount);
    SendResourceValueChanged(resourceId, amount);
}

// The operation name serves only the exception text, to tell which public call was given the
// unknown id.
int64_t& ResourcesManager::Amount(const std::string& resourceId, const char* operation)
{
    auto found = m_resourcesValues.find(resourceId);
    if (found == m_resourcesValues.end())
        throw std::out_of_range(std::string("ResourcesManager.") + operation + ": the resource \"" +
                                resourceId + "\" was never registered");
    return found->second;
}

const int64_t& ResourcesManager::Amount(const std::string& resourceId, const char* operation) const
{
    return const_cast<ResourcesManager*>(this)->Amount(resourceId, operation);
}

int64_t ResourcesManager::GetResource(const std::string& resourceId) const
{
    return Amount(resourceId, "GetResource");
}

void ResourcesManager::Add(const std::string& resourceId, int64_t value)
{
    Store(resourceId, Saturating::Add(Amount(resourceId, "Add"), value));
}

void ResourcesManager::OverrideValue(const std::string& resourceId, int64_t newValue)
{
    // Called only for its throw; without it, the operator[] in Store would quietly create an entry
    // for an unregistered id.
    Amount(resourceId, "OverrideValue");
    Store(resourceId, newValue);
}

bool ResourcesManager::Purchase(const std::string& resourceId, int64_t cost)
{
    const int64_t amount = Amount(resourceId, "Purchase");
    // Spending the exact amount is allowed: 50 with a cost of 50 leaves 0, while 49 is refused.
    if (amount < cost)
        return false;
    Store(resourceId, Saturating::Subtract(amount, cost));
    return true;
}

bool ResourcesManager::CanAfford(const std::string& resourceId, int64_t cost) const
{
    return Amount(resourceId, "CanAfford") >= cost;
}

void ResourcesManager::Store(const std::string& resourceId, int64_t newValue)
{
    // The preference and the map are both updated before the event, so listeners find them in
    // agreement.
    Engine::Prefs::SetString(EntryKey(resourceId), std::to_string(newValue));
    m_resourcesValues[resourceId] = newValue;
    SendResourceValueChanged(resourceId, newValue);
}
} // namespace PXGameplay
