/*
 * Forwards each finger query to the core, which is fetched afresh on every call instead of being
 * cached. The null test comes first, so without a core the answer is false.
 */
#include "gameplay/kit/PXInput.h"

#include "core/CoreAccess.h"
#include "core/Umbrella.h"

bool PXInput::GetMouseButtonDown(int32_t fingerIndex)
{
    const PXCore::CoreAccess* core = PXCore::Umbrella::Core();
    return core && core->GetMouseButtonDown(fingerIndex);
}

bool PXInput::GetMouseButton(int32_t fingerIndex)
{
    const PXCore::CoreAccess* core = PXCore::Umbrella::Core();
    return core && core->GetMouseButton(fingerIndex);
}

bool PXInput::GetMouseButtonUp(int32_t fingerIndex)
{
    const PXCore::CoreAccess* core = PXCore::Umbrella::Core();
    return core && core->GetMouseButtonUp(fingerIndex);
}
