#pragma once
#include "debug_menu/DebugLoggerDebugPage.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace PXDebug
{
class DebugLoggerDebugPage;

// A press-and-hold zone over the log: while held it scrolls in its direction, 20 lines a second at
// first, rising exponentially to 200 after 3 seconds.
class DebugLoggerScrollButton : public Engine::Behaviour,
                                public Engine::IPointerDownHandler,
                                public Engine::IPointerUpHandler
{
    ENGINE_TYPE(PXDebug::DebugLoggerScrollButton, Engine::Behaviour)

public:
    static constexpr float MAX_SPEED = 200.0f;    // lines per second
    static constexpr float MAX_SPEED_TIME = 3.0f; // seconds held until then

    void Initialize(DebugLoggerDebugPage* loggerUI, int32_t direction);
    // Lines per second after `pressTime` seconds held.
    static float Speed(float pressTime);

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    int32_t Direction() const { return m_direction; }

private:
    Engine::Routine ScrollWhileHeld();

    Engine::Ref<DebugLoggerDebugPage> m_loggerUI;
    int32_t m_direction = 1;
    Engine::RoutineHandle m_routine;
    bool m_held = false;
};
} // namespace PXDebug
