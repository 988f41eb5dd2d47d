#pragma once
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace Engine
{
// An RGBA8 picture in memory. The renderer uploads it when it is first drawn and again whenever its
// version changes; without a GPU it is only memory, so UI layout and tests never need one.
class Texture2D : public Object
{
    ENGINE_TYPE(Engine::Texture2D, Engine::Object)

public:
    Texture2D() = default;
    Texture2D(int32_t width, int32_t height);
    ~Texture2D() override;

    int32_t Width() const { return m_width; }
    int32_t Height() const { return m_height; }
    // Rows bottom to top, 4 bytes a pixel.
    const std::vector<uint8_t>& Pixels() const { return m_pixels; }
    std::vector<uint8_t>& MutablePixels()
    {
        ++m_version;
        return m_pixels;
    }
    void Resize(int32_t width, int32_t height);
    uint32_t Version() const { return m_version; }

    // The renderer's handle of the uploaded copy (0: not uploaded) and the version it holds.
    uint32_t m_gpuHandle = 0;
    uint32_t m_gpuVersion = 0;

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::vector<uint8_t> m_pixels;
    uint32_t m_version = 1;
};
} // namespace Engine
