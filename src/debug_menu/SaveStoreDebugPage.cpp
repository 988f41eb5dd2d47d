/*
 * Turns the in-memory save store into a JSON table for the debug page to show. GetHashtable walks
 * the buckets and passes each value to ToTable, which recurses through lists and maps. The result
 * is a copy, so later changes in the store do not show until the table is built again.
 */
#include "debug_menu/SaveStoreDebugPage.h"

#include "core/CoreAccess.h"
#include "core/Umbrella.h"
#include "core/save_data/BucketBase.h"
#include "core/save_data/SaveDataManager.h"
#include "core/save_data/SaveValue.h"

namespace PXDebug
{
nlohmann::json SaveStoreDebugPage::ToTable(const PXCore::SaveData::SaveValue& value)
{
    using Kind = PXCore::SaveData::SaveValue::Kind;
    switch (value.GetKind())
    {
    case Kind::Null:
        return nullptr;
    case Kind::Int:
        // The If... accessors are dereferenced without a check in these cases, relying on the kind
        // tested by the switch.
        return *value.IfInt();
    case Kind::Float:
        return *value.IfFloat();
    case Kind::Long:
        return *value.IfLong();
    case Kind::Bool:
        return *value.IfBool();
    case Kind::String:
    {
        const std::string& text = *value.IfString();
        // Saved lists and records are JSON text: shown as the tables they are.
        if (!text.empty() && (text.front() == '{' || text.front() == '['))
        {
            // With exceptions off, a failed parse gives a discarded value. Text such as "[draft"
            // therefore falls through and is shown as a plain string.
            nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
            if (!parsed.is_discarded())
                return parsed;
        }
        return text;
    }
    case Kind::List:
    {
        nlohmann::json list = nlohmann::json::array();
        for (const PXCore::SaveData::SaveValue& item : *value.IfList())
            list.push_back(ToTable(item));
        return list;
    }
    case Kind::Map:
    {
        nlohmann::json map = nlohmann::json::object();
        for (const auto& [key, item] : *value.IfMap())
            map[key] = ToTable(item);
        return map;
    }
    }
    return nullptr;
}

std::optional<nlohmann::json> SaveStoreDebugPage::GetHashtable()
{
    PXCore::CoreAccess* core = PXCore::Umbrella::Core();
    PXCore::SaveData::SaveDataManager* store = core ? core->GetSaveDataManager() : nullptr;
    // No core or no store gives nullopt, while a store without buckets gives an empty object.
    if (!store)
        return std::nullopt;
    nlohmann::json table = nlohmann::json::object();
    for (const auto& bucket : store->GetBuckets())
    {
        nlohmann::json values = nlohmann::json::object();
        for (const auto& [key, value] : bucket->GetData())
            values[key] = ToTable(value);
        table[std::string(bucket->GetBucketKey())] = std::move(values);
    }
    return table;
}
} // namespace PXDebug
