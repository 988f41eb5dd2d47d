#pragma once
#include "core/save_data/SaveDataManager.h"
#include "engine/core/Behaviour.h"

namespace PXCore::Interface
{
// The scene's supplier of the game's buckets: the bootstrap holds a designer-set reference to one and
// hands it to the save store's Initialise. A game derives from it and appends its buckets.
class SaveDataInterface : public Engine::Behaviour, public PXCore::SaveData::SaveDataManager::IDelegate
{
    ENGINE_TYPE(PXCore::Interface::SaveDataInterface, Engine::Behaviour)
};
} // namespace PXCore::Interface
