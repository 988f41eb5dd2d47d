/*
 * Gives a replayed ghost its visible body. BeginReplay shows it, SetRecordData moves it to each
 * pose received, and Finish hides it again.
 */
#include "gameplay/kit/showcase/KitGhostCopy.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Transform.h"

namespace PXGameplay
{
void KitGhostCopy::Awake()
{
    Show(false);
}

void KitGhostCopy::Show(bool shown)
{
    // Switches the renderers rather than the object, which therefore stays active while hidden.
    for (Engine::Renderer* renderer : GameObject().GetComponentsInChildren<Engine::Renderer>(true))
        renderer->SetEnabled(shown);
}

void KitGhostCopy::BeginReplay()
{
    m_playing = true;
    Show(true);
}

void KitGhostCopy::SetRecordData(Engine::Vec3 position, Engine::Quat rotation)
{
    Transform().SetPositionAndRotation(position, rotation);
}

void KitGhostCopy::TriggerEvent(int32_t recordedEvent)
{
    // Counts every event whatever its value, and keeps adding across replays because BeginReplay
    // does not reset it.
    ++m_eventsSeen;
}

void KitGhostCopy::Finish()
{
    m_playing = false;
    Show(false);
}
} // namespace PXGameplay
