/*
 * Deep-copies a game object with its components and children, then puts the copy into a scene. The
 * public calls build a detached tree first: one pass creates the objects and components and
 * records each source and copy in a FieldCopier, and a second pass copies fields through that map,
 * so refs inside the tree point at the copies. Placement then attaches the tree to a parent or to
 * the scene's roots, sets its pose and activates it last. The same FieldCopier must serve the
 * whole call, because the component variants look up their result in it afterwards.
 */
#include "engine/assets/Instantiate.h"

#include "engine/assets/FieldCodecs.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"

namespace Engine
{
namespace
{
// Non-owning: both trees must outlive the list, which CloneDetached drops as soon as the fields
// are copied.
struct ComponentPair
{
    const Component* source;
    Component* copy;
};

// `to` must be a RectTransform whenever `from` is one, since the cast below is unchecked;
// CloneNode ensures this by choosing the transform kind from the source.
void CopyTransform(const Transform& from, Transform& to)
{
    if (auto* rectFrom = dynamic_cast<const RectTransform*>(&from))
    {
        auto& rectTo = static_cast<RectTransform&>(to);
        rectTo.SetAnchorMin(rectFrom->AnchorMin());
        rectTo.SetAnchorMax(rectFrom->AnchorMax());
        rectTo.SetPivot(rectFrom->Pivot());
        rectTo.SetSizeDelta(rectFrom->SizeDelta());
        rectTo.SetAnchoredPosition(rectFrom->AnchoredPosition());
        // x and y are read back from the copy, so they stay as the rect setters above left them,
        // and z alone comes from the source. With a copy at (10, 20, 0) and a source z of 5 the
        // result is (10, 20, 5).
        Vec3 local = rectTo.LocalPosition();
        local.z = from.LocalPosition().z;
        rectTo.SetLocalPosition(local);
    }
    else
        to.SetLocalPosition(from.LocalPosition());
    to.SetLocalRotation(from.LocalRotation());
    to.SetLocalScale(from.LocalScale());
}

// Creates the copy of one object and recurses into its children, filling `copier` and `pairs` but
// leaving registered fields to the caller. With a parent, ownership moves to that parent and the
// returned pointer is empty, so the result matters for the root call alone.
std::unique_ptr<GameObject> CloneNode(const GameObject& source, Transform* parent, FieldCopier& copier,
                                      std::vector<ComponentPair>& pairs)
{
    const bool rect = dynamic_cast<const RectTransform*>(&source.Transform()) != nullptr;
    std::unique_ptr<GameObject> created = GameObject::CreateDetached(
        source.Name(), rect ? GameObject::TransformKind::Rect : GameObject::TransformKind::Plain);
    // Taken before the move below, because `created` may no longer own the object afterwards.
    GameObject& copy = *created;
    if (parent)
        parent->Internal_AdoptChild(std::move(created));
    copy.SetTag(source.Tag());
    copy.SetLayer(source.Layer());
    copy.SetActive(source.ActiveSelf()); // detached: no hook runs
    copier.Map(&source, &copy);
    copier.Map(&source.Transform(), &copy.Transform());
    CopyTransform(source.Transform(), copy.Transform());
    pairs.push_back({&source.Transform(), &copy.Transform()});

    for (const auto& component : source.Components())
    {
        // The transform came with CreateDetached and is already paired; adding it again would
        // duplicate it. A component that is no longer alive gets no counterpart.
        if (component.get() == &source.Transform() || !component->IsAlive())
            continue;
        const TypeInfo& type = component->GetType();
        // Throwing here leaves no partial copy behind: the root call's unique_ptr releases the
        // tree built so far.
        if (!type.m_factory)
            throw InvalidOperationError("Instantiate: \"" + source.Name() + "\" has a " + type.Name() +
                                        " that cannot be copied (its type is abstract or not registered)");
        Component& made = copy.AddComponent(type);
        if (auto* behaviour = dynamic_cast<const Behaviour*>(component.get()))
            static_cast<Behaviour&>(made).SetEnabled(behaviour->Enabled());
        copier.Map(component.get(), &made);
        pairs.push_back({component.get(), &made});
    }
    for (const auto& child : source.Transform().Internal_Children())
        if (child->IsAlive())
            CloneNode(*child, &copy.Transform(), copier, pairs);
    return created;
}

// Takes a Ref instead of a pointer because activation runs between its creation and this call; if
// the parent no longer resolves by then, nothing is notified.
void NotifyChildrenChanged(const Ref<GameObject>& parent)
{
    if (GameObject* object = parent.Get())
        for (Behaviour* behaviour : object->GetComponents<Behaviour>())
            if (behaviour->IsActiveAndEnabled())
                behaviour->Internal_OnTransformChildrenChanged();
}

// Without a parent the active scene is used. A parent that belongs to no scene is refused, so an
// instance cannot end up inside a template.
Scene& SceneFor(Transform* parent)
{
    if (!parent)
        return SceneManager::GetActiveScene();
    Scene* scene = parent->GameObject().GetScene();
    if (!scene)
        throw InvalidOperationError("Instantiate: the parent \"" + parent->GameObject().Name() +
                                    "\" is part of a template, not of a scene");
    return *scene;
}

struct Pose
{
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// Needs the object under its final parent, since the local scale is derived from that parent's
// world scale. A wanted scale of 2 under a parent scale of 4 gives 0.5; on an axis where the
// parent's scale is 0 the wanted value is used undivided.
void ApplyWorldPose(GameObject& object, const Pose& pose)
{
    Transform& transform = object.Transform();
    transform.SetPosition(pose.position);
    transform.SetRotation(pose.rotation);
    const Vec3 parentScale = transform.Parent() ? transform.Parent()->LossyScale() : Vec3(1.0f);
    auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
    transform.SetLocalScale({divide(pose.scale.x, parentScale.x), divide(pose.scale.y, parentScale.y),
                             divide(pose.scale.z, parentScale.z)});
}

// The suffix goes on the root alone; children keep the names of their sources.
std::unique_ptr<GameObject> CloneForInstance(const GameObject& original, FieldCopier& copier)
{
    std::unique_ptr<GameObject> copy = Detail::CloneDetached(original, copier);
    copy->SetName(original.Name() + "(Clone)");
    return copy;
}

// When the world pose is not kept, the local values copied from the original stand and now apply
// relative to the new parent.
GameObject& PlaceCopy(const GameObject& original, std::unique_ptr<GameObject> copy, Transform* parent,
                      bool worldPositionStays)
{
    Scene& scene = SceneFor(parent);
    // A prototype lives in no scene: its local layout is the template's and is kept as it is.
    const bool keepWorldPose = worldPositionStays && original.GetScene() != nullptr;
    const Transform& from = original.Transform();
    const Pose pose{from.Position(), from.Rotation(), from.LossyScale()};
    return Detail::PlaceInScene(std::move(copy), parent, scene,
                                [&](GameObject& placed)
                                {
                                    if (keepWorldPose)
                                        ApplyWorldPose(placed, pose);
                                });
}

// Position and rotation are world values here, even with a parent, while the local scale remains
// the one copied from the original.
GameObject& PlaceCopyAt(std::unique_ptr<GameObject> copy, Vec3 position, Quat rotation, Transform* parent)
{
    Scene& scene = SceneFor(parent);
    return Detail::PlaceInScene(std::move(copy), parent, scene,
                                [&](GameObject& placed)
                                {
                                    placed.Transform().SetPosition(position);
                                    placed.Transform().SetRotation(rotation);
                                });
}

// `copier` must be the one that cloned the tree holding `original`: Remap returns its argument
// unchanged when it has no entry for it.
Component& Counterpart(const Component& original, const FieldCopier& copier)
{
    return *static_cast<Component*>(copier.Remap(const_cast<Component*>(&original)));
}
} // namespace

GameObject& Instantiate(const GameObject& original, Transform* parent, bool worldPositionStays)
{
    FieldCopier copier;
    return PlaceCopy(original, CloneForInstance(original, copier), parent, worldPositionStays);
}

GameObject& Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent)
{
    FieldCopier copier;
    return PlaceCopyAt(CloneForInstance(original, copier), position, rotation, parent);
}

namespace Detail
{
// Copies the component's whole game object, children included, and returns the copy of that one
// component.
Component& InstantiateComponent(const Component& original, Transform* parent, bool worldPositionStays)
{
    FieldCopier copier;
    const GameObject& object = original.GameObject();
    PlaceCopy(object, CloneForInstance(object, copier), parent, worldPositionStays);
    return Counterpart(original, copier);
}

Component& InstantiateComponent(const Component& original, Vec3 position, Quat rotation, Transform* parent)
{
    FieldCopier copier;
    PlaceCopyAt(CloneForInstance(original.GameObject(), copier), position, rotation, parent);
    return Counterpart(original, copier);
}

std::unique_ptr<GameObject> CloneDetached(const GameObject& original, FieldCopier& copier)
{
    // Every object and component exists before any field is copied, so refs into the tree can be
    // remapped whatever their direction.
    std::vector<ComponentPair> pairs;
    std::unique_ptr<GameObject> root = CloneNode(original, nullptr, copier, pairs);
    // Pairs are in creation order, an object's transform and components before those of its
    // children. The source's own type picks the fields to copy, and refs leading out of the tree
    // keep their targets.
    for (const ComponentPair& pair : pairs)
        pair.source->GetType().CopyFields(*pair.source, *pair.copy, copier);
    return root;
}

// The order of steps matters: attach, set the scene, refresh the rect, arrange, activate, then
// notify the parent. `arrange` may be empty.
GameObject& PlaceInScene(std::unique_ptr<GameObject> root, Transform* parent, Scene& scene,
                         const std::function<void(GameObject&)>& arrange)
{
    GameObject& object = *root;
    Scene* target = &scene;
    if (parent)
    {
        // With a parent, its scene takes the place of the `scene` argument. The check comes before
        // the move, so on failure `root` still owns the tree and frees it.
        target = parent->GameObject().GetScene();
        if (!target)
            throw InvalidOperationError("\"" + object.Name() + "\" cannot be placed under \"" +
                                        parent->GameObject().Name() + "\", which is part of a template");
        parent->Internal_AdoptChild(std::move(root));
    }
    else
        scene.Internal_Roots().push_back(std::move(root));
    object.Internal_SetScene(target);
    if (auto* rect = dynamic_cast<RectTransform*>(&object.Transform()))
        rect->Internal_ParentRectChanged();
    if (arrange)
        arrange(object);
    const Ref<GameObject> parentObject = parent ? Ref<GameObject>(parent->GameObject()) : Ref<GameObject>();
    // Comes after `arrange`, so code that runs on activation finds the object in its scene with
    // its final pose.
    object.Internal_UpdateActiveInHierarchy();
    if (parent)
        NotifyChildrenChanged(parentObject);
    return object;
}

// Takes ownership of several trees and activates them in one step after all are placed, so the
// last root is already in the scene when the first becomes active.
void PlaceRootsInScene(std::vector<std::unique_ptr<GameObject>> roots, Scene& scene)
{
    std::vector<GameObject*> placed;
    placed.reserve(roots.size());
    for (std::unique_ptr<GameObject>& root : roots)
    {
        // The raw pointer is saved first because the next line empties the unique_ptr.
        placed.push_back(root.get());
        scene.Internal_Roots().push_back(std::move(root));
        placed.back()->Internal_SetScene(&scene);
        if (auto* rect = dynamic_cast<RectTransform*>(&placed.back()->Transform()))
            rect->Internal_ParentRectChanged();
    }
    GameObject::Internal_ActivateTogether(placed);
}
} // namespace Detail
} // namespace Engine
