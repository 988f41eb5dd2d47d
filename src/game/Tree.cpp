/*
 * Plays the intro on request and reports the two transitions: camera view 0 for the tree, view 1
 * plus the game start for the stump.
 */
#include "game/Tree.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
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

void Tree::PlayIntro()
{
    if (Engine::Animator* animator = GameObject().GetComponent<Engine::Animator>())
        animator->Play(ANIM_INTRO);
}
