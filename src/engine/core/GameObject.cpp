/*
 * Builds game objects, links them into a tree of transforms inside a scene, and runs the hooks
 * that follow from switching them on, off or destroying them. An object owns its components, and
 * its transform's child list owns the child objects, so ownership runs down the tree from the
 * scene's root list. Activation works in two phases: flags are settled over a subtree while the
 * changed objects are collected, then the behaviours of those objects are refreshed. Hooks may
 * start further activations or destroys, so the working lists are kept per nesting depth and the
 * hooks walk handles instead of raw pointers.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <memory>

namespace Engine
{
namespace
{
// The definition sits at the end, after RectTransform.h is included. Both unnamed namespace blocks
// are the same namespace within this source file, so the two match.
std::unique_ptr<Engine::Transform> MakeTransform(GameObject::TransformKind kind);
} // namespace

GameObject::GameObject(std::string name, TransformKind kind)
{
    SetName(std::move(name));
    Attach(MakeTransform(kind));
}

GameObject::~GameObject()
{
    // Children first, so no child outlives the transform that owned it; then components, newest first.
    m_transform->Internal_Children().clear();
    // The constructor attaches the transform first and it cannot be removed singly, so it is
    // destroyed last. With A and B added later, the order is B, A, transform.
    while (!m_components.empty())
        m_components.pop_back();
}

GameObject& GameObject::Create(std::string name, Engine::Transform* parent, TransformKind kind)
{
    std::unique_ptr<GameObject> created(new GameObject(std::move(name), kind));
    // Taken before the move below; the object itself stays at its heap address when ownership
    // passes to a list.
    GameObject& object = *created;
    if (parent)
    {
        parent->Internal_Children().push_back(std::move(created));
        object.m_transform->m_parent = parent;
        object.Internal_SetScene(parent->GameObject().GetScene());
    }
    else
    {
        Scene& scene = SceneManager::GetActiveScene();
        scene.Internal_Roots().push_back(std::move(created));
        object.Internal_SetScene(&scene);
    }
    // Comes last because it reads the parent link and the scene set above.
    object.Internal_UpdateActiveInHierarchy();
    return object;
}

// The caller owns the result, which is entered in no child or root list. While its scene is null
// it cannot become active in the hierarchy.
std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name, TransformKind kind)
{
    return std::unique_ptr<GameObject>(new GameObject(std::move(name), kind));
}

GameObject* GameObject::ParentObject() const
{
    Engine::Transform* parent = m_transform->Parent();
    return parent ? &parent->GameObject() : nullptr;
}

void GameObject::SetActive(bool active)
{
    if (m_activeSelf == active)
        return;
    // Under an inactive parent only this flag changes: settling yields false again, so nothing is
    // collected and no hook runs.
    m_activeSelf = active;
    Internal_UpdateActiveInHierarchy();
}

// Replaces the scene pointer through the subtree but leaves the activity flags alone, so a caller
// must update them afterwards, as Create does.
void GameObject::Internal_SetScene(Engine::Scene* scene)
{
    m_scene = scene;
    for (const auto& child : m_transform->Internal_Children())
        child->Internal_SetScene(scene);
}

void GameObject::Internal_UpdateActiveInHierarchy()
{
    GameObject* parent = ParentObject();
    // A root has no parent to ask, so being in a scene stands in for an active parent.
    ApplyActivation(parent ? parent->m_activeInHierarchy : m_scene != nullptr);
}

namespace
{
// The objects one activation changed. Activations nest (a hook switches other objects on), so each
// depth has a list of its own; the lists keep their capacity, so switching objects on and off
// allocates nothing once they have grown.
class ChangedObjects
{
public:
    // Claims the list at the current depth, emptying what an earlier use left. An outermost
    // activation takes level 0 for its changed objects and level 1 for its handles; one started
    // from a hook takes 2 and 3.
    ChangedObjects()
    {
        if (Depth() == Lists().size())
            Lists().push_back(std::make_unique<Scratch>());
        m_scratch = Lists()[Depth()++].get();
        m_scratch->objects.clear();
        m_scratch->handles.clear();
    }
    ~ChangedObjects() { --Depth(); }
    // A copy would lower the depth a second time on destruction and hand out a list still in use.
    ChangedObjects(const ChangedObjects&) = delete;
    ChangedObjects& operator=(const ChangedObjects&) = delete;
    std::vector<GameObject*>& List() { return m_scratch->objects; }
    std::vector<Ref<GameObject>>& Handles() { return m_scratch->handles; }

private:
    struct Scratch
    {
        std::vector<GameObject*> objects;
        std::vector<Ref<GameObject>> handles;
    };
    // Held by pointer so that growing the outer vector in a nested activation does not move the
    // lists that outer ones still refer to.
    static std::vector<std::unique_ptr<Scratch>>& Lists()
    {
        static std::vector<std::unique_ptr<Scratch>> lists;
        return lists;
    }
    static size_t& Depth()
    {
        static size_t depth = 0;
        return depth;
    }

    Scratch* m_scratch;
};
} // namespace

void GameObject::ApplyActivation(bool parentActive)
{
    // Flags of the whole subtree settle first, so a hook that looks at a child sees its final state;
    // then the hooks run, parents before children.
    ChangedObjects changed;
    SettleActivation(parentActive, changed.List());
    RunActivationHooks(changed.List());
}

// Settles every listed subtree before running a hook, so a hook on the first object already sees
// the final flags of the last. If a parent is listed before its child, the child's second visit
// finds its flag correct and adds nothing.
void GameObject::Internal_ActivateTogether(const std::vector<GameObject*>& objects)
{
    ChangedObjects scratch;
    std::vector<GameObject*>& changed = scratch.List();
    for (GameObject* object : objects)
    {
        GameObject* parent = object->ParentObject();
        object->SettleActivation(parent ? parent->m_activeInHierarchy : object->m_scene != nullptr, changed);
    }
    RunActivationHooks(changed);
}

void GameObject::SettleActivation(bool parentActive, std::vector<GameObject*>& changed)
{
    auto settle = [&](auto& self, GameObject& object, bool parentIsActive) -> void
    {
        const bool active =
            parentIsActive && object.m_activeSelf && object.m_scene != nullptr && !object.m_destroyRequested;
        if (active != object.m_activeInHierarchy)
        {
            object.m_activeInHierarchy = active;
            changed.push_back(&object);
        }
        // Descends even when this object's flag did not change, since a child's own state may
        // have. Recording an object before its children gives the parents-first hook order.
        for (const auto& child : object.m_transform->Internal_Children())
            self(self, *child, active);
    };
    settle(settle, *this, parentActive);
}

void GameObject::RunActivationHooks(const std::vector<GameObject*>& changed)
{
    // By handle, so an object a hook destroys is passed over; the list is this activation's own (a
    // nested activation uses another) and keeps its capacity.
    ChangedObjects scratch;
    std::vector<Ref<GameObject>>& order = scratch.Handles();
    order.assign(changed.begin(), changed.end());
    for (const Ref<GameObject>& ref : order)
    {
        GameObject* object = ref.Get();
        if (!object)
            continue;
        // Indexed, with the size read again each round, because a hook may add components and
        // reallocate the vector.
        for (size_t i = 0; i < object->m_components.size(); ++i)
            if (auto* behaviour = dynamic_cast<Behaviour*>(object->m_components[i].get()))
                behaviour->Internal_Refresh();
    }
}

Component& GameObject::Attach(std::unique_ptr<Component> component)
{
    Component& attached = *component;
    attached.m_gameObject = this;
    if (auto* transform = dynamic_cast<Engine::Transform*>(component.get()))
    {
        // Checked before the component is stored, so a rejected second transform is freed with the
        // parameter and the list stays as it was.
        if (m_transform)
            throw InvalidOperationError("\"" + Name() + "\" already has a transform");
        m_transform = transform;
    }
    m_components.push_back(std::move(component));
    Object::Internal_IndexByType(attached);
    attached.OnAttached();
    // The object may already be active, in which case no later change of its flag would refresh
    // this newcomer.
    if (auto* behaviour = dynamic_cast<Behaviour*>(&attached))
        behaviour->Internal_Refresh();
    return attached;
}

Component& GameObject::AddComponent(const TypeInfo& type)
{
    // This check is what makes the static_cast below valid.
    if (!type.IsA(Component::StaticType()))
        throw InvalidOperationError("\"" + type.Name() + "\" is not a component");
    std::unique_ptr<Object> created(type.Create());
    return Attach(std::unique_ptr<Component>(static_cast<Component*>(created.release())));
}

void GameObject::Internal_DestroyComponent(Component& component)
{
    if (&component == m_transform)
    {
        Log::Error("Destroying the transform of \"" + Name() +
                   "\" is not allowed; destroy the object instead");
        return;
    }
    component.m_destroyRequested = true;
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component))
        behaviour->Internal_Destroying();
    component.OnDetaching();
    // Looked up only after the callbacks, which may change the vector and invalidate an earlier
    // iterator. Erasing destroys the component, so the caller's reference is dead afterwards.
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != m_components.end())
        m_components.erase(it);
}

namespace
{
// The subtree's parts while its hooks run; one level per nested destroy, kept so a destroy allocates
// nothing once the lists have grown.
struct DestroyHookLists
{
    std::vector<Ref<Behaviour>> behaviours;
    std::vector<Ref<Component>> others;
};
std::vector<std::unique_ptr<DestroyHookLists>> s_hookLists;
size_t s_hookDepth = 0;
} // namespace

// Marks the subtree and runs its hooks but removes nothing from the tree; the object still belongs
// to its owner on return.
void GameObject::Internal_RunDestroyHooks()
{
    if (s_hookLists.size() <= s_hookDepth)
        s_hookLists.push_back(std::make_unique<DestroyHookLists>());
    DestroyHookLists& lists = *s_hookLists[s_hookDepth++];
    // Restores the depth on leaving, also when a hook throws.
    struct DepthGuard
    {
        ~DepthGuard() { --s_hookDepth; }
    } guard;
    std::vector<Ref<Behaviour>>& behaviours = lists.behaviours;
    std::vector<Ref<Component>>& others = lists.others;
    behaviours.clear();
    others.clear();
    // OnDisable for every live behaviour of the subtree, then OnDestroy for every awoken one.
    auto collect = [&](auto& self, GameObject& object) -> void
    {
        object.m_destroyRequested = true;
        for (const auto& c : object.m_components)
        {
            c->m_destroyRequested = true;
            if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                behaviours.emplace_back(b);
            else
                others.emplace_back(c.get());
        }
        for (const auto& child : object.m_transform->Internal_Children())
            self(self, *child);
    };
    // Marks and collects everything before the first hook runs, so each hook sees the whole
    // subtree as being destroyed.
    collect(collect, *this);
    for (const Ref<Behaviour>& b : behaviours)
        if (Behaviour* behaviour = b.Get())
            behaviour->Internal_Refresh(); // marked for destruction, so this disables
    for (const Ref<Behaviour>& b : behaviours)
        if (Behaviour* behaviour = b.Get())
            behaviour->Internal_Destroying();
    // Other components detach last, after the behaviours' hooks have run.
    for (const Ref<Component>& c : others)
        if (Component* component = c.Get())
            component->OnDetaching();
}
} // namespace Engine

#include "engine/ui/RectTransform.h"

namespace Engine
{
namespace
{
std::unique_ptr<Engine::Transform> MakeTransform(GameObject::TransformKind kind)
{
    // Any kind other than Rect gets the plain transform.
    if (kind == GameObject::TransformKind::Rect)
        return std::make_unique<RectTransform>();
    return std::make_unique<Engine::Transform>();
}
} // namespace
} // namespace Engine
