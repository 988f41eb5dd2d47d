#pragma once
#include <cstdint>

// The core input controller's finger state, for gameplay code: went down this frame, is held, went up
// this frame. Every answer is false while an input-blocking pop-up is shown, or before start-up made
// the controller.
class PXInput
{
public:
    PXInput() = delete;

    static bool GetMouseButtonDown(int32_t fingerIndex);
    static bool GetMouseButton(int32_t fingerIndex);
    static bool GetMouseButtonUp(int32_t fingerIndex);
};
