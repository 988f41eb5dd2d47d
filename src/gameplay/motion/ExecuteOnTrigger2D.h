#pragma once
#include "engine/core/Behaviour.h"
#include "gameplay/motion/ArgumentEvent.h"

namespace PXGameplay
{
// Raises m_events with the other collider whenever one enters this object's 2D trigger area.
class ExecuteOnTrigger2D : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::ExecuteOnTrigger2D, Engine::Behaviour)

public:
    Collider2DEvent& Events() { return m_events; }

protected:
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

private:
    Collider2DEvent m_events; // designer-set
    ENGINE_FIELDS(m_events)
};
} // namespace PXGameplay
