#pragma once
#include "core/BaseBehaviour.h"

namespace PXCore::UI
{
// Base of every pop-up. So far it carries only what the input filter needs: a pop-up is told apart
// from the configured templates by its reflected type.
class PopUpBase : public PXCore::Utils::BaseBehaviour
{
    ENGINE_TYPE(PXCore::UI::PopUpBase, PXCore::Utils::BaseBehaviour)
};
} // namespace PXCore::UI
