#include "gameplay/kit/TouchArea.h"

#include "engine/input/Input.h"

namespace PXGameplay
{
void TouchArea::SendInputEvent(PressType press)
{
    if (Input.Count() > 0)
        Input.Send(press);
}

void TouchArea::OnPointerDown(Engine::PointerEventData&)
{
    s_pressed = true;
    SendInputEvent(PressType::DOWN);
}

void TouchArea::OnPointerUp(Engine::PointerEventData&)
{
    s_pressed = false;
    SendInputEvent(PressType::UP);
}

void TouchArea::LateUpdate()
{
    // A release the element never heard (the pointer came up during a screen transition, say) would
    // leave the game pressed for good; this turns it into one UP, once.
    if (m_workInScreenTransition && s_pressed && Engine::Input::GetMouseButtonUp(0))
    {
        s_pressed = false;
        SendInputEvent(PressType::UP);
        m_workInScreenTransition = false;
    }
}
} // namespace PXGameplay
