#pragma once
#include "engine/core/Behaviour.h"

// The standing tree over the stump. Its intro animation fells it and calls the two transitions at
// its key frames; until the intro is asked for, the tree stands still (behind the start screen).
class Tree : public Engine::Behaviour
{
    ENGINE_TYPE(Tree, Engine::Behaviour)

public:
    static constexpr const char* ANIM_INTRO = "TreeIntro";

    void TransitionToTree();
    void TransitionToStump();
    // Fells the tree: the play begins.
    void PlayIntro();

    ENGINE_METHODS(TransitionToTree, TransitionToStump)
};
