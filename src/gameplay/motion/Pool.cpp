/*
 * Keeps idle copies of a template in a queue: elements are taken from the front and returned to
 * the back, so the one idle longest is reused first. The constructor fills the queue, and Take
 * makes further copies only when it runs dry and growth is allowed. Being in the queue is the only
 * record of an idle element, so one handed out is unknown here until ReturnElement brings it back.
 */
#include "gameplay/motion/Pool.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/scene/Transform.h"

namespace PXGameplay
{
Pool::Pool(bool dynamicSize, Engine::Component& prefab, int32_t initialSize, Engine::Transform* defaultParent)
    : m_prefab(prefab), m_dynamicSize(dynamicSize), m_defaultParent(defaultParent)
{
    for (int32_t i = 0; i < initialSize; ++i)
    {
        Engine::Component& element = MakeElement(false);
        element.GameObject().SetActive(false);
        m_elements.emplace_back(element);
    }
}

Engine::Component& Pool::MakeElement(bool worldPositionStays)
{
    Engine::Component& element = Engine::Instantiate(*m_prefab, m_defaultParent.Get(), worldPositionStays);
    element.GameObject().SetName(m_prefab->GameObject().Name());
    return element;
}

Engine::Component* Pool::Take(Engine::Transform* newParent, bool worldPositionStays)
{
    if (newParent == nullptr)
        newParent = m_defaultParent.Get();
    Engine::Component* element = nullptr;
    // Elements destroyed while idle (their scene went) are dropped on the way.
    while (!element && !m_elements.empty())
    {
        element = m_elements.front().Get();
        m_elements.pop_front();
    }
    // A fixed pool of 2 with both elements out gives null on the third request, so callers must
    // check the result.
    if (!element)
    {
        if (!m_dynamicSize)
            return nullptr;
        element = &MakeElement(worldPositionStays);
    }
    // Parented before activation, so code that runs on activation already finds the element under
    // its new parent.
    element->Transform().SetParent(newParent, worldPositionStays);
    element->GameObject().SetActive(true);
    return element;
}

void Pool::ReturnElement(Engine::Component& component)
{
    component.Transform().SetParent(m_defaultParent.Get(), true);
    m_elements.emplace_back(component);
    component.GameObject().SetActive(false);
}

void Pool::Clear()
{
    for (const Engine::Ref<Engine::Component>& element : m_elements)
        Engine::Object::Destroy(element);
    m_elements.clear();
}
} // namespace PXGameplay
