#pragma once
#include "engine/core/Type.h"

#include <cstdint>

namespace Engine
{
// Padding inside a layout group, in canvas units.
struct RectOffset
{
    ENGINE_RECORD(RectOffset)

public:
    int32_t m_left = 0;
    int32_t m_right = 0;
    int32_t m_top = 0;
    int32_t m_bottom = 0;

    int32_t Horizontal() const { return m_left + m_right; }
    int32_t Vertical() const { return m_top + m_bottom; }

    ENGINE_FIELDS(m_left, m_right, m_top, m_bottom)
};
} // namespace Engine
