/*
 * Keeps a tree of local positions, rotations and scales and works out world values only when they
 * are asked for. A getter stores its result, sets a bit in m_kept and flags the transforms above
 * it. Setters write local values, call PoseChanged to drop what was kept here and below, and then
 * run a hook for subclasses. Reparenting and sibling moves hand the owning pointer from one list
 * to another, either a parent's children or a scene's roots.
 */
#include "engine/scene/Transform.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <stdexcept>

namespace Engine
{
namespace
{
// Applied right to left: scale, then rotation, then translation. With scale 2, no rotation and
// position (5,0,0), the point (1,0,0) becomes (2,0,0) and then (7,0,0).
Mat4 LocalMatrix(Vec3 position, Quat rotation, Vec3 scale)
{
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(rotation) * glm::scale(Mat4(1.0f), scale);
}

// The container that owns the object: its parent's children or its scene's roots.
std::vector<std::unique_ptr<GameObject>>* OwnerList(GameObject& object)
{
    if (Transform* parent = object.Transform().Parent())
        return &parent->Internal_Children();
    if (Scene* scene = object.GetScene())
        return &scene->Internal_Roots();
    // The top object of a template has neither parent nor scene, so callers must check for null.
    return nullptr;
}

// A plain pointer shared by all transforms. It must be cleared before the watcher is destroyed,
// since PoseChanged calls through it whenever it is not null.
TransformWatcher* s_watcher = nullptr;

void NotifyBehaviours(GameObject& object, void (Behaviour::*hook)())
{
    for (Behaviour* b : object.GetComponents<Behaviour>())
        if (b->IsActiveAndEnabled())
            (b->*hook)();
}
} // namespace

Transform::Transform()
{
    SetName("Transform");
}
Transform::~Transform() = default;

void Transform::Internal_SetWatcher(TransformWatcher* watcher)
{
    s_watcher = watcher;
}

TransformWatcher* Transform::Internal_Watcher()
{
    return s_watcher;
}

void Transform::NoteKept(uint8_t bit) const
{
    m_kept |= bit;
    // A flagged transform has flagged ancestors, so the climb can stop at the first one already
    // marked. The flag has to reach the root even where the ancestors hold no values themselves;
    // otherwise PoseChanged on an ancestor would return early and leave a stale value here.
    for (const Transform* t = this; t && !t->m_keptAtOrBelow; t = t->m_parent)
        t->m_keptAtOrBelow = true;
}

void Transform::PoseChanged()
{
    // Nothing is kept in this subtree, so there is nothing to drop. Moving a parent ten times
    // without a read in between walks its children at most once.
    if (!m_keptAtOrBelow)
        return;
    // Read before the bits are cleared, because the watch bit goes with them; that is what makes a
    // watch report once.
    const bool watched = m_kept & WORLD_WATCHED;
    m_kept = 0;
    if (watched && s_watcher)
        s_watcher->Internal_TransformChanged(*this);
    m_keptAtOrBelow = false;
    for (const auto& child : m_children)
        child->Transform().PoseChanged();
}

void Transform::SetLocalPosition(Vec3 position)
{
    m_localPosition = position;
    PoseChanged();
    // The hook runs after the kept values are dropped, so an override that reads the world pose
    // gets the new one.
    OnLocalPositionSet();
}
void Transform::SetLocalRotation(Quat rotation)
{
    m_localRotation = glm::normalize(rotation);
    PoseChanged();
    OnLocalRotationOrScaleSet();
}
void Transform::SetLocalScale(Vec3 scale)
{
    m_localScale = scale;
    PoseChanged();
    OnLocalRotationOrScaleSet();
}
Vec3 Transform::LocalEulerAngles() const
{
    return Math::EulerAngles(m_localRotation);
}
void Transform::SetLocalEulerAngles(Vec3 degrees)
{
    m_localRotation = Math::Euler(degrees);
    PoseChanged();
    OnLocalRotationOrScaleSet();
}

Vec3 Transform::Position() const
{
    if (!(m_kept & WORLD_POSITION))
    {
        m_worldPosition = m_parent ? m_parent->TransformPoint(m_localPosition) : m_localPosition;
        NoteKept(WORLD_POSITION);
    }
    return m_worldPosition;
}

void Transform::SetPosition(Vec3 position)
{
    // Stored in the parent's space. Under an unrotated parent at (10,0,0) with scale 2, the world
    // position (14,0,0) becomes the local position (2,0,0).
    m_localPosition = m_parent ? m_parent->InverseTransformPoint(position) : position;
    PoseChanged();
    OnLocalPositionSet();
}

Quat Transform::Rotation() const
{
    if (!(m_kept & WORLD_ROTATION))
    {
        m_worldRotation = m_parent ? m_parent->Rotation() * m_localRotation : m_localRotation;
        NoteKept(WORLD_ROTATION);
    }
    return m_worldRotation;
}

void Transform::SetRotation(Quat rotation)
{
    rotation = glm::normalize(rotation);
    // Solves parent * local = rotation for local. With the parent turned 90 degrees about Y and
    // 120 wanted, the local turn is 30. Normalizing again keeps rounding errors from building up.
    m_localRotation = m_parent ? glm::normalize(glm::inverse(m_parent->Rotation()) * rotation) : rotation;
    PoseChanged();
    OnLocalRotationOrScaleSet();
}

Vec3 Transform::EulerAngles() const
{
    return Math::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(Vec3 degrees)
{
    SetRotation(Math::Euler(degrees));
}

Vec3 Transform::LossyScale() const
{
    if (!(m_kept & WORLD_SCALE))
    {
        // Multiplies axis by axis and ignores rotation, so under a rotated parent with uneven
        // scale it can differ from the scale contained in the world matrix.
        m_worldScale = m_parent ? m_parent->LossyScale() * m_localScale : m_localScale;
        NoteKept(WORLD_SCALE);
    }
    return m_worldScale;
}

void Transform::SetPositionAndRotation(Vec3 position, Quat rotation)
{
    SetPosition(position);
    SetRotation(rotation);
}

Vec3 Transform::Forward() const
{
    return Rotation() * Vec3(0, 0, 1);
}
Vec3 Transform::Right() const
{
    return Rotation() * Vec3(1, 0, 0);
}
Vec3 Transform::Up() const
{
    return Rotation() * Vec3(0, 1, 0);
}

Mat4 Transform::LocalToWorldMatrix() const
{
    if (!(m_kept & WORLD_MATRIX))
    {
        const Mat4 local = LocalMatrix(m_localPosition, m_localRotation, m_localScale);
        m_worldMatrix = m_parent ? m_parent->LocalToWorldMatrix() * local : local;
        NoteKept(WORLD_MATRIX);
    }
    return m_worldMatrix;
}

Mat4 Transform::WorldToLocalMatrix() const
{
    return glm::inverse(LocalToWorldMatrix());
}

Vec3 Transform::TransformPoint(Vec3 localPoint) const
{
    // Scales, rotates and moves into the parent's space, then repeats up to the root. With scale
    // 2, a 90 degree turn about Z and position (5,0,0), the point (1,0,0) goes to (2,0,0), (0,2,0)
    // and then (5,2,0).
    const Vec3 p = m_localPosition + m_localRotation * (m_localScale * localPoint);
    return m_parent ? m_parent->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 worldPoint) const
{
    // Undoes TransformPoint in reverse, so the ancestors come first, then this position, rotation
    // and scale.
    const Vec3 inParent = m_parent ? m_parent->InverseTransformPoint(worldPoint) : worldPoint;
    const Vec3 unrotated = glm::inverse(m_localRotation) * (inParent - m_localPosition);
    auto safe = [](float v) { return v == 0.0f ? 0.0f : 1.0f / v; }; // a zero scale flattens, never divides
    return unrotated * Vec3(safe(m_localScale.x), safe(m_localScale.y), safe(m_localScale.z));
}

Vec3 Transform::TransformDirection(Vec3 localDirection) const
{
    // Uses rotation alone, so position and scale have no effect and the length is kept.
    return Rotation() * localDirection;
}
Vec3 Transform::InverseTransformDirection(Vec3 worldDirection) const
{
    return glm::inverse(Rotation()) * worldDirection;
}

void Transform::Translate(Vec3 offset)
{
    SetPosition(Position() + offset);
}
void Transform::Rotate(Vec3 eulerDegrees)
{
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    SetLocalRotation(m_localRotation * Math::Euler(eulerDegrees));
}

Transform& Transform::Root()
{
    Transform* t = this;
    while (t->m_parent)
        t = t->m_parent;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    // Starts at this transform, so it counts as a child of itself. SetParent relies on that to
    // refuse an object as its own parent.
    for (const Transform* t = this; t; t = t->m_parent)
        if (t == &ancestor)
            return true;
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    if (parent == m_parent)
        return;
    if (parent && parent->IsChildOf(*this))
        throw InvalidOperationError("Cannot parent \"" + GameObject().Name() + "\" under its own descendant");
    Engine::GameObject& object = GameObject();
    // Looked up while m_parent still names the old parent, since the list is found through it. The
    // checks that throw all come before the first change, so a refused move leaves the tree as it
    // was.
    auto* owner = OwnerList(object);
    if (!owner)
        throw InvalidOperationError("\"" + object.Name() + "\" is a template and cannot be reparented");

    // A child inside a template has an owner list but no scene, so there would be no root list to
    // move it to.
    if (!parent && !object.GetScene())
        throw InvalidOperationError("\"" + object.Name() +
                                    "\" is part of a template and cannot become a root");

    // Read before m_parent changes; afterwards these getters would answer for the new parent.
    const Vec3 worldPosition = Position();
    const Quat worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();

    auto it = std::find_if(owner->begin(), owner->end(), [&](const auto& o) { return o.get() == &object; });
    // Takes ownership before the slot is erased, since erasing a slot that still owned the object
    // would destroy it.
    std::unique_ptr<Engine::GameObject> moved = std::move(*it);
    owner->erase(it);
    Transform* oldParent = m_parent;

    m_parent = parent;
    PoseChanged();
    Scene* scene = parent ? parent->GameObject().GetScene() : object.GetScene();
    if (parent)
        parent->m_children.push_back(std::move(moved));
    else
        scene->Internal_Roots().push_back(std::move(moved));
    // Only a parent in a different scene gets here; an object that becomes a root stays in its
    // scene.
    if (scene != object.GetScene())
        object.Internal_SetScene(scene);

    if (worldPositionStays)
    {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec3 parentScale = parent ? parent->LossyScale() : Vec3(1.0f);
        // A world scale of 6 under a parent scale of 2 gives a local 3. On an axis where the
        // parent's scale is 0 no local value could restore the world scale, so the world value
        // itself is stored.
        auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
        m_localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                        divide(worldScale.z, parentScale.z)};
        PoseChanged();
        OnLocalRotationOrScaleSet();
    }
    // Hooks run once the object is in its new list with its final pose, so they see the finished
    // move.
    OnParentChanged();
    object.Internal_UpdateActiveInHierarchy();
    NotifyBehaviours(object, &Behaviour::Internal_OnTransformParentChanged);
    if (oldParent)
        oldParent->NotifyChildrenChanged();
    if (parent)
        parent->NotifyChildrenChanged();
}

void Transform::Internal_AdoptChild(std::unique_ptr<Engine::GameObject> child)
{
    // Taken before the move below, which leaves child empty.
    Transform& adopted = child->Transform();
    adopted.m_parent = this;
    adopted.PoseChanged();
    m_children.push_back(std::move(child));
    adopted.OnParentChanged();
}

void Transform::NotifyChildrenChanged()
{
    OnChildrenChanged();
    NotifyBehaviours(GameObject(), &Behaviour::Internal_OnTransformChildrenChanged);
}

Transform& Transform::GetChild(int32_t index) const
{
    if (index < 0 || index >= ChildCount())
        throw std::out_of_range("Transform child index " + std::to_string(index) + " is out of range (" +
                                std::to_string(ChildCount()) + " children)");
    return m_children[static_cast<size_t>(index)]->Transform();
}

Transform* Transform::Find(std::string_view name) const
{
    const size_t slash = name.find('/');
    // Without a slash, substr takes the whole name.
    const std::string_view head = name.substr(0, slash);
    for (const auto& child : m_children)
        if (child->Name() == head)
        {
            if (slash == std::string_view::npos)
                return &child->Transform();
            // A matching child whose subtree lacks the rest of the path does not end the search.
            // With two children named "a", "a/b" is still found when only the second has a "b".
            if (Transform* found = child->Transform().Find(name.substr(slash + 1)))
                return found;
        }
    return nullptr;
}

int32_t Transform::GetSiblingIndex() const
{
    auto* owner = OwnerList(GameObject());
    if (!owner)
        return 0;
    for (size_t i = 0; i < owner->size(); ++i)
        if ((*owner)[i].get() == &GameObject())
            return static_cast<int32_t>(i);
    return 0;
}

void Transform::SetSiblingIndex(int32_t index)
{
    auto* owner = OwnerList(GameObject());
    // An empty list must leave here, as the clamp below would get an upper bound of -1.
    if (!owner || owner->empty())
        return;
    const int32_t from = GetSiblingIndex();
    const int32_t to = std::clamp(index, 0, static_cast<int32_t>(owner->size()) - 1);
    if (from == to)
        return;
    std::unique_ptr<Engine::GameObject> moving = std::move((*owner)[static_cast<size_t>(from)]);
    // The index is the place after the move. Moving A to 2 in A, B, C, D first leaves B, C, D and
    // then gives B, C, A, D.
    owner->erase(owner->begin() + from);
    owner->insert(owner->begin() + to, std::move(moving));
    if (m_parent)
        m_parent->NotifyChildrenChanged();
}

void Transform::SetAsLastSibling()
{
    auto* owner = OwnerList(GameObject());
    if (owner)
        SetSiblingIndex(static_cast<int32_t>(owner->size()) - 1);
}

void Transform::DetachChildren()
{
    // Each call removes the last child, which ends the loop. Children A, B, C therefore join the
    // scene's roots as C, B, A.
    while (!m_children.empty())
        m_children.back()->Transform().SetParent(nullptr, true);
}
} // namespace Engine
