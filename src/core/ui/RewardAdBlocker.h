#pragma once
#include "core/ui/PopUpBase.h"

namespace PXCore::UI
{
// A full-screen pop-up that takes the touches while a reward ad runs.
class RewardAdBlocker : public PopUpBase
{
    ENGINE_TYPE(PXCore::UI::RewardAdBlocker, PXCore::UI::PopUpBase)
};
} // namespace PXCore::UI
