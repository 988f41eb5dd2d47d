#pragma once
#include <filesystem>

namespace Engine
{
class Texture2D;

// Pictures of the frame: the last frame the renderer drew, read back from the GPU, as PNG files.
class Screenshot
{
public:
    // The last drawn frame, RGBA8 rows bottom to top; false without graphics or before the first frame.
    static bool ReadFrame(Texture2D& out);
    // Writes the picture as an opaque PNG (the frame's alpha is not the picture's); false with one
    // logged line when the file cannot be written. Missing folders are created.
    static bool WritePNG(const Texture2D& picture, const std::filesystem::path& file);
    // ReadFrame then WritePNG.
    static bool CaptureFrame(const std::filesystem::path& file);
};
} // namespace Engine
