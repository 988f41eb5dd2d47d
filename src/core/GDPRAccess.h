#pragma once

namespace PXCore
{
// The facade's access to the consent service; there is nothing to ask in this build.
class GDPRAccess
{
public:
    void CheckGPDR() {}
};
} // namespace PXCore
