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

namespace Engine
{
namespace Detail
{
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
}

TypeInfo& Object::StaticType()
{
    static TypeInfo info("Engine::Object", nullptr);
    return info;
}

Object::Object() : m_name(), m_slot(Detail::ObjectTable::Acquire(this)), m_instanceId(s_nextInstanceId++) {}

Object::~Object()
{
    // Shutdown and dropped prototypes skip the destroy hooks; no event may keep calling the object.
    Detail::Subscriptions::DropAllOf(*this);
    Detail::ObjectTable::Release(m_slot);
}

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
    object->m_destroyRequested = true;
    if (auto* gameObject = dynamic_cast<GameObject*>(object))
    {
        gameObject->Internal_RunDestroyHooks();
        // The owner (parent transform or scene) holds the object; dropping it there deletes it.
        std::vector<std::unique_ptr<GameObject>>* owner = nullptr;
        if (Transform* parent = gameObject->Transform().Parent())
            owner = &parent->Internal_Children();
        else if (Scene* scene = gameObject->GetScene())
            owner = &scene->Internal_Roots();
        if (owner)
        {
            for (auto it = owner->begin(); it != owner->end(); ++it)
                if (it->get() == gameObject)
                {
                    std::unique_ptr<GameObject> doomed = std::move(*it);
                    owner->erase(it);
                    Transform* parent = gameObject->Transform().Parent();
                    doomed.reset();
                    if (parent)
                        for (Behaviour* b : parent->GameObject().GetComponents<Behaviour>())
                            if (b->IsActiveAndEnabled())
                                b->Internal_OnTransformChildrenChanged();
                    return;
                }
        }
        Log::Error("DestroyImmediate: \"" + gameObject->Name() + "\" has no owner; it is left in place");
        return;
    }
    if (auto* component = dynamic_cast<Component*>(object))
    {
        component->GameObject().Internal_DestroyComponent(*component);
        return;
    }
}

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
            persistent.Internal_Roots().push_back(std::move(*it));
            roots.erase(it);
            root.Internal_SetScene(&persistent);
            return;
        }
}

Object* Object::FindFirstOfType(const TypeInfo*, bool (*match)(Object*))
{
    // Walks the scenes in place, with no lists: games call this every frame.
    Object* found = nullptr;
    for (size_t i = 0, n = SceneManager::Internal_LiveSceneCount(); i < n; ++i)
        for (const auto& root : SceneManager::Internal_LiveSceneAt(i)->Internal_Roots())
        {
            root->VisitTree(false,
                            [&](const GameObject& o)
                            {
                                auto* self = const_cast<GameObject*>(&o);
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
