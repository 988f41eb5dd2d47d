#pragma once
#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine
{
// The raw content of a *.bytes file.
class TextAsset : public Object
{
    ENGINE_TYPE(Engine::TextAsset, Engine::Object)

public:
    TextAsset() = default;
    explicit TextAsset(std::vector<uint8_t> bytes) : m_bytes(std::move(bytes)) {}

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    // The bytes read as UTF-8 text.
    std::string_view Text() const { return {reinterpret_cast<const char*>(m_bytes.data()), m_bytes.size()}; }

private:
    std::vector<uint8_t> m_bytes;
};
} // namespace Engine
