#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine
{
class GameObject;
class Transform;
} // namespace Engine

// Operations on the children and layers of scene nodes.
class TransformExtensions
{
public:
    // Destroys (at the end of the frame) the object of every direct child.
    static void DestroyAllChildren(Engine::Transform& transform);
    // Deactivates the object of every direct child.
    static void DisableAllChildren(Engine::Transform& transform);
    // Sets the object's layer; withChildren sets every descendant's too, inactive ones only when
    // includeInactive. A name no layer has is std::out_of_range.
    static void SetLayer(Engine::GameObject& go, int32_t layerNumber, bool includeInactive = false,
                         bool withChildren = false);
    static void SetLayer(Engine::GameObject& go, std::string_view layerName, bool includeInactive = false,
                         bool withChildren = false);
    // The direct children (those active in the hierarchy, unless includeInactive), in sibling order.
    static std::vector<Engine::Transform*> GetFirstLevelChildren(Engine::Transform& parent,
                                                                 bool includeInactive);
};
