#pragma once
#include "engine/math/Types.h"

#include <cstdint>
#include <optional>

namespace Engine
{
// The screen as the game sees it: size in pixels and the safe area clear of notches and rounded
// corners (pixels, origin bottom-left). The safe area comes from the platform; tests, and the
// executable's --safe-area option, may simulate insets on top of it.
class Screen
{
public:
    Screen() = delete;

    static int32_t Width();
    static int32_t Height();
    static float Dpi();
    static Rect SafeArea();
    // Insets from the top and bottom edges (pixels) replace the platform's safe area until cleared.
    static void SetSimulatedSafeAreaInsets(float top, float bottom, float left = 0.0f, float right = 0.0f);
    static void ClearSimulatedSafeArea();
};
} // namespace Engine
