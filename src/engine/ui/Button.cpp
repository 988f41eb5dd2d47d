/*
 * Routes pointer clicks and direct calls through one check before invoking the click event.
 */
#include "engine/ui/Button.h"

#include "engine/ui/PointerEventData.h"

namespace Engine
{
void Button::Press()
{
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    m_onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData&)
{
    Press();
}
} // namespace Engine
