#pragma once
#include "engine/core/Behaviour.h"

// Entry points for the tree's animation events: the camera looks at the tree, then at the stump, and
// the play begins.
class Tree : public Engine::Behaviour
{
    ENGINE_TYPE(Tree, Engine::Behaviour)

public:
    void TransitionToTree();
    void TransitionToStump();

    ENGINE_METHODS(TransitionToTree, TransitionToStump)
};
