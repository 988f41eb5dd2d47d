#pragma once
#include "engine/core/Behaviour.h"

namespace PXGameplay
{
// Letterboxes the camera on its object so the picture always has the game's aspect (width over
// height), with bars above and below on narrower screens and left and right on wider ones.
class CameraAutoFit : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::CameraAutoFit, Engine::Behaviour)

public:
    static constexpr float TARGET_ASPECT = 0.56097174f;

protected:
    void Start() override;
};
} // namespace PXGameplay
