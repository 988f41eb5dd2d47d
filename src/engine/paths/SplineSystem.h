#pragma once
#include "engine/core/Application.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class SplineController;

// Steps every enabled SplineController in the animation phase of the frame loop.
class SplineSystem final : public EngineSystem
{
public:
    static constexpr SystemSlot SLOT = SystemSlot::SPLINES;

    SplineSystem();
    ~SplineSystem() override;

    // The running application's system (made at start-up); InvalidOperationError when none runs.
    static SplineSystem& Get();

    void Animate(float deltaTime) override;
    void Add(SplineController& controller);
    void Remove(SplineController& controller);

private:
    std::vector<SplineController*> m_controllers; // enable order; holes close after a pass
    size_t m_holes = 0;
};
} // namespace Engine
