#pragma once
#include "core/BaseBehaviour.h"
#include "engine/math/Types.h"

namespace PXGameplay
{
// The behaviour at the top of every stage scene. Its start and end points (local to the root) chain
// the scenes of a stage: when it is created it moves so that its start point lies where the stage
// generator wants the next scene, and registers, telling the generator where its own end point is.
class SceneRoot : public PXCore::Utils::BaseBehaviour
{
    ENGINE_TYPE(PXGameplay::SceneRoot, PXCore::Utils::BaseBehaviour)

public:
    // The local points turned by the root's rotation (not moved by its position).
    Engine::Vec3 StartPoint() const;
    Engine::Vec3 EndPoint() const;
    Engine::Vec3 EndPointForward() const;

    // The points in world space: root position + local point; the setters store world value - root
    // position.
    Engine::Vec3 StartPointEditor() const;
    void SetStartPointEditor(Engine::Vec3 worldPoint);
    Engine::Vec3 EndPointEditor() const;
    void SetEndPointEditor(Engine::Vec3 worldPoint);

    void SetStartPoint(Engine::Vec3 point) { m_startPosition = point; }
    void SetEndPoint(Engine::Vec3 point) { m_endPosition = point; }
    void SetEndPointForward(Engine::Vec3 forward) { m_endPointForward = forward; }

protected:
    void Awake() override;

private:
    Engine::Vec3 m_startPosition{0.0f, 0.0f, 0.0f};   // designer-set
    Engine::Vec3 m_endPosition{0.0f, 0.0f, 0.0f};     // designer-set
    Engine::Vec3 m_endPointForward{0.0f, 0.0f, 1.0f}; // designer-set
    ENGINE_FIELDS(m_startPosition, m_endPosition, m_endPointForward)
};
} // namespace PXGameplay
