#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace Engine
{
class GameObject;
class Scene;
class Transform;

// A copy of a live object or of a template's prototype: names, tags, layers, active flags,
// transforms, components with their fields and enabled flags. Refs that point into the copied tree
// point into the copy; refs to anything else stay. The copy goes into the active scene (or under
// parent), runs Awake/OnEnable of its active parts and is returned; its root's name gets "(Clone)".
// A live original keeps its world pose under the new parent when worldPositionStays; a prototype
// always keeps the template's local layout (a RectTransform root keeps its anchors and size).
GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = true);
// The copy placed at a world position and rotation.
GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);

namespace Detail
{
Component& InstantiateComponent(const Component& original, Transform* parent, bool worldPositionStays);
Component& InstantiateComponent(const Component& original, Vec3 position, Quat rotation, Transform* parent);
} // namespace Detail

// Copies the component's whole object and returns the same component on the copy.
template <class T>
T& Instantiate(const T& original, Transform* parent = nullptr,
               bool worldPositionStays = true) requires std::is_base_of_v<Component, T>
{
    return static_cast<T&>(Detail::InstantiateComponent(original, parent, worldPositionStays));
}
template <class T>
T& Instantiate(const T& original, Vec3 position, Quat rotation,
               Transform* parent = nullptr) requires std::is_base_of_v<Component, T>
{
    return static_cast<T&>(Detail::InstantiateComponent(original, position, rotation, parent));
}
// From a ref (a loaded template, a designer-set field); NullReferenceError when it is empty.
template <class T>
T& Instantiate(const Ref<T>& original, Transform* parent = nullptr, bool worldPositionStays = true)
{
    return Instantiate(*original, parent, worldPositionStays);
}
template <class T>
T& Instantiate(const Ref<T>& original, Vec3 position, Quat rotation, Transform* parent = nullptr)
{
    return Instantiate(*original, position, rotation, parent);
}

namespace Detail
{
// A detached copy of the tree (never awake, in no scene); `copier` ends up knowing every source
// object's counterpart.
std::unique_ptr<GameObject> CloneDetached(const GameObject& original, FieldCopier& copier);

// Puts a detached tree into a scene (or under parent, whose scene it joins) and runs the hooks of
// its active parts, parents first. `arrange` runs once the tree is in place, before any hook.
GameObject& PlaceInScene(std::unique_ptr<GameObject> root, Transform* parent, Scene& scene,
                         const std::function<void(GameObject&)>& arrange = {});
// Several roots at once (a scene's objects): every flag settles before the first Awake, so an Awake
// finds the other roots' objects active.
void PlaceRootsInScene(std::vector<std::unique_ptr<GameObject>> roots, Scene& scene);
} // namespace Detail
} // namespace Engine
