/*
 * Reads the screen's metrics from the platform on each call, with fixed fallbacks until the
 * application is initialised: zero sizes, an empty safe area and 160 dpi. Simulated insets, once
 * set, replace the platform's safe area but not its size.
 */
#include "engine/ui/Screen.h"

#include "engine/core/Application.h"
#include "engine/platform/Platform.h"

#include <cmath>

namespace Engine
{
namespace
{
struct Insets
{
    float top, bottom, left, right;
};
std::optional<Insets> s_simulated;
} // namespace

int32_t Screen::Width()
{
    return Application::IsInitialised() ? static_cast<int32_t>(Application::GetPlatform().ScreenSize().x) : 0;
}

int32_t Screen::Height()
{
    return Application::IsInitialised() ? static_cast<int32_t>(Application::GetPlatform().ScreenSize().y) : 0;
}

float Screen::Dpi()
{
    return Application::IsInitialised() ? Application::GetPlatform().Dpi() : 160.0f;
}

Rect Screen::SafeArea()
{
    if (!Application::IsInitialised())
        return {};
    const Platform& platform = Application::GetPlatform();
    if (!s_simulated)
        return platform.SafeArea();
    const Vec2 size = platform.ScreenSize();
    const Insets& i = *s_simulated;
    // On a 1080 by 1920 screen, insets of 100 at the top and 50 at the bottom give {0, 50, 1080,
    // 1770}. Insets larger than the screen give a zero size, not a negative one.
    return {i.left, i.bottom, std::fmax(0.0f, size.x - i.left - i.right),
            std::fmax(0.0f, size.y - i.top - i.bottom)};
}

void Screen::SetSimulatedSafeAreaInsets(float top, float bottom, float left, float right)
{
    s_simulated = Insets{top, bottom, left, right};
}

void Screen::ClearSimulatedSafeArea()
{
    s_simulated.reset();
}
} // namespace Engine
