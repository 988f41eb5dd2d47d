/*
 * Walks the children of a scene node to destroy them, switch them off, list them or give them a
 * layer. The layer overload taking a name resolves it to a number and hands over to the numeric
 * one, which does the work. DisableAllChildren relies on the list made by GetFirstLevelChildren.
 */
#include "gameplay/motion/TransformExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Object.h"
#include "engine/scene/Transform.h"

#include <stdexcept>
#include <string>

void TransformExtensions::DestroyAllChildren(Engine::Transform& transform)
{
    // Destruction waits for the end of the frame, so the child count and indices hold still during
    // this loop.
    for (int32_t i = 0; i < transform.ChildCount(); ++i)
        Engine::Object::Destroy(transform.GetChild(i).GameObject());
}

void TransformExtensions::DisableAllChildren(Engine::Transform& transform)
{
    // Switching a child off runs its OnDisable, which may reorder or remove children: walk a copy.
    for (Engine::Transform* child : GetFirstLevelChildren(transform, true))
        child->GameObject().SetActive(false);
}

void TransformExtensions::SetLayer(Engine::GameObject& go, int32_t layerNumber, bool includeInactive,
                                   bool withChildren)
{
    // Checked before anything is written, so a bad number leaves the whole tree unchanged.
    if (layerNumber < 0 || layerNumber >= Engine::LayerMask::LAYER_COUNT)
        throw std::out_of_range("TransformExtensions.SetLayer: layer " + std::to_string(layerNumber) +
                                " is outside 0..31; \"" + go.Name() + "\" keeps its layer");
    go.SetLayer(layerNumber);
    if (!withChildren)
        return;
    // The object itself has its layer by now, whether active or not; includeInactive matters only
    // for the descendants visited here.
    for (const auto& child : go.Transform().Internal_Children())
        child->VisitTree(includeInactive,
                         [layerNumber](const Engine::GameObject& o)
                         {
                             // The visitor hands out const objects, so the cast is needed to write
                             // the layer.
                             const_cast<Engine::GameObject&>(o).SetLayer(layerNumber);
                             return true;
                         });
}

void TransformExtensions::SetLayer(Engine::GameObject& go, std::string_view layerName, bool includeInactive,
                                   bool withChildren)
{
    const int32_t layer = Engine::LayerMask::NameToLayer(layerName);
    if (layer < 0)
        throw std::out_of_range("TransformExtensions.SetLayer: no layer is named \"" +
                                std::string(layerName) + "\"; \"" + go.Name() + "\" keeps its layer");
    SetLayer(go, layer, includeInactive, withChildren);
}

std::vector<Engine::Transform*> TransformExtensions::GetFirstLevelChildren(Engine::Transform& parent,
                                                                           bool includeInactive)
{
    std::vector<Engine::Transform*> children;
    children.reserve(static_cast<size_t>(parent.ChildCount()));
    for (int32_t i = 0; i < parent.ChildCount(); ++i)
    {
        Engine::Transform& child = parent.GetChild(i);
        // The test covers the parents too: under an inactive parent no child passes, and the list
        // is empty unless includeInactive is set.
        if (includeInactive || child.GameObject().ActiveInHierarchy())
            children.push_back(&child);
    }
    return children;
}
