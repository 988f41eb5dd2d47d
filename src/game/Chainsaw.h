#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Engine
{
class Animator;
class ParticleSystem;
class SplineController;
class SplinePath;
class Transform;
} // namespace Engine
class Stump;

// The player's saw. It rides the current slice's cut path on the spline controller of its object:
// holding the pointer runs it along the path, releasing stops it where it is. Between slices the
// pointer drags the start of the next path until the saw touches the next slice's trigger.
class Chainsaw : public Engine::Behaviour
{
    ENGINE_TYPE(Chainsaw, Engine::Behaviour)

public:
    bool InputEnabled() const { return m_inputEnabled; }
    bool CanCut() const { return m_canCut; }
    bool Finished() const { return m_finished; }
    int32_t SegmentID() const { return m_segmentID; }
    // On a path and standing: only a new press runs it. Never after the last slice.
    bool WaitsForPress() const;
    Engine::Ref<Engine::SplinePath> CurrentSpline() const { return m_spline; }

    // Glides the start of the current path (and the saw riding it) onto the stump's next start point.
    void MoveToCutPosition(float duration);
    // The path controller's end-of-path notice.
    void CutFinished();
    // The path controller's control-point notice.
    void OnCPChanged();
    // After the last slice: the saw leaves to the side and takes no more input.
    void MoveOutOfView();
    void IdleChainsaw();

    // The designer's wiring, for rigs built in code (set before the object is switched on).
    void SetStump(Engine::Ref<Stump> stump) { m_stump = stump; }
    void SetWoodChipVFX(std::vector<Engine::Ref<Engine::ParticleSystem>> vfx)
    {
        m_woodChipVFX = std::move(vfx);
    }
    void SetChainsawMesh(Engine::Ref<Engine::Transform> mesh, Engine::Vec3 originalPosition)
    {
        m_chainsawMesh = mesh;
        m_originalPosition = originalPosition;
    }
    void SetDragLimits(Engine::Vec2 min, Engine::Vec2 max)
    {
        m_dragMin = min;
        m_dragMax = max;
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnGameStarted();
    Engine::Routine MoveToCutRoutine(float duration);
    Engine::Routine MoveAwayRoutine();
    void PlayChips(bool play);

    Engine::Ref<Stump> m_stump;                                     // designer-set
    std::vector<Engine::Ref<Engine::ParticleSystem>> m_woodChipVFX; // designer-set
    Engine::Ref<Engine::Transform> m_chainsawMesh;                  // designer-set
    Engine::Vec3 m_originalPosition{0.0f};                          // designer-set
    float m_shakeAmount = 0.5f;                                     // designer-set
    float m_shakeSpeed = 0.1f;                                      // designer-set
    // World x and y the dragged path start stays within, so that the saw never leaves the view.
    Engine::Vec2 m_dragMin{std::numeric_limits<float>::lowest()}; // designer-set
    Engine::Vec2 m_dragMax{std::numeric_limits<float>::max()};    // designer-set

    Engine::Ref<Engine::SplineController> m_controller;
    Engine::Ref<Engine::Animator> m_animator;
    Engine::Vec3 m_vel{0.0f};
    Engine::Ref<Engine::SplinePath> m_spline;
    int32_t m_segmentID = 0;
    bool m_finished = false;
    bool m_canCut = false;
    bool m_inputEnabled = false;
    Engine::RoutineHandle m_moveRoutine;

    ENGINE_FIELDS(m_stump, m_woodChipVFX, m_chainsawMesh, m_originalPosition, m_shakeAmount, m_shakeSpeed,
                  m_dragMin, m_dragMax)
    ENGINE_METHODS(CutFinished, OnCPChanged, MoveOutOfView, IdleChainsaw, MoveToCutPosition)
};
