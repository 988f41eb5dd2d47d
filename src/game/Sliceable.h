#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Type.h"
#include "engine/math/Types.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Engine
{
class GameObject;
class MeshRenderer;
class Rigidbody;
class SphereCollider;
class SplinePath;
} // namespace Engine

// One ring of the stump: its mesh (cut away at the saw's height once its cut starts), its cut path
// (a child of the mesh), the trigger that catches the saw between cuts and the groups of pieces that
// break off as the saw passes the path's control points.
class Sliceable : public Engine::Behaviour
{
    ENGINE_TYPE(Sliceable, Engine::Behaviour)

public:
    // A group of pieces that falls once `physicsAfter` control points have been passed.
    struct Objects
    {
        ENGINE_RECORD(Sliceable::Objects)

    public:
        int32_t physicsAfter = 0;
        std::vector<Engine::Ref<Engine::Rigidbody>> physicsObjects;
        ENGINE_FIELDS(physicsAfter, physicsObjects)
    };

    static constexpr float PIECE_IMPULSE = 7.0f;
    static constexpr float PIECE_LIFETIME = 3.0f;

    Engine::Ref<Engine::SplinePath> Spline() const { return m_spline; }
    Engine::Vec3 StartPoint() const { return m_startPoint; }
    void SetStartPoint(Engine::Vec3 point) { m_startPoint = point; }
    bool CanBeSliced() const { return m_canBeSliced; }
    Engine::Ref<Engine::SphereCollider> Collider() const { return m_collider; }
    const std::vector<Objects>& Groups() const { return m_objects; }
    // Pieces let go so far.
    int32_t ReleasedCount() const { return m_released; }

    // Copies the cross-section material for this slice's cut ahead of time (at the stump's load), so
    // the cut's start in play makes nothing; the mesh keeps its own material until Init.
    void PrepareCut(Engine::Ref<Engine::Material> cutMat);
    // The start of this slice's cut: its mesh takes its own copy of the cross-section material (the
    // one PrepareCut made for that material, or one made now).
    void Init(Engine::Ref<Engine::Material> cutMat);
    // Lets go of every group whose physicsAfter is `seg`.
    void Slice(int32_t seg);
    // The slice is finished.
    void Sliced();
    // Arms the trigger that catches the saw for this slice's cut.
    void EnableNext();

    // The designer's wiring, for rigs built in code (set before the object is switched on).
    void SetSliceMesh(Engine::Ref<Engine::MeshRenderer> mesh) { m_sliceMesh = mesh; }
    void SetDestroyObjects(std::vector<Engine::Ref<Engine::GameObject>> objects) { m_destroyObjects = std::move(objects); }
    void SetGroups(std::vector<Objects> groups) { m_objects = std::move(groups); }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::MeshRenderer> m_sliceMesh;               // designer-set
    std::vector<Engine::Ref<Engine::GameObject>> m_destroyObjects; // designer-set
    std::vector<Objects> m_objects;                              // designer-set
    Engine::Ref<Engine::SphereCollider> m_collider;
    Engine::Ref<Engine::SplinePath> m_spline;
    Engine::Vec3 m_startPoint{0.0f};
    bool m_canBeSliced = false;
    int32_t m_released = 0;
    std::unique_ptr<Engine::Material> m_preparedCut; // PrepareCut's copy of m_preparedFrom, until Init
    Engine::Ref<Engine::Material> m_preparedFrom;

    ENGINE_FIELDS(m_sliceMesh, m_destroyObjects, m_objects)
};
