#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Engine
{
class Animator;
class Material;
class SplinePath;
} // namespace Engine
class Sliceable;

// The stack of slices, cut one after another in the listed order; answers the saw's questions about
// the slice being cut and plays the reveal once the last one is done. It makes itself the game
// manager's stump when it wakes, so a saw in another scene finds it.
class Stump : public Engine::Behaviour
{
    ENGINE_TYPE(Stump, Engine::Behaviour)

public:
    static constexpr float REVEAL_DELAY = 0.35f;

    // The current slice's path; none once every slice is cut (or with no slices).
    Engine::Ref<Engine::SplinePath> CutSpline() const;
    // The current slice's start point; zero when there is no current slice.
    Engine::Vec3 SplineStartPoint() const;
    void InitCut();
    // std::out_of_range when every slice is already cut.
    void PhysicsSegments(int32_t seg);
    // std::out_of_range when every slice is already cut.
    void CutFinished();
    void EnableSliceCollider();
    // The reveal animation's last key frame: the level is complete.
    void ShowLevelComplete();

    // The designer's wiring, for rigs built in code (set before the object is switched on).
    void SetCutMaterial(Engine::Ref<Engine::Material> material) { m_cutMaterial = material; }
    void SetSlices(std::vector<Engine::Ref<Sliceable>> slices) { m_sliceables = std::move(slices); }
    // World x and y the saw's dragged path start stays within between this stump's slices (the saw
    // keeps to the narrower of these and its own).
    Engine::Vec2 DragMin() const { return m_dragMin; }
    Engine::Vec2 DragMax() const { return m_dragMax; }

    int32_t SliceIndex() const { return m_sliceIndex; }
    int32_t SliceCount() const { return static_cast<int32_t>(m_sliceables.size()); }
    Engine::Ref<Sliceable> GetSlice(int32_t index) const
    {
        return m_sliceables.at(static_cast<size_t>(index));
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Sliceable* Current() const;

    Engine::Ref<Engine::Material> m_cutMaterial;                  // designer-set
    std::vector<Engine::Ref<Sliceable>> m_sliceables;             // designer-set
    Engine::Vec2 m_dragMin{std::numeric_limits<float>::lowest()}; // designer-set
    Engine::Vec2 m_dragMax{std::numeric_limits<float>::max()};    // designer-set
    Engine::Ref<Engine::Animator> m_animator;
    int32_t m_sliceIndex = 0;

    ENGINE_FIELDS(m_cutMaterial, m_sliceables, m_dragMin, m_dragMax)
    ENGINE_METHODS(InitCut, CutFinished, EnableSliceCollider, ShowLevelComplete)
};
