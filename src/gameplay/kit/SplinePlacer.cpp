/*
 * Spawns m_density copies of an object along a spline, once, in Start. Each copy becomes a child
 * of the placer at the spline's point for its t, and may then be turned to face along the curve. A
 * null spline or object is logged and nothing is spawned.
 */
#include "gameplay/kit/SplinePlacer.h"

#include "core/debugging/Debugger.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/scene/Transform.h"
#include "gameplay/kit/Spline.h"

namespace PXGameplay
{
void SplinePlacer::Start()
{
    const std::string context = " (on \"" + GameObject().Name() + "\")";
    if (!m_spline)
    {
        Debugger::Log("Spline is null" + context, Debugger::ERROR);
        return;
    }
    if (!m_objectToSpawn)
    {
        Debugger::Log("Object to spawn on spline is null" + context, Debugger::ERROR);
        return;
    }
    const Spline& spline = *m_spline;
    const float density = static_cast<float>(m_density);
    for (int32_t k = 0; k < m_density; ++k)
    {
        // Dividing by the count leaves out t = 1: a density of 3 places copies at 0, 1/3 and 2/3.
        // With a density of zero or less the loop body is not entered, so the division is not
        // reached.
        const float t = static_cast<float>(k) / density;
        Engine::GameObject& copy = Engine::Instantiate(*m_objectToSpawn, spline.GetPoint(t),
                                                       Engine::Math::IdentityQuat(), &Transform());
        if (m_faceDirection)
        {
            // Along the spline at the copy's own place: looking at a point near the placer instead
            // would turn copies far from it towards the placer.
            const Engine::Vec3 up = AxisOf(m_rotationDirection, Transform());
            Engine::Vec3 along = spline.GetVelocity(t);
            if (spline.IsInWorldSpace())
                along = spline.Transform().TransformDirection(along);
            copy.Transform().SetRotation(Engine::Math::LookRotation(along, up));
        }
    }
}
} // namespace PXGameplay
