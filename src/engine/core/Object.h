#pragma once
#include "engine/core/ObjectTable.h"
#include "engine/core/Type.h"

#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace Engine
{
class Component;
class GameObject;
template <class T> class Ref;

// Base of everything the engine creates and destroys: game objects, components, assets.
class Object
{
public:
    static TypeInfo& StaticType();
    virtual const TypeInfo& GetType() const { return StaticType(); }

    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    int32_t GetInstanceID() const { return m_instanceId; }
    // False once Destroy was requested, even before the object is removed at the end of the frame.
    bool IsAlive() const { return !m_destroyRequested; }

    // Removes the object at the end of the frame, or at the first frame end after delaySeconds
    // of scaled time. Destroying a game object destroys its children and components.
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    static void Destroy(Object& object, float delaySeconds = 0.0f) { Destroy(&object, delaySeconds); }
    template <class T> static void Destroy(const Ref<T>& ref, float delaySeconds = 0.0f);
    // Removes the object now. For the engine itself and for tests.
    static void DestroyImmediate(Object* object);
    // Several at once (the end of the frame's queue): every target's hooks run, then each owner's list
    // drops its doomed objects in one pass, so a frame that destroys many siblings stays linear.
    static void Internal_DestroyImmediate(std::span<Object* const> objects);
    // Moves the root of the object's tree into the persistent scene, which no load replaces.
    static void DontDestroyOnLoad(Object* object);

    // The first active object of type T in the loaded scenes (a component on an active object, or a
    // game object); none when there is no such object.
    template <class T> static Ref<T> FindObjectOfType();
    template <class T> static std::vector<Ref<T>> FindObjectsOfType();

    // The components of each type, kept as they are attached and deleted, so a search by type looks
    // at the candidates only.
    static void Internal_IndexByType(Object& object);

    uint32_t SlotIndex() const { return m_slot; }
    uint32_t SlotGeneration() const { return Detail::ObjectTable::Generation(m_slot); }

protected:
    // Called by DestroyImmediate before the object is deleted; GameObject and Component use it to
    // run OnDisable/OnDestroy and to detach from their owners.
    virtual void OnDestroyRequested() {}
    friend class Application;
    friend class DestroyQueue;
    bool m_destroyRequested = false;

private:
    static Object* FindFirstOfType(const TypeInfo* type, bool (*match)(Object*));
    static void FindAllOfType(bool (*match)(Object*), std::vector<Object*>& out);

    std::string m_name;
    uint32_t m_slot;
    int32_t m_instanceId;
    const TypeInfo* m_indexedType = nullptr; // the type list this object is in, if any
    int32_t m_typeSlot = -1;                 // and its index there
};
} // namespace Engine

#include "engine/core/Ref.h"

template <class T> void Engine::Object::Destroy(const Ref<T>& ref, float delaySeconds)
{
    if (T* object = ref.Get())
        Destroy(static_cast<Object*>(object), delaySeconds);
}

template <class T> Engine::Ref<T> Engine::Object::FindObjectOfType()
{
    // Component types are looked up in the index; anything else (interfaces, game objects) by a walk.
    const TypeInfo* indexed = nullptr;
    if constexpr (std::is_base_of_v<Component, T> && requires { T::StaticType(); })
        indexed = &T::StaticType();
    Object* found = FindFirstOfType(indexed, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
    return Ref<T>(dynamic_cast<T*>(found));
}

template <class T> std::vector<Engine::Ref<T>> Engine::Object::FindObjectsOfType()
{
    std::vector<Object*> found;
    FindAllOfType([](Object* o) { return dynamic_cast<T*>(o) != nullptr; }, found);
    std::vector<Ref<T>> out;
    out.reserve(found.size());
    for (Object* o : found)
        out.emplace_back(dynamic_cast<T*>(o));
    return out;
}
