/*
 * Manages how engine objects are registered, found and destroyed. A constructor takes a slot in a
 * table with generation counts, and the destructor gives it back, which is how a Ref notices that
 * its object is gone. Destroy only queues a request, while the immediate path runs hooks, takes
 * objects out of their owners' lists and deletes them before it returns. Searches by type try an
 * index of live components first and walk the live scenes when that cannot settle the answer.
 */
#include "engine/core/Object.h"

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/DestroyQueue.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Subscriptions.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Engine
{
namespace Detail
{
// Takes the most recently released slot before growing the table. After releasing 3 and then 7,
// the next two calls return 7 and then 3. The generation is left as Release raised it, since
// resetting it would let old Refs match the new object. A head of 0 means that the free list is
// empty.
uint32_t ObjectTable::Acquire(Object* object)
{
    if (s_freeHead != 0)
    {
        const uint32_t index = s_freeHead;
        s_freeHead = s_slots[index].nextFree;
        s_slots[index].object = object;
        return index;
    }
    s_slots.push_back(ObjectSlot{object, 1, 0});
    return static_cast<uint32_t>(s_slots.size() - 1);
}

void ObjectTable::Release(uint32_t index)
{
    ObjectSlot& slot = s_slots[index];
    slot.object = nullptr;
    ++slot.generation; // every Ref to the old occupant now reads as none
    slot.nextFree = s_freeHead;
    s_freeHead = index;
}

void ThrowEmptyRef(const char* typeName)
{
    throw NullReferenceError(std::string("The reference (") + typeName +
                             ") is empty or its object has been destroyed");
}
uint32_t SlotOf(const Object* object)
{
    return object->SlotIndex();
}
uint32_t GenerationOf(const Object* object)
{
    return object->SlotGeneration();
}

std::vector<PendingDestroy>& DestroyQueue()
{
    static std::vector<PendingDestroy> queue;
    return queue;
}
} // namespace Detail

namespace
{
int32_t s_nextInstanceId = 1;

// Live components by their exact type, and for each type searched for, the indexed types that are
// it or derive from it (made again when a type joins the index).
struct TypeIndex
{
    std::unordered_map<const TypeInfo*, std::vector<Object*>> byType;
    std::unordered_map<const TypeInfo*, std::vector<const TypeInfo*>> matching;
};

TypeIndex& Index()
{
    // Never freed: objects of other statics may be deleted after this file's statics at exit.
    static TypeIndex* index = new TypeIndex();
    return *index;
}

// The answer is cached for each searched type, even when it is empty. The returned reference lasts
// only until a new type joins the index, because that clears the cache.
const std::vector<const TypeInfo*>& TypesMatching(const TypeInfo& type)
{
    TypeIndex& index = Index();
    auto [it, added] = index.matching.try_emplace(&type);
    if (added)
        for (const auto& [indexed, objects] : index.byType)
            if (indexed->IsA(type))
                it->second.push_back(indexed);
    return it->second;
}
} // namespace

// A second call for the same object does nothing, which keeps it from being listed twice. The type
// is stored in the object because the destructor needs it to find the right list after the derived
// parts are gone.
void Object::Internal_IndexByType(Object& object)
{
    if (object.m_indexedType)
        return;
    TypeIndex& index = Index();
    const TypeInfo& type = object.GetType();
    auto [it, added] = index.byType.try_emplace(&type);
    // A new type may belong in answers that are already cached, including empty ones, so all of
    // them are dropped.
    if (added)
        index.matching.clear();
    object.m_indexedType = &type;
    object.m_typeSlot = static_cast<int32_t>(it->second.size());
    it->second.push_back(&object);
}

TypeInfo& Object::StaticType()
{
    static TypeInfo info("Engine::Object", nullptr);
    return info;
}

// Instance ids count up from 1 and are not handed out again when an object dies, unlike slot
// numbers.
Object::Object() : m_name(), m_slot(Detail::ObjectTable::Acquire(this)), m_instanceId(s_nextInstanceId++) {}

Object::~Object()
{
    // Shutdown and dropped prototypes skip the destroy hooks; no event may keep calling the object.
    Detail::Subscriptions::DropAllOf(*this);
    // Removal takes constant time: the last entry moves into the gap and learns its new position.
    // Removing A from [A, B, C] gives [C, B], with C now at 0. The lists therefore do not keep
    // creation order.
    if (m_indexedType)
    {
        std::vector<Object*>& list = Index().byType[m_indexedType];
        Object* last = list.back();
        list[static_cast<size_t>(m_typeSlot)] = last;
        last->m_typeSlot = m_typeSlot;
        list.pop_back();
    }
    Detail::ObjectTable::Release(m_slot);
}

// A request without delay marks the object at once, so repeated calls are ignored and searches
// pass over its components. A delayed one leaves it unmarked, so it can still be found or
// destroyed sooner; the queue holds a Ref because the object may be gone when its time comes. With
// a delay of 2.5 at time 10, the entry is due at 12.5.
void Object::Destroy(Object* object, float delaySeconds)
{
    if (!object || object->m_destroyRequested)
        return;
    if (delaySeconds <= 0.0f)
        object->m_destroyRequested = true;
    Detail::DestroyQueue().push_back({Ref<Object>(object), Time::Time() + delaySeconds});
}

void Object::DestroyImmediate(Object* object)
{
    if (!object)
        return;
    Internal_DestroyImmediate(std::span<Object* const>(&object, 1));
}

namespace
{
using Owned = std::vector<std::unique_ptr<GameObject>>;

// Where a game object is held: its parent's children or its scene's roots.
Owned* OwnerOf(GameObject& object)
{
    // The parent is asked first, because a child can have a scene too but is held in its parent's
    // list, not among the roots.
    if (Transform* parent = object.Transform().Parent())
        return &parent->Internal_Children();
    if (Scene* scene = object.GetScene())
        return &scene->Internal_Roots();
    return nullptr;
}

bool HasMarkedAncestor(const GameObject& object)
{
    for (const GameObject* up = object.ParentObject(); up; up = up->ParentObject())
        if (up->Internal_LeavingOwner())
            return true;
    return false;
}

// Reused between frames (and by nested destroys, one level each), so destroying allocates nothing once
// the lists have grown.
struct DestroyScratch
{
    std::vector<Ref<Component>> components;
    std::vector<Ref<GameObject>> objects;
    std::vector<GameObject*> leaving;
    std::vector<Owned*> owners;
    Owned doomed;
};

// Levels are held by pointer, so the reference an outer destroy is using stays valid when a nested
// one makes the vector grow.
DestroyScratch& ScratchAt(size_t depth)
{
    static std::vector<std::unique_ptr<DestroyScratch>> levels;
    while (levels.size() <= depth)
        levels.push_back(std::make_unique<DestroyScratch>());
    return *levels[depth];
}
size_t s_destroyDepth = 0;
} // namespace

// Works in phases: components go first, then the hooks of the game objects run, and only after
// that are owner lists changed, objects deleted and parents notified. Null targets are skipped.
void Object::Internal_DestroyImmediate(std::span<Object* const> targets)
{
    // Hooks, destructors and notices below may start another destroy, which must not overwrite
    // these lists, so each call takes its own level. The guard gives it back on every way out,
    // exceptions included.
    DestroyScratch& scratch = ScratchAt(s_destroyDepth++);
    struct DepthGuard
    {
        ~DepthGuard() { --s_destroyDepth; }
    } guard;
    // Held as refs from here on: any hook may destroy a later target.
    scratch.objects.clear();
    scratch.components.clear();
    for (Object* object : targets)
    {
        if (!object)
            continue;
        // Set before any hook runs, so a Destroy call from a hook on the same target is ignored.
        object->m_destroyRequested = true;
        if (auto* gameObject = dynamic_cast<GameObject*>(object))
            scratch.objects.emplace_back(gameObject);
        else if (auto* component = dynamic_cast<Component*>(object))
            scratch.components.emplace_back(component);
    }
    for (const Ref<Component>& ref : scratch.components)
        if (Component* component = ref.Get())
            component->GameObject().Internal_DestroyComponent(*component);
    for (const Ref<GameObject>& ref : scratch.objects)
        if (GameObject* gameObject = ref.Get())
            gameObject->Internal_RunDestroyHooks();

    // The hooks may have destroyed some of them already. Of the rest, only the top-most leave their
    // owners: a descendant goes with its ancestor.
    scratch.leaving.clear();
    // The mark also removes duplicates, since a target passed twice is added once. All marks are
    // set before ancestors are checked below, so the order of the targets does not matter: for a
    // child listed before its parent, only the parent stays in the list.
    for (const Ref<GameObject>& ref : scratch.objects)
        if (GameObject* gameObject = ref.Get(); gameObject && !gameObject->Internal_LeavingOwner())
        {
            gameObject->Internal_SetLeavingOwner(true);
            scratch.leaving.push_back(gameObject);
        }
    scratch.owners.clear();
    size_t kept = 0;
    for (GameObject* gameObject : scratch.leaving)
    {
        Owned* owner = OwnerOf(*gameObject);
        if (!owner)
        {
            Log::Error("DestroyImmediate: \"" + gameObject->Name() + "\" has no owner; it is left in place");
            gameObject->Internal_SetLeavingOwner(false);
        }
        else if (!HasMarkedAncestor(*gameObject))
        {
            scratch.owners.push_back(owner);
            scratch.leaving[kept++] = gameObject;
        }
    }
    scratch.leaving.resize(kept);
    // Siblings share an owner, so the list is sorted to bring equal pointers together and each
    // owner is handled once.
    std::sort(scratch.owners.begin(), scratch.owners.end());
    scratch.owners.erase(std::unique(scratch.owners.begin(), scratch.owners.end()), scratch.owners.end());

    // Each owner keeps its order and drops its marked objects in one pass.
    scratch.doomed.clear();
    for (Owned* owner : scratch.owners)
    {
        // With B marked, [A, B, C] becomes [A, C]: B moves to doomed, C moves down to index 1, and
        // the resize to 2 cuts off the emptied tail. Until the first marked object an entry is
        // moved onto itself, which unique_ptr allows without losing its object.
        size_t out = 0;
        for (auto& held : *owner)
            if (held->Internal_LeavingOwner())
                scratch.doomed.push_back(std::move(held));
            else
                (*owner)[out++] = std::move(held);
        owner->resize(out);
    }
    // These are raw pointers, so the marks must be cleared while doomed still keeps the objects
    // alive.
    for (GameObject* gameObject : scratch.leaving)
        gameObject->Internal_SetLeavingOwner(false);
    // The notices go to the parents that are left once the objects are gone.
    scratch.objects.clear();
    // The parents must be read before the objects are deleted. They are kept as Refs because the
    // deletion or an earlier notice may destroy them too. A parent that lost two children is
    // entered, and notified, twice.
    for (const auto& doomed : scratch.doomed)
        if (Transform* parent = doomed->Transform().Parent())
            scratch.objects.emplace_back(&parent->GameObject());
    // The objects are deleted only now, when no owner list is half compacted, so code run by their
    // destructors finds those lists in order.
    scratch.doomed.clear();
    for (const Ref<GameObject>& ref : scratch.objects)
        if (GameObject* parent = ref.Get())
            for (const auto& c : parent->Components())
                if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->IsActiveAndEnabled())
                    b->Internal_OnTransformChildrenChanged();
}

