#pragma once
#include "debug_menu/HashtableDebugPageBase.h"

namespace PXCore::SaveData
{
class SaveValue;
}

namespace PXDebug
{
// The save store as it is in memory: one top row per bucket, its values below, and values stored as
// JSON text (saved lists) opened up as the tables they hold. "Refresh" reads the store again.
class SaveStoreDebugPage : public HashtableDebugPageBase
{
    ENGINE_TYPE(PXDebug::SaveStoreDebugPage, PXDebug::HashtableDebugPageBase)

public:
    static constexpr const char* TITLE = "Save Store";

    std::optional<nlohmann::json> GetHashtable() override;
    Engine::Color GetParentButtonColor() override { return {0.5f, 0.5f, 0.5f, 0.8f}; }
    Engine::Color GetChildButtonColor() override { return {0.1f, 0.7f, 0.0f, 0.5f}; }
    bool GetDisplayRefreshButton() override { return true; }

    static nlohmann::json ToTable(const PXCore::SaveData::SaveValue& value);
};
} // namespace PXDebug
