#pragma once

namespace PXCore
{
class ServiceStartUpContext;
}

namespace PXHaptics::Haptics
{
// The haptics step of the start-up: the haptics manager on a persistent "Haptics" object next to the
// bootstrap, on this platform's device, published through the facade.
void StartHapticsService(PXCore::ServiceStartUpContext& context);
} // namespace PXHaptics::Haptics
