/*
 * Saves the last drawn frame as a PNG. CaptureFrame chains the two steps: ReadFrame has the
 * current RenderSystem fill a Texture2D, then WritePNG turns the rows over, makes each pixel
 * opaque and hands the bytes to stb. Failures come back as false; ReadFrame logs nothing itself,
 * so CaptureFrame logs for it.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"

#include <stb/stb_image_write.h>

#include <system_error>
#include <vector>

namespace Engine
{
bool Screenshot::ReadFrame(Texture2D& out)
{
    RenderSystem* system = RenderSystem::Current();
    return system && system->ReadFrame(out);
}

bool Screenshot::WritePNG(const Texture2D& picture, const std::filesystem::path& file)
{
    const int32_t w = picture.Width(), h = picture.Height();
    if (w <= 0 || h <= 0)
    {
        Log::Error("Screenshot: " + file.string() + " not written: the picture is empty");
        return false;
    }
    std::error_code ec;
    // A bare file name has no folder to create. With ec a failure here does not throw; the write
    // below then fails and reports it.
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    // PNG rows go top to bottom; the frame's go bottom to top.
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> flipped(row * static_cast<size_t>(h));
    const std::vector<uint8_t>& pixels = picture.Pixels();
    for (int32_t y = 0; y < h; ++y)
    {
        // Row y lands in row h - 1 - y: with h = 3, row 0 goes to row 2 and row 1 stays.
        uint8_t* dst = &flipped[static_cast<size_t>(h - 1 - y) * row];
        const uint8_t* src = &pixels[static_cast<size_t>(y) * row];
        for (size_t i = 0; i < row; i += 4)
        {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
            dst[i + 3] = 255;
        }
    }
    if (!stbi_write_png(file.string().c_str(), w, h, 4, flipped.data(), static_cast<int>(row)))
    {
        Log::Error("Screenshot: " + file.string() + " could not be written; the frame is not saved");
        return false;
    }
    return true;
}

bool Screenshot::CaptureFrame(const std::filesystem::path& file)
{
    Texture2D frame;
    if (!ReadFrame(frame))
    {
        Log::Error("Screenshot: no frame to save as " + file.string() + " (nothing was drawn)");
        return false;
    }
    return WritePNG(frame, file);
}
} // namespace Engine
