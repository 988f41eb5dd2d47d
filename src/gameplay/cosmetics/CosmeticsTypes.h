#pragma once

namespace PXGameplay
{
// Registers the reflected types of the cosmetics, rewards and ad-pacing module.
void RegisterCosmeticsTypes();
} // namespace PXGameplay
