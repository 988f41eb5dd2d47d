/*
 * Divides both axes by the width, keeping proportions: on a 1920-wide screen (960, 540) becomes
 * (0.5, 0.28125).
 */
#include "gameplay/motion/InputExtension.h"

#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

Engine::Vec3 InputExtension::UnescaledMousePosition()
{
    return Engine::Input::MousePosition() / Engine::Application::GetPlatform().ScreenSize().x;
}
