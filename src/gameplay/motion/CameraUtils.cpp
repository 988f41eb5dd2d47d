/*
 * Compares the screen's height over width, read on each call, strictly against a fixed limit.
 */
#include "gameplay/motion/CameraUtils.h"

#include "engine/core/Application.h"
#include "engine/platform/Platform.h"

namespace PXGameplay
{
bool CameraUtils::PlayingOnLargeDevice()
{
    const Engine::Vec2 size = Engine::Application::GetPlatform().ScreenSize();
    return size.y / size.x > STANDARD_ASPECT;
}
} // namespace PXGameplay
