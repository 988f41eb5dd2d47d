/*
 * Plays rumble on one game controller, which it opens and owns. Availability checks and playback
 * both go through FindController, which keeps the current controller while it is attached and
 * otherwise searches again, so a pad plugged in later is found at the next call.
 */
#include "engine/platform/SdlRumble.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>

namespace Engine
{
SdlRumble::SdlRumble()
{
    m_subsystemUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!m_subsystemUp)
        Log::Info(std::string("Haptics: no game-controller support (") + SDL_GetError() + "); no vibration");
    else
        FindController();
}

SdlRumble::~SdlRumble()
{
    // The controller must be closed before its subsystem shuts down.
    if (m_controller)
        SDL_GameControllerClose(m_controller);
    if (m_subsystemUp)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlRumble::FindController()
{
    if (m_controller)
    {
        if (SDL_GameControllerGetAttached(m_controller))
            return true;
        // An unplugged controller still has to be closed before its handle is dropped.
        SDL_GameControllerClose(m_controller);
        m_controller = nullptr;
    }
    if (!m_subsystemUp)
        return false;
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
    {
        if (!SDL_IsGameController(i))
            continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (controller && SDL_GameControllerHasRumble(controller))
        {
            m_controller = controller;
            return true;
        }
        // A controller without motors is closed again; only the chosen one stays open.
        if (controller)
            SDL_GameControllerClose(controller);
    }
    return false;
}

bool SdlRumble::IsAvailable()
{
    return FindController();
}

bool SdlRumble::Play(float low, float high, int32_t milliseconds)
{
    if (!FindController())
        return false;
    // Maps 0..1 to SDL's 16-bit range, cutting off fractions: 0.5 gives 32767.
    const auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    return SDL_GameControllerRumble(m_controller, strength(low), strength(high),
                                    static_cast<Uint32>(std::max(0, milliseconds))) == 0;
}
} // namespace Engine
