#pragma once
#include "core/ui/PopUpBase.h"

namespace PXCore::UI
{
// Stays up while the device is offline: once a second it asks for the connection and closes when
// there is one. The back control never closes it.
class PopUpForceConnection : public PopUpBase
{
    ENGINE_TYPE(PXCore::UI::PopUpForceConnection, PXCore::UI::PopUpBase)

public:
    static constexpr float CHECK_TIME = 1.0f;

    bool AllowHardBackButtonPress() override { return false; }

protected:
    void Update() override;

private:
    bool m_autoCloseWhenConnection = true; // designer-set; closing on connection is unconditional
    float m_timer = CHECK_TIME;
    ENGINE_FIELDS(m_autoCloseWhenConnection)
};
} // namespace PXCore::UI
