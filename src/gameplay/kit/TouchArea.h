#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Delegate.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"

#include <cstdint>

namespace PXGameplay
{
// A full-screen UI element that turns presses on it into one global press/release notice. There is
// one press at a time for the whole game, whichever touch area took it.
class TouchArea : public Engine::Behaviour,
                  public Engine::IPointerDownHandler,
                  public Engine::IPointerUpHandler
{
    ENGINE_TYPE(PXGameplay::TouchArea, Engine::Behaviour)

public:
    enum class PressType : int32_t
    {
        DOWN = 0,
        UP = 1,
    };
    using InputEvent = Engine::Delegate<void(PressType)>;

    static inline Engine::Event<PressType> Input;
    static inline bool s_pressed = false;

    // Raises Input when anyone listens.
    static void SendInputEvent(PressType press);

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

    bool WorkInScreenTransition() const { return m_workInScreenTransition; }
    void SetWorkInScreenTransition(bool value) { m_workInScreenTransition = value; }

protected:
    // After every Update (the event system's included), so a release the element did hear this frame
    // is never rescued a second time.
    void LateUpdate() override;

private:
    bool m_workInScreenTransition = false; // designer-set
    ENGINE_FIELDS(m_workInScreenTransition)
};
} // namespace PXGameplay
