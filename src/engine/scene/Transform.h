#pragma once
#include "engine/core/Component.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace Engine
{
class Transform;

// Told of the first change of a watched transform's world pose or scale after it was watched: a change
// of its own or of a transform above it. The physics world watches its colliders and bodies this way,
// so it visits only what moved.
class TransformWatcher
{
public:
    virtual void Internal_TransformChanged(Transform& transform) = 0;

protected:
    ~TransformWatcher() = default;
};

// Position, rotation and scale relative to the parent, and the children. A transform owns its
// children's game objects; sibling order is draw order in UI.
class Transform : public Component
{
    ENGINE_TYPE(Engine::Transform, Engine::Component)

public:
    Transform();
    ~Transform() override;

    Vec3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(Vec3 position);
    Quat LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(Quat rotation);
    Vec3 LocalScale() const { return m_localScale; }
    void SetLocalScale(Vec3 scale);
    Vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(Vec3 degrees);

    Vec3 Position() const;
    void SetPosition(Vec3 position);
    Quat Rotation() const;
    void SetRotation(Quat rotation);
    Vec3 EulerAngles() const;
    void SetEulerAngles(Vec3 degrees);
    Vec3 LossyScale() const;
    void SetPositionAndRotation(Vec3 position, Quat rotation);

    Vec3 Forward() const;
    Vec3 Right() const;
    Vec3 Up() const;

    Mat4 LocalToWorldMatrix() const;
    Mat4 WorldToLocalMatrix() const;
    Vec3 TransformPoint(Vec3 localPoint) const;
    Vec3 InverseTransformPoint(Vec3 worldPoint) const;
    Vec3 TransformDirection(Vec3 localDirection) const;
    Vec3 InverseTransformDirection(Vec3 worldDirection) const;
    void Translate(Vec3 offset);    // in world space
    void Rotate(Vec3 eulerDegrees); // about the local axes

    Transform* Parent() const { return m_parent; }
    // Moves this object under parent (none: a root of its scene). With worldPositionStays the world
    // pose is kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& Root();
    bool IsChildOf(const Transform& ancestor) const;

    int32_t ChildCount() const { return static_cast<int32_t>(m_children.size()); }
    // Throws std::out_of_range for an invalid index.
    Transform& GetChild(int32_t index) const;
    // The first direct child with this name; a "a/b" path walks down. None when there is none.
    Transform* Find(std::string_view name) const;
    int32_t GetSiblingIndex() const;
    void SetSiblingIndex(int32_t index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    // Ownership moves between parents and scenes; only the engine calls these.
    const std::vector<std::unique_ptr<Engine::GameObject>>& Internal_Children() const { return m_children; }
    std::vector<std::unique_ptr<Engine::GameObject>>& Internal_Children() { return m_children; }
    // Takes a detached object as the last child (building templates and instances); no hook runs
    // and the child's scene is left as it is.
    void Internal_AdoptChild(std::unique_ptr<Engine::GameObject> child);
    // The watcher that watched transforms report to (one at a time; none: reports go nowhere).
    static void Internal_SetWatcher(TransformWatcher* watcher);
    static TransformWatcher* Internal_Watcher();
    // Reports the next change of the world pose or scale to the watcher, once; watch again after it.
    void Internal_Watch() const { NoteKept(WORLD_WATCHED); }
    void Internal_Unwatch() const { m_kept &= static_cast<uint8_t>(~WORLD_WATCHED); }

protected:
    friend class Engine::GameObject;
    // A RectTransform recomputes its rectangle when its parent changes.
    virtual void OnParentChanged() {}
    // A RectTransform keeps its anchored position in step with the local position.
    virtual void OnLocalPositionSet() {}
    // A RectTransform redraws its canvas when its rotation or scale changes, and when the order or
    // number of its children changes (sibling order is draw order).
    virtual void OnLocalRotationOrScaleSet() {}
    virtual void OnChildrenChanged() {}
    void NotifyChildrenChanged();

private:
    // World values are kept once asked for and dropped when this transform or one above it changes.
    // Each is computed exactly as without the cache, so a kept value equals a fresh one.
    enum WorldBits : uint8_t
    {
        WORLD_POSITION = 1,
        WORLD_ROTATION = 2,
        WORLD_SCALE = 4,
        WORLD_MATRIX = 8,
        WORLD_WATCHED = 16, // not a value: the watcher hears of the next change
    };
    // Marks this transform and those above it as holding kept values somewhere at or below them.
    void NoteKept(uint8_t bit) const;
    // Drops the kept values of this transform and everything below it.
    void PoseChanged();

    Vec3 m_localPosition{0.0f};
    Quat m_localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 m_localScale{1.0f};
    Transform* m_parent = nullptr;
    std::vector<std::unique_ptr<Engine::GameObject>> m_children;
    mutable Vec3 m_worldPosition{0.0f};
    mutable Quat m_worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Vec3 m_worldScale{1.0f};
    mutable Mat4 m_worldMatrix{1.0f};
    mutable uint8_t m_kept = 0;           // WorldBits
    mutable bool m_keptAtOrBelow = false; // when false, nothing here or below holds a kept value
};
} // namespace Engine
