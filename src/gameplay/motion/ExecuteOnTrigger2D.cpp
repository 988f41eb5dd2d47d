/*
 * Passes the entering 2D collider by reference to the handlers in m_events.
 */
#include "gameplay/motion/ExecuteOnTrigger2D.h"

namespace PXGameplay
{
void ExecuteOnTrigger2D::OnTriggerEnter2D(Engine::Collider2D& other)
{
    m_events.Invoke(other);
}
} // namespace PXGameplay
