#include "engine/render/Texture2D.h"

#include "engine/render/GpuResources.h"

namespace Engine
{
Texture2D::Texture2D(int32_t width, int32_t height)
{
    Resize(width, height);
}

Texture2D::~Texture2D()
{
    Detail::ReleaseGpuTexture(m_gpuHandle);
}

void Texture2D::Resize(int32_t width, int32_t height)
{
    m_width = width > 0 ? width : 0;
    m_height = height > 0 ? height : 0;
    m_pixels.assign(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * 4u, 0);
    ++m_version;
}
} // namespace Engine
