/*
 * Moves the by-value name into the event, sparing a second copy.
 */
#include "gameplay/motion/EventPropagator.h"

void EventPropagator::PropagateEvent(std::string eventName)
{
    m_event.Invoke(std::move(eventName));
}
