#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <deque>

namespace Engine
{
class Transform;
}

namespace PXGameplay
{
// Deactivated copies of one template kept for reuse, so often-spawned objects are not created and
// destroyed each time. The pool owns only its idle elements; elements handed out are not tracked.
class Pool
{
public:
    // Makes initialSize copies of prefab at once (none when it is 0 or less), each named like the
    // template, waiting deactivated under defaultParent.
    Pool(bool dynamicSize, Engine::Component& prefab, int32_t initialSize, Engine::Transform* defaultParent);

    // The oldest idle element (or, when the pool may grow and none is idle, a new copy), put under
    // newParent (none: the default parent) and activated. None when the pool is empty and may not
    // grow, and when T is not the kind of the template (nothing is taken then).
    template <class T> T* GetElement(Engine::Transform* newParent = nullptr, bool worldPositionStays = true)
    {
        if (!dynamic_cast<T*>(m_prefab.Get()))
            return nullptr;
        return dynamic_cast<T*>(Take(newParent, worldPositionStays));
    }

    // Puts the element back under the default parent (keeping its world placement), queued last and
    // deactivated.
    void ReturnElement(Engine::Component& component);
    // Forgets every idle element after destroying its pooled component (the deactivated object that
    // carried it stays in the scene). Elements handed out are not touched.
    void Clear();

    int32_t IdleCount() const { return static_cast<int32_t>(m_elements.size()); }

private:
    Engine::Component* Take(Engine::Transform* newParent, bool worldPositionStays);
    Engine::Component& MakeElement(bool worldPositionStays);

    std::deque<Engine::Ref<Engine::Component>> m_elements;
    Engine::Ref<Engine::Component> m_prefab;
    bool m_dynamicSize;
    Engine::Ref<Engine::Transform> m_defaultParent;
};
} // namespace PXGameplay
