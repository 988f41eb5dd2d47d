#include "game/Tree.h"

#include "game/GameplayEvents.h"

void Tree::TransitionToTree()
{
    GameplayEvents::SendUpdateCameraViewEvent(0);
}

void Tree::TransitionToStump()
{
    GameplayEvents::SendUpdateCameraViewEvent(1);
    GameplayEvents::SendGameStartedEvent();
}
