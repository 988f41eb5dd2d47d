#pragma once

namespace PXUserInterface
{
// The settings button and pop-up, for the asset files.
void RegisterSettingsTypes();
} // namespace PXUserInterface
