/*
 * Asks the platform on every call, so the answer follows connection changes; anything but
 * NotReachable counts as reachable.
 */
#include "core/NetworkSettingsManager.h"

#include "engine/core/Application.h"
#include "engine/platform/Platform.h"

namespace PXCore::Network
{
bool NetworkSettingsManager::IsInternetReachable() const
{
    return Engine::Application::GetPlatform().InternetReachability() !=
           Engine::NetworkReachability::NotReachable;
}
} // namespace PXCore::Network
