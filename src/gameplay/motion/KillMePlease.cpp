/*
 * Schedules destruction from Awake or Start as m_onAwake says; the flag must keep its value
 * between the two, or both or neither would schedule it.
 */
#include "gameplay/motion/KillMePlease.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace PXGameplay
{
void KillMePlease::Awake()
{
    if (m_onAwake)
        Engine::Object::Destroy(GameObject(), m_killTime);
}

void KillMePlease::Start()
{
    if (!m_onAwake)
        Engine::Object::Destroy(GameObject(), m_killTime);
}
} // namespace PXGameplay
