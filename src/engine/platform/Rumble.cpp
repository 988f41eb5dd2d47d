/*
 * Picks the rumble backend, returning null before the application is initialised or on
 * NullPlatform, so callers must check the result.
 */
#include "engine/platform/Rumble.h"

#include "engine/core/Application.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/SdlRumble.h"

namespace Engine
{
std::unique_ptr<Rumble> Rumble::ForPlatform()
{
    if (!Application::IsInitialised() || dynamic_cast<NullPlatform*>(&Application::GetPlatform()))
        return nullptr;
    return std::make_unique<SdlRumble>();
}
} // namespace Engine
