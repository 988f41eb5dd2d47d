#include "core/ui/CoreUI.h"

#include "core/ui/PopUpBase.h"
#include "engine/ui/Canvas.h"

namespace PXCore::UI
{
Engine::Ref<Engine::Canvas> CoreUI::GetCanvas() const
{
    return m_delegate ? m_delegate->GetCanvas() : Engine::Ref<Engine::Canvas>();
}
} // namespace PXCore::UI
