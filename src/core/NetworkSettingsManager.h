#pragma once
#include "core/ui/CoreUI.h"

namespace PXCore::Network
{
// Whether the device can reach the internet. The core UI delegate is where a connection pop-up would
// come from; play never waits for a connection in this build, so none is shown.
class NetworkSettingsManager
{
public:
    void Initialise(PXCore::UI::CoreUI::IDelegate* coreUIDelegate) { m_coreUIDelegate = coreUIDelegate; }
    PXCore::UI::CoreUI::IDelegate* GetCoreUIDelegate() const { return m_coreUIDelegate; }
    // Carrier data or a local network.
    bool IsInternetReachable() const;

private:
    PXCore::UI::CoreUI::IDelegate* m_coreUIDelegate = nullptr;
};
} // namespace PXCore::Network
