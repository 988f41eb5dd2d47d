/*
 * Offers a scene root's designer-set points in two forms: turned by the root's rotation without
 * its position, or shifted by its position without its rotation. On waking, the root hands itself
 * to the scene handler for placing.
 */
#include "gameplay/levels/SceneRoot.h"

#include "engine/scene/Transform.h"
#include "gameplay/levels/SceneHandler.h"

namespace PXGameplay
{
Engine::Vec3 SceneRoot::StartPoint() const
{
    return Transform().Rotation() * m_startPosition;
}

Engine::Vec3 SceneRoot::EndPoint() const
{
    return Transform().Rotation() * m_endPosition;
}

Engine::Vec3 SceneRoot::EndPointForward() const
{
    return Transform().Rotation() * m_endPointForward;
}

Engine::Vec3 SceneRoot::StartPointEditor() const
{
    return Transform().Position() + m_startPosition;
}

void SceneRoot::SetStartPointEditor(Engine::Vec3 worldPoint)
{
    // Leaves rotation out just as the getter does, so the two stay inverse to each other.
    m_startPosition = worldPoint - Transform().Position();
}

Engine::Vec3 SceneRoot::EndPointEditor() const
{
    return Transform().Position() + m_endPosition;
}

void SceneRoot::SetEndPointEditor(Engine::Vec3 worldPoint)
{
    m_endPosition = worldPoint - Transform().Position();
}

void SceneRoot::Awake()
{
    // Without a handler the root is not placed by this call.
    if (const Engine::Ref<SceneHandler> handler = SceneHandler::Instance())
        handler->PlaceRoot(*this);
}
} // namespace PXGameplay
