#pragma once
#include "engine/core/Object.h"

namespace Engine
{
class GameObject;
class Transform;

// Something attached to a game object. The object owns its components.
class Component : public Object
{
    ENGINE_TYPE(Engine::Component, Engine::Object)

public:
    Engine::GameObject& GameObject() const { return *m_gameObject; }
    Engine::Transform& Transform() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;

protected:
    friend class Engine::GameObject;
    // Engine-internal hooks for components that are not behaviours: attached to their object, and
    // about to be destroyed (the object is still whole).
    virtual void OnAttached() {}
    virtual void OnDetaching() {}

private:
    Engine::GameObject* m_gameObject = nullptr;
};
} // namespace Engine
