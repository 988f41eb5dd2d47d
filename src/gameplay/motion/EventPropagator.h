#pragma once
#include "engine/core/Behaviour.h"
#include "gameplay/motion/ArgumentEvent.h"

#include <string>

// Forwards a named event, typically from an animation event, to the handlers wired in m_event.
class EventPropagator : public Engine::Behaviour
{
    ENGINE_TYPE(EventPropagator, Engine::Behaviour)

public:
    void PropagateEvent(std::string eventName);
    PXGameplay::StringEvent& GetEvent() { return m_event; }

private:
    PXGameplay::StringEvent m_event; // designer-set
    ENGINE_FIELDS(m_event)
    ENGINE_METHODS(PropagateEvent)
};