// Accepts a game object or a component and moves the whole tree it belongs to, because a scene
// directly holds only root objects. Null, or an object outside any scene, is ignored.
void Object::DontDestroyOnLoad(Object* object)
{
    GameObject* gameObject = dynamic_cast<GameObject*>(object);
    if (!gameObject)
        if (auto* component = dynamic_cast<Component*>(object))
            gameObject = &component->GameObject();
    if (!gameObject || !gameObject->GetScene())
        return;
    GameObject& root = gameObject->Transform().Root().GameObject();
    Scene& persistent = SceneManager::PersistentScene();
    Scene* from = root.GetScene();
    if (from == &persistent)
        return;
    auto& roots = from->Internal_Roots();
    for (auto it = roots.begin(); it != roots.end(); ++it)
        if (it->get() == &root)
        {
            // The iterator stays valid through this push because the two scenes differ, as checked
            // above. The erase then removes the emptied entry.
            persistent.Internal_Roots().push_back(std::move(*it));
            roots.erase(it);
            root.Internal_SetScene(&persistent);
            return;
        }
}

Object* Object::FindFirstOfType(const TypeInfo* type, bool (*match)(Object*))
{
    if (type)
    {
        // Most searches are for a manager or a single object: with none or one candidate the index
        // answers alone. Several go to the walk below, which knows which comes first.
        Object* only = nullptr;
        int candidates = 0;
        for (const TypeInfo* indexed : TypesMatching(*type))
            for (Object* object : Index().byType[indexed])
            {
                // This cast is unchecked, so only components may be entered in the type index.
                auto* component = static_cast<Component*>(object);
                if (object->m_destroyRequested || !component->GameObject().ActiveInHierarchy() ||
                    !match(object))
                    continue;
                only = object;
                // Leaves only the list of this type. Further types can only raise the count, and
                // two candidates are already enough to require the walk.
                if (++candidates > 1)
                    break;
            }
        if (candidates <= 1)
            return only;
    }
    // Walks the scenes in place, with no lists.
    Object* found = nullptr;
    for (size_t i = 0, n = SceneManager::Internal_LiveSceneCount(); i < n; ++i)
        for (const auto& root : SceneManager::Internal_LiveSceneAt(i)->Internal_Roots())
        {
            root->VisitTree(false,
                            [&](const GameObject& o)
                            {
                                auto* self = const_cast<GameObject*>(&o);
                                // The game object itself is tried before its components, and the
                                // first match ends the walk. Inactive subtrees are skipped, in
                                // line with the active check in the index search.
                                if (match(self))
                                    found = self;
                                else
                                    for (const auto& c : o.Components())
                                        if (!c->m_destroyRequested && match(c.get()))
                                        {
                                            found = c.get();
                                            break;
                                        }
                                return found == nullptr;
                            });
            if (found)
                return found;
        }
    return nullptr;
}

// Appends to out without clearing it, in walk order, with a game object ahead of its own
// components and those ahead of its children. Components already marked for destruction are left
// out.
void Object::FindAllOfType(bool (*match)(Object*), std::vector<Object*>& out)
{
    for (Scene* scene : SceneManager::Internal_LiveScenes())
        for (GameObject* root : scene->GetRootGameObjects())
            root->VisitTree(false,
                            [&](const GameObject& o)
                            {
                                auto* self = const_cast<GameObject*>(&o);
                                if (match(self))
                                    out.push_back(self);
                                for (const auto& c : o.Components())
                                    if (!c->m_destroyRequested && match(c.get()))
                                        out.push_back(c.get());
                                return true;
                            });
}
} // namespace Engine
