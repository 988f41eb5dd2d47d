#pragma once
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine
{
class Scene;
class Transform;

// A named node of a scene: a transform, components, an active flag, a layer and a tag.
class GameObject final : public Object
{
    ENGINE_TYPE(Engine::GameObject, Engine::Object)

public:
    enum class TransformKind
    {
        Plain,
        Rect
    };

    // A new active root object in the active scene, or a child of parent.
    static GameObject& Create(std::string name = "GameObject", Engine::Transform* parent = nullptr,
                              TransformKind kind = TransformKind::Plain);
    // Template prototypes live outside every scene and never run lifecycle hooks.
    static std::unique_ptr<GameObject> CreateDetached(std::string name, TransformKind kind);

    ~GameObject() override;

    Engine::Transform& Transform() const { return *m_transform; }
    Engine::Scene* GetScene() const { return m_scene; }

    bool ActiveSelf() const { return m_activeSelf; }
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    // Switching an object on runs Awake and OnEnable of its behaviours (and of its now active
    // children) at once; switching it off runs OnDisable.
    void SetActive(bool active);

    int32_t Layer() const { return m_layer; }
    void SetLayer(int32_t layer) { m_layer = layer; }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }

    template <class T, class... Args> T& AddComponent(Args&&... args)
    {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // Creates a component by its registered type; throws InvalidOperationError for an unknown type.
    Component& AddComponent(const TypeInfo& type);

    template <class T> T* GetComponent() const
    {
        for (const auto& c : m_components)
            if (T* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (T* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const
    {
        T* found = nullptr;
        VisitTree(includeInactive,
                  [&](const GameObject& o)
                  {
                      found = o.GetComponent<T>();
                      return found == nullptr;
                  });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        VisitTree(includeInactive,
                  [&](const GameObject& o)
                  {
                      for (const auto& c : o.m_components)
                          if (T* t = dynamic_cast<T*>(c.get()))
                              out.push_back(t);
                      return true;
                  });
        return out;
    }
    template <class T> T* GetComponentInParent() const
    {
        for (const GameObject* o = this; o; o = o->ParentObject())
            if (T* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
    GameObject* ParentObject() const;

    // Pre-order walk of this object and its descendants; the visitor returns false to stop.
    // Inactive subtrees are skipped unless includeInactive.
    template <class F> bool VisitTree(bool includeInactive, F&& visit) const;

    // Engine internals.
    void Internal_SetScene(Engine::Scene* scene);
    void Internal_UpdateActiveInHierarchy();
    // Settles the active flags of several trees (a scene's roots) before any of their hooks run.
    static void Internal_ActivateTogether(const std::vector<GameObject*>& objects);
    void Internal_DestroyComponent(Component& component);
    void Internal_RunDestroyHooks();
    // Marked while a batch of destroys takes the object out of its owner's list.
    bool Internal_LeavingOwner() const { return m_leavingOwner; }
    void Internal_SetLeavingOwner(bool leaving) { m_leavingOwner = leaving; }
    Component& Internal_Attach(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

private:
    explicit GameObject(std::string name, TransformKind kind);
    Component& Attach(std::unique_ptr<Component> component);
    void ApplyActivation(bool parentActive);
    void SettleActivation(bool parentActive, std::vector<GameObject*>& changed);
    static void RunActivationHooks(const std::vector<GameObject*>& changed);

    std::vector<std::unique_ptr<Component>> m_components; // [0] is the transform
    Engine::Transform* m_transform = nullptr;
    Engine::Scene* m_scene = nullptr;
    std::string m_tag = "Untagged";
    int32_t m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_leavingOwner = false;
};
} // namespace Engine

#include "engine/scene/Transform.h"

template <class F> bool Engine::GameObject::VisitTree(bool includeInactive, F&& visit) const
{
    if (!includeInactive && !m_activeInHierarchy)
        return true;
    if (!visit(*this))
        return false;
    for (const auto& child : m_transform->Internal_Children())
        if (!child->VisitTree(includeInactive, visit))
            return false;
    return true;
}

template <class T> T* Engine::Component::GetComponent() const
{
    return m_gameObject->GetComponent<T>();
}
template <class T> T* Engine::Component::GetComponentInChildren(bool includeInactive) const
{
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Engine::Component::GetComponentInParent() const
{
    return m_gameObject->GetComponentInParent<T>();
}
