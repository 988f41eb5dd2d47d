/*
 * Passes the entering 3D collider by reference to the handlers in m_events.
 */
#include "gameplay/motion/ExecuteOnTrigger.h"

namespace PXGameplay
{
void ExecuteOnTrigger::OnTriggerEnter(Engine::Collider& other)
{
    m_events.Invoke(other);
}
} // namespace PXGameplay
