#pragma once

namespace PXCore
{
// The facade's access to the store-rating prompt; it never shows in this build.
class RatingAccess
{
public:
    void TryShowRatingPopUp() {}
};
} // namespace PXCore
