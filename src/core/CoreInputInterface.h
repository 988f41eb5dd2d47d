#pragma once
#include "engine/assets/DataAsset.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace PXCore::UI
{
class PopUpBase;
}

namespace PXCore::Interface
{
// Designer-set configuration of the pointer-input filter: how many fingers it tracks and which
// pop-up templates block the pointer while one of their type is open.
class CoreInputInterface : public Engine::DataAsset
{
    ENGINE_TYPE(PXCore::Interface::CoreInputInterface, Engine::DataAsset)

public:
    int32_t m_maxFingerCount = 1;                                        // designer-set
    std::vector<Engine::Ref<PXCore::UI::PopUpBase>> m_popUpsToStopInput; // designer-set
    ENGINE_FIELDS(m_maxFingerCount, m_popUpsToStopInput)
};
} // namespace PXCore::Interface
