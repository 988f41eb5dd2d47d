/*
 * Builds a playable cutting scene in code and feeds a simulated finger into it. The constructor
 * creates everything under an inactive root: the stump with its slices, then the saw with its
 * spline controller, animator and chips, then the camera; the root is switched on last. Along the
 * way it stores references in the rig's public fields, so a test can reach a slice, or a piece of
 * a slice, by index. Press, MoveTo and Release share one remembered finger position and stamp
 * their input with the current frame count.
 */
#include "StumpRig.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Application.h"
#include "engine/paths/SplineController.h"
#include "engine/paths/SplinePath.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "framework/FrameworkTypes.h"
#include "game/CameraController.h"
#include "game/Chainsaw.h"
#include "game/GameTypes.h"
#include "game/Sliceable.h"
#include "game/Stump.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace StumpTest
{
Rig::Rig(const RigOptions& options)
{
    PXCore::RegisterFrameworkTypes();
    RegisterGameTypes();
    // The application is handed the address of a member, so the destructor has to take it back.
    Engine::Application::SetInputSimulator(&input);
    // The rig owns the materials, the clip and the animator controller through its unique_ptr
    // members; the components and public references only point at them.
    m_material = std::make_unique<Engine::Material>("CrossSection");
    m_material->SetColor({0.9f, 0.7f, 0.4f, 1.0f});
    cutMaterial = m_material.get();
    m_ringMaterial = std::make_unique<Engine::Material>("Lit");
    ringMaterial = m_ringMaterial.get();

    // Switched on only once everything is wired, as a loaded scene is.
    Engine::GameObject& root = Engine::GameObject::Create("Rig");
    root.SetActive(false);

    Engine::GameObject& stumpObject = Engine::GameObject::Create("Stump", &root.Transform());
    stump = &stumpObject.AddComponent<Stump>();
    for (int32_t s = 0; s < options.slices; ++s)
    {
        // Slices go downwards from the stump's origin: with a spacing of 1.0 they lie at 0, -1 and
        // -2.
        const float y = -options.ringSpacing * static_cast<float>(s);
        Engine::GameObject& sliceObject =
            Engine::GameObject::Create("Slice" + std::to_string(s), &stumpObject.Transform());
        sliceObject.Transform().SetLocalPosition({0.0f, y, 0.0f});
        Engine::SphereCollider& trigger = sliceObject.AddComponent<Engine::SphereCollider>();
        trigger.SetIsTrigger(true);
        // The trigger sits where the ring's path begins, at angle 0. Its radius of 0.4 and the
        // saw's 0.2 add up to 0.6, less than the default spacing of 1.0, so a saw at one ring's
        // start does not touch the next ring's trigger.
        trigger.SetCenter({options.ringRadius, 0.0f, 0.0f});
        trigger.SetRadius(0.4f);

        Engine::GameObject& ring = Engine::GameObject::Create("Ring", &sliceObject.Transform());
        Engine::MeshRenderer& mesh = ring.AddComponent<Engine::MeshRenderer>();
        mesh.SetSharedMaterial(ringMaterial);
        Engine::GameObject& pathObject = Engine::GameObject::Create("CutPath", &ring.Transform());
        Engine::SplinePath& path = pathObject.AddComponent<Engine::SplinePath>();
        std::vector<Engine::Vec3> points;
        // With 5 points the divisor is 4, giving angles of 0, 90, 180, 270 and 360 degrees, so the
        // last point falls on the first. The lower bound of 1 on the divisor avoids dividing zero
        // by zero when there is a single point.
        for (int32_t p = 0; p < options.controlPoints; ++p)
        {
            // Closed round the ring: the path ends where it starts, above the next ring's trigger.
            const float angle = 6.2831853f * static_cast<float>(p) /
                                static_cast<float>(std::max(options.controlPoints - 1, 1));
            points.push_back(
                {options.ringRadius * std::cos(angle), 0.0f, options.ringRadius * std::sin(angle)});
        }
        path.SetStoredControlPoints(points);

        std::vector<Sliceable::Objects> groups;
        std::vector<Engine::Ref<Engine::Rigidbody>> slicePieces;
        for (size_t g = 0; g < options.groups.size(); ++g)
        {
            Engine::GameObject& piece =
                Engine::GameObject::Create("Piece" + std::to_string(g), &sliceObject.Transform());
            // Here the divisor is the full count, unlike on the path, so no two pieces share a
            // place: 7 groups stand about 51 degrees apart on a circle of radius 1.
            const float angle =
                6.2831853f * static_cast<float>(g) / static_cast<float>(options.groups.size());
            piece.Transform().SetLocalPosition({std::cos(angle), 0.0f, std::sin(angle)});
            piece.AddComponent<Engine::BoxCollider>().SetSize(Engine::Vec3{0.2f});
            Engine::Rigidbody& body = piece.AddComponent<Engine::Rigidbody>();
            // A kinematic body is not moved by gravity, so a piece stays in place until something
            // makes it dynamic.
            body.SetIsKinematic(true);
            // The same body goes into the slice's group and into the rig's list, so pieces[s][g]
            // is the very piece that the slice handles.
            groups.push_back({options.groups[g], {&body}});
            slicePieces.push_back(&body);
        }
        Engine::GameObject& leftover = Engine::GameObject::Create("Leftover", &sliceObject.Transform());

        Sliceable& slice = sliceObject.AddComponent<Sliceable>();
        slice.SetSliceMesh(&mesh);
        slice.SetGroups(groups);
        slice.SetDestroyObjects({&leftover});
        slices.push_back(&slice);
        pieces.push_back(slicePieces);
        destroyed.push_back(&leftover);
    }
    stump->SetCutMaterial(cutMaterial);
    // Set after the loop, when the list is complete and ordered from the top slice to the bottom
    // one.
    stump->SetSlices(slices);

    Engine::GameObject& saw = Engine::GameObject::Create("Chainsaw", &root.Transform());
    saw.Transform().SetPosition({6.0f, 4.0f, 0.0f});
    Engine::SplineController& spline = saw.AddComponent<Engine::SplineController>();
    // At speed 0 the saw does not travel along a path until something raises the speed.
    spline.SetSpeed(0.0f);
    saw.AddComponent<Engine::SphereCollider>().SetRadius(0.2f);
    saw.AddComponent<Engine::Rigidbody>().SetIsKinematic(true);
    Engine::GameObject& sawMesh = Engine::GameObject::Create("SawMesh", &saw.Transform());
    // Both states play a clip of one second, so a cross-fade of 0.1 blends for 0.1 s.
    m_sawClip = std::make_unique<Engine::AnimationClip>();
    // The curve runs from 1 to 1, so playing the clip leaves the mesh's scale as it was.
    m_sawClip->SetCurve("SawMesh", "Engine::Transform", "localScale.y",
                        Engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 1.0f));
    m_sawClip->SetLength(1.0f);
    m_sawClip->SetLooping(true);
    m_sawController = std::make_unique<Engine::AnimatorController>();
    const int32_t layer = m_sawController->AddLayer("Base Layer");
    m_sawController->AddState(layer, "ChainsawIdle", m_sawClip.get());
    // Both states share one clip, so they can be told apart by state name but not by how the saw
    // moves.
    m_sawController->AddState(layer, "ChainsawShake", m_sawClip.get());
    Engine::Animator& animator = saw.AddComponent<Engine::Animator>();
    animator.SetController(m_sawController.get());
    sawAnimator = &animator;
    Engine::GameObject& chipsObject = Engine::GameObject::Create("Chips", &saw.Transform());
    chips = &chipsObject.AddComponent<Engine::ParticleSystem>();
    // Without this the effect could start when the root is switched on, and a test could not tell
    // that from chips started by a cut.
    chips->SetPlayOnAwake(false);
    Chainsaw& chainsawBehaviour = saw.AddComponent<Chainsaw>();
    chainsawBehaviour.SetStump(stump);
    chainsawBehaviour.SetChainsawMesh(&sawMesh.Transform(), Engine::Vec3{0.0f});
    chainsawBehaviour.SetWoodChipVFX({chips});
    chainsaw = &chainsawBehaviour;
    // Wired by name, as a scene file wires them.
    spline.OnControlPointPassed().AddPersistentCall(chainsaw, "OnCPChanged");
    spline.OnEndReached().AddPersistentCall(chainsaw, "CutFinished");
    controller = &spline;

    Engine::GameObject& cameraObject = Engine::GameObject::Create("Camera", &root.Transform());
    camera = &cameraObject.AddComponent<Engine::Camera>();
    CameraController& cam = cameraObject.AddComponent<CameraController>();
    // No two views share a position, a rotation or a last value, so a camera resting at one can be
    // told from the other three.
    cam.SetViews({
        {"Tree", {0.0f, 8.0f, -12.0f}, {10.0f, 0.0f, 0.0f}, 50.0f},
        {"Stump", {0.0f, 3.0f, -6.0f}, {25.0f, 0.0f, 0.0f}, 40.0f},
        {"Reveal", {0.0f, 5.0f, -9.0f}, {15.0f, 0.0f, 0.0f}, 45.0f},
        {"Initial", {2.0f, 10.0f, -14.0f}, {20.0f, 10.0f, 0.0f}, 60.0f},
    });
    cameraController = &cam;

    root.SetActive(true);
}

Rig::~Rig()
{
    // Runs before the members are destroyed, so the application is not left pointing at a dead
    // simulator.
    Engine::Application::SetInputSimulator(nullptr);
}

// The position is remembered because Release takes none.
void Rig::Press(Engine::Vec2 pos)
{
    m_finger = pos;
    input.Press(Engine::Time::FrameCount(), 0, pos);
}

void Rig::Release()
{
    // The finger lifts where the last Press or MoveTo put it.
    input.Release(Engine::Time::FrameCount(), 0, m_finger);
}

void Rig::MoveTo(Engine::Vec2 pos)
{
    m_finger = pos;
    input.Move(Engine::Time::FrameCount(), 0, pos);
}
} // namespace StumpTest
