#pragma once
#include "engine/platform/Rumble.h"

struct _SDL_GameController;

namespace Engine
{
// Rumble through SDL's game-controller support. Brings up SDL's controller subsystem itself, opens the
// first controller that has motors, and looks again when that one is unplugged.
class SdlRumble final : public Rumble
{
public:
    SdlRumble();
    ~SdlRumble() override;

    bool IsAvailable() override;
    bool Play(float low, float high, int32_t milliseconds) override;

private:
    bool FindController();

    bool m_subsystemUp = false;
    _SDL_GameController* m_controller = nullptr;
};
} // namespace Engine
