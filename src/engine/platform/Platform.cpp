/*
 * Gives OpenURL a default that logs the address and opens nothing.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"

namespace Engine
{
void Platform::OpenURL(const std::string& url) { Log::Info("OpenURL: " + url + " (no browser on this platform)"); }
} // namespace Engine
