#pragma once
#include "core/Umbrella.h"
#include "core/save_data/SaveDataManager.h"

#include <memory>

namespace SaveStoreKit
{
// The save store published through the core access object, as start-up leaves it; make it again
// after a restart to read back what the last run saved.
inline std::unique_ptr<PXCore::SaveData::SaveDataManager> Publish()
{
    auto store = std::make_unique<PXCore::SaveData::SaveDataManager>();
    store->Initialise(nullptr);
    PXCore::Umbrella::InitialiseCoreUmbrella(store.get(), nullptr, nullptr, nullptr, nullptr, nullptr, {});
    return store;
}
} // namespace SaveStoreKit
