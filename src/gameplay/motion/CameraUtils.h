#pragma once

namespace PXGameplay
{
// Facts about the screen the camera draws on.
class CameraUtils
{
public:
    // Height over width of the usual phone screen; taller screens count as large.
    static constexpr float STANDARD_ASPECT = 1.8f;

    static bool PlayingOnLargeDevice();
};
} // namespace PXGameplay
