#pragma once
#include "engine/core/Behaviour.h"
#include "gameplay/motion/ArgumentEvent.h"

namespace PXGameplay
{
// Raises m_events with the other collider whenever one enters this object's 3D trigger volume.
class ExecuteOnTrigger : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::ExecuteOnTrigger, Engine::Behaviour)

public:
    ColliderEvent& Events() { return m_events; }

protected:
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    ColliderEvent m_events; // designer-set
    ENGINE_FIELDS(m_events)
};
} // namespace PXGameplay
