/*
 * Runs one ring through its cut. PrepareCut copies the material early, EnableNext arms the
 * trigger, Init puts the cut material on the mesh, Slice frees pieces as the cut advances, and
 * Sliced closes the ring. LateUpdate meanwhile passes the saw's height to the mesh's material each
 * frame.
 */
#include "game/Sliceable.h"

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/paths/SplinePath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"
#include "game/Chainsaw.h"
#include "game/GameManager.h"
#include "gameplay/progress/ScoreManager.h"

namespace
{
constexpr const char* PLANE_POSITION = "_PlanePosition";
}

void Sliceable::Awake()
{
    if (m_sliceMesh)
        m_spline = m_sliceMesh->GetComponentInChildren<Engine::SplinePath>(true);
    m_collider = GameObject().GetComponent<Engine::SphereCollider>();
    // Off from the start, so the saw is caught only by the ring that EnableNext has armed.
    if (m_collider)
        m_collider->SetEnabled(false);
    // A path without control points leaves the start point as it was.
    if (m_spline && m_spline->ControlPointCount() > 0)
        m_startPoint = m_spline->GetControlPoint(0);
}

void Sliceable::PrepareCut(Engine::Ref<Engine::Material> cutMat)
{
    // A second call with the same material keeps the copy already made.
    if (m_preparedCut && m_preparedFrom == cutMat)
        return;
    m_preparedCut.reset();
    if (const Engine::Material* source = cutMat.Get())
        m_preparedCut = source->Clone();
    m_preparedFrom = cutMat;
}

void Sliceable::Init(Engine::Ref<Engine::Material> cutMat)
{
    m_sliceMesh->SetSharedMaterial(cutMat);
    // The copy takes what the material holds now (a palette may have changed it since the load).
    if (m_preparedCut && m_preparedFrom == cutMat && cutMat)
    {
        m_preparedCut->CopyPropertiesFrom(*cutMat);
        // The move leaves m_preparedCut empty, so a later Init without a new PrepareCut stays on
        // the shared material set above.
        m_sliceMesh->SetMaterialInstance(std::move(m_preparedCut));
    }
    m_preparedCut.reset();
    m_canBeSliced = true;
    // A plane far below at y -100 stands in until LateUpdate writes the saw's height.
    m_sliceMesh->GetMaterial().SetVector(PLANE_POSITION, Engine::Vec4{0.0f, -100.0f, 0.0f, 1.0f});
}

void Sliceable::LateUpdate()
{
    Engine::MeshRenderer* mesh = m_sliceMesh.Get();
    if (!mesh)
        return;
    Engine::Ref<GameManager> manager = GameManager::Instance();
    if (!manager)
        return;
    const Engine::Ref<Chainsaw> chainsaw = manager->Chainsaw();
    if (!chainsaw)
        return;
    const float height = chainsaw->Transform().Position().y;
    mesh->GetMaterial().SetVector(PLANE_POSITION, Engine::Vec4{0.0f, height, 0.0f, 1.0f});
}

void Sliceable::Slice(int32_t seg)
{
    for (const Objects& group : m_objects)
    {
        // The match is exact, so a segment number that is never passed in leaves its group
        // attached.
        if (group.physicsAfter != seg)
            continue;
        int32_t released = 0;
        for (const Engine::Ref<Engine::Rigidbody>& piece : group.physicsObjects)
        {
            Engine::Rigidbody* body = piece.Get();
            if (!body)
                continue;
            // Has to come before the impulse, since forces do not move a kinematic body.
            body->SetIsKinematic(false);
            ++released;
            const Engine::Vec3 local = body->Transform().LocalPosition();
            const float length = glm::length(local);
            // Pushes the piece away from its parent's origin: local (3, 0, 4) has length 5 and
            // gives (0.6, 0, 0.8). A piece at the origin gets no push, which avoids dividing by
            // zero.
            const Engine::Vec3 direction = length > 1e-5f ? local / length : Engine::Vec3{0.0f};
            body->AddForce(direction * PIECE_IMPULSE, Engine::ForceMode::Impulse);
            Engine::Object::Destroy(&body->GameObject(), PIECE_LIFETIME);
        }
        m_released += released;
        // Every piece that breaks off scores one.
        if (released > 0)
            PXGameplay::ScoreManager::Instance()->AddScore(released);
    }
}

void Sliceable::Sliced()
{
    if (m_collider)
        m_collider->SetEnabled(false);
    m_canBeSliced = false;
    for (const Engine::Ref<Engine::GameObject>& object : m_destroyObjects)
    {
        if (Engine::GameObject* target = object.Get())
            Engine::Object::Destroy(target);
    }
}

void Sliceable::EnableNext()
{
    if (m_collider)
        m_collider->SetEnabled(true);
}

void Sliceable::OnTriggerEnter(Engine::Collider& other)
{
    // Other colliders, and a saw whose input is off, pass through without effect.
    Chainsaw* chainsaw = other.GetComponent<Chainsaw>();
    if (chainsaw && chainsaw->InputEnabled())
        chainsaw->MoveToCutPosition(0.25f);
}
