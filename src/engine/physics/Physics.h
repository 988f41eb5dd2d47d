#pragma once
#include "engine/core/Application.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <memory>

namespace Engine
{
class Collider;
class Collider2D;
class Rigidbody;

// The running application's dynamics world (Bullet underneath) and its 2D trigger tests, stepped in
// every fixed step of the frame loop. The application makes it at start-up; Bullet's world inside it
// is built when the first collider or body is enabled, so a run that never uses physics pays nothing.
// Colliders and bodies register themselves; changes to them (enabling, sizes, the kinematic flag) are
// applied in one pass before the next step. A step visits only the colliders and bodies whose transforms
// changed since the last one (their transforms report it), and leaves Bullet alone while nothing is
// awake or moving.
class Physics final : public EngineSystem
{
public:
    static constexpr SystemSlot SLOT = SystemSlot::PHYSICS;

    Physics();
    ~Physics() override;
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // The running application's world; InvalidOperationError when no application runs.
    static Physics& Instance();
    // The same, or none while no application runs.
    static Physics* Current();

    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);

    // One step of exactly fixedDeltaTime: colliders and kinematic bodies take their transforms' poses,
    // the world steps, dynamic bodies write their poses back, then the trigger enter/exit callbacks of
    // the 3D and 2D colliders run on the behaviours of both objects.
    void FixedStep(float fixedDeltaTime) override;

    // Builds Bullet's world now, ahead of the first body: a scene load does it in a step of its own, and
    // a game that plays with bodies from its first level can do it with its boot, out of every frame.
    void Prepare() { World(); }
    bool IsPrepared() const { return m_impl != nullptr; }

    // Enabled rigidbodies, and those of them that are dynamic and awake.
    int32_t BodyCount() const;
    int32_t AwakeBodyCount() const;

    // Engine internals: the colliders and bodies report themselves here.
    void Internal_Add(Collider& collider);
    // notify: report trigger exits for the pairs the collider was part of (false when it goes without
    // hooks, at shutdown or as part of a dropped template).
    void Internal_Remove(Collider& collider, bool notify);
    void Internal_Changed(Collider& collider);
    void Internal_Add(Rigidbody& body);
    void Internal_Remove(Rigidbody& body);
    void Internal_Changed(Rigidbody& body);
    // MovePosition or MoveRotation was called on this registered body: it moves in the next step.
    void Internal_MoveRequested(Rigidbody& body);
    void Internal_Add(Collider2D& collider);
    void Internal_Remove(Collider2D& collider, bool notify);
    // Applies pending changes now (bodies' shapes and masses, colliders joining or leaving).
    void Internal_Flush();

    struct Impl;

private:
    Impl& World(); // Bullet's world, built on first need

    std::unique_ptr<Impl> m_impl;
};
} // namespace Engine
