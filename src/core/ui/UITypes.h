#pragma once

namespace PXCore::UI
{
// The pop-up layer's and UI widgets' types, for the asset files.
void RegisterUITypes();
} // namespace PXCore::UI
