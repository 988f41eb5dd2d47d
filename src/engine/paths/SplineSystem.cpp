/*
 * Keeps the enabled controllers in a list and steps them in order, each one remembering its own
 * index. Handlers may add or remove controllers during a pass, so removal leaves a null hole and
 * the list is closed up once the pass is over.
 */
#include "engine/paths/SplineSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/paths/SplineController.h"

#include <exception>

namespace Engine
{
SplineSystem::SplineSystem()
{
    SetSleeping(true);
}

SplineSystem::~SplineSystem()
{
    // Controllers may outlive the system, so their slots must stop referring to its list.
    for (SplineController* c : m_controllers)
        if (c)
            c->m_systemSlot = -1;
}

SplineSystem& SplineSystem::Get()
{
    SplineSystem& system = Application::SystemOf<SplineSystem>();
    system.SetSleeping(false);
    return system;
}

void SplineSystem::Animate(float deltaTime)
{
    // Controllers added during the pass wait for the next one. Indexing stays valid even if an
    // addition reallocates the list.
    const size_t count = m_controllers.size();
    for (size_t i = 0; i < count; ++i)
        if (SplineController* c = m_controllers[i])
        {
            try
            {
                c->Internal_Animate(deltaTime);
            }
            catch (const std::exception& e)
            {
                Log::Error("SplineController on \"" + c->GameObject().Name() + "\" failed: " + e.what());
            }
        }
    if (m_holes == 0)
        return;
    // Closes holes in order: A, null, C becomes A, C, and C's slot goes from 2 to 1.
    size_t out = 0;
    for (SplineController* c : m_controllers)
        if (c)
        {
            c->m_systemSlot = static_cast<int32_t>(out);
            m_controllers[out++] = c;
        }
    m_controllers.resize(out);
    m_holes = 0;
}

void SplineSystem::Add(SplineController& controller)
{
    if (controller.m_systemSlot >= 0)
        return;
    controller.m_systemSlot = static_cast<int32_t>(m_controllers.size());
    m_controllers.push_back(&controller);
}

void SplineSystem::Remove(SplineController& controller)
{
    if (controller.m_systemSlot < 0)
        return;
    m_controllers[static_cast<size_t>(controller.m_systemSlot)] = nullptr;
    controller.m_systemSlot = -1;
    ++m_holes;
}
} // namespace Engine
