#pragma once
#include "engine/assets/DataAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

#include <string>

namespace PXGameplay
{
// One cosmetic item of the catalogue: its id, display name, visual template and pictures.
class CosmeticData : public Engine::DataAsset
{
    ENGINE_TYPE(PXGameplay::CosmeticData, Engine::DataAsset)

public:
    // The small picture for buttons; the display picture when the item has none.
    Engine::Ref<Engine::Sprite> ButtonImageOrDisplay() const
    {
        return buttonImage ? buttonImage : displayImage;
    }

    std::string clientID;                       // designer-set
    std::string localKey;                       // designer-set; shown as it is
    Engine::Ref<Engine::GameObject> gameObject; // designer-set
    Engine::Ref<Engine::Sprite> displayImage;   // designer-set
    Engine::Ref<Engine::Sprite> buttonImage;    // designer-set, optional
    ENGINE_FIELDS(clientID, localKey, gameObject, displayImage, buttonImage)
};
} // namespace PXGameplay
