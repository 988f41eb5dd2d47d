/*
 * Builds sprites and turns them into texture coordinates. A texture is either decoded from a PNG
 * or drawn pixel by pixel as a rounded rectangle, then handed to one of the two Create overloads,
 * which store the rectangle, border and scale. RegisterLoaders connects this to the asset system:
 * its two callbacks turn an asset request into a sprite and report bad input by throwing
 * AssetError. Pixel rows run bottom to top throughout, so rectangles, borders and uv values share
 * a bottom-left origin.
 */
#include "engine/ui/Sprite.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Resources.h"

#include <nlohmann/json.hpp>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace Engine
{
namespace fs = std::filesystem;

Sprite::~Sprite() = default;

std::unique_ptr<Sprite> Sprite::Create(std::unique_ptr<Texture2D> texture, Rect rect, Vec4 border,
                                       float pixelsPerUnit)
{
    // The other overload only takes a reference, so ownership can move in afterwards. Moving the
    // unique_ptr leaves the texture at the same address, so the reference stored there still
    // points at it.
    auto sprite = Create(*texture, rect, border, pixelsPerUnit);
    sprite->m_ownedTexture = std::move(texture);
    return sprite;
}

std::unique_ptr<Sprite> Sprite::Create(Texture2D& texture, Rect rect, Vec4 border, float pixelsPerUnit)
{
    auto sprite = std::make_unique<Sprite>();
    sprite->m_texture = Ref<Texture2D>(&texture);
    sprite->m_rect = rect;
    sprite->m_border = border;
    // A zero or negative scale falls back to 100.
    sprite->m_pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    return sprite;
}

Texture2D* Sprite::Texture() const
{
    // An owned texture wins over the reference. For a borrowed texture the result depends on the
    // Ref, so callers must be ready for null, as the uv methods are.
    return m_ownedTexture ? m_ownedTexture.get() : m_texture.Get();
}

Vec4 Sprite::OuterUV() const
{
    const Texture2D* texture = Texture();
    // A missing or zero-sized texture gives the full 0..1 range, which also avoids dividing by
    // zero.
    if (!texture || texture->Width() == 0 || texture->Height() == 0)
        return {0.0f, 0.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    // Packed as left, bottom, right, top. A 64x32 part at (64, 32) of a 256x128 texture gives
    // 0.25, 0.25, 0.5, 0.5.
    return {m_rect.x / w, m_rect.y / h, (m_rect.x + m_rect.width) / w, (m_rect.y + m_rect.height) / h};
}

Vec4 Sprite::InnerUV() const
{
    const Texture2D* texture = Texture();
    if (!texture || texture->Width() == 0 || texture->Height() == 0)
        return {0.0f, 0.0f, 1.0f, 1.0f};
    const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    // The left and bottom borders move the minimum corner in, the right and top ones move the
    // maximum corner back. With a 100x100 texture, a 64x64 part at the origin and a border of 16
    // give 0.16, 0.16, 0.48, 0.48.
    return {(m_rect.x + m_border.x) / w, (m_rect.y + m_border.y) / h,
            (m_rect.x + m_rect.width - m_border.z) / w, (m_rect.y + m_rect.height - m_border.w) / h};
}

std::unique_ptr<Sprite> Sprite::RoundedRect(int32_t width, int32_t height, float radius, float outline)
{
    width = std::max(1, width);
    height = std::max(1, height);
    // A radius above half the shorter side would make the corner arcs overlap, so it is capped
    // there. Width and height were raised to at least 1 first, which keeps the clamp range valid.
    radius = std::clamp(radius, 0.0f, 0.5f * static_cast<float>(std::min(width, height)));
    auto texture = std::make_unique<Texture2D>(width, height);
    std::vector<uint8_t>& pixels = texture->MutablePixels();
    const float hw = 0.5f * static_cast<float>(width), hh = 0.5f * static_cast<float>(height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            // Signed distance from the pixel centre to the rounded rectangle's edge (negative inside).
            const float px = std::abs(static_cast<float>(x) + 0.5f - hw) - (hw - radius);
            const float py = std::abs(static_cast<float>(y) + 0.5f - hh) - (hh - radius);
            // Only pixels beyond the straight part on both axes measure to a corner arc. With one
            // axis inside, its term is zero and the distance is a plain horizontal or vertical
            // one.
            const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f));
            const float distance = outside + std::min(std::max(px, py), 0.0f) - radius;
            // Turns distance into a ramp one pixel wide: half a pixel inside is fully covered, the
            // edge itself 0.5, half a pixel outside 0.
            float coverage = std::clamp(0.5f - distance, 0.0f, 1.0f);
            // Keeps only a ring of the outline's width, measured inwards. With an outline of 2, a
            // distance of -0.5 stays at 1, -2 gives 0.5 and -3 gives 0, so the middle is
            // transparent.
            if (outline > 0.0f)
                coverage = std::min(coverage, std::clamp(distance + outline + 0.5f, 0.0f, 1.0f));
            uint8_t* p =
                &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
            // Colour stays white even where alpha is 0, so the shape is carried by alpha alone.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(coverage * 255.0f));
        }
    // The cap at half the size less one keeps a strip in the middle to stretch: a 64 pixel circle
    // has radius 32 but a border of 31, leaving 2 pixels. For sizes of 1 the cap is negative,
    // hence the clamp to 0 below.
    const float border = std::ceil(std::max(radius, outline));
    const Vec4 borders(std::min(border, hw - 1.0f), std::min(border, hh - 1.0f), std::min(border, hw - 1.0f),
                       std::min(border, hh - 1.0f));
    texture->SetName("RoundedRect");
    return Create(std::move(texture), Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)},
                  Vec4(std::max(0.0f, borders.x), std::max(0.0f, borders.y), std::max(0.0f, borders.z),
                       std::max(0.0f, borders.w)));
}

std::unique_ptr<Texture2D> Sprite::LoadPng(const fs::path& file, std::string_view label)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw AssetError(std::string(label) + ": cannot be read");
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for four channels whatever the file holds, which is what the row size and
    // the copy below count on.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data)
        throw AssetError(std::string(label) + ": not a picture this engine reads (" + stbi_failure_reason() +
                         ")");
    auto texture = std::make_unique<Texture2D>(w, h);
    std::vector<uint8_t>& pixels = texture->MutablePixels();
    const size_t row = static_cast<size_t>(w) * 4;
    // Files store rows top to bottom; textures bottom to top.
    for (int y = 0; y < h; ++y)
        std::copy_n(data + static_cast<size_t>(h - 1 - y) * row, row,
                    pixels.begin() + static_cast<std::ptrdiff_t>(y * row));
    // The decoder's buffer belongs to this function and is released once its rows are copied.
    stbi_image_free(data);
    texture->SetName(file.stem().string());
    return texture;
}

void Sprite::RegisterLoaders()
{
    // A bare PNG becomes a sprite over its whole area, with the default border and scale.
    Resources::RegisterLoader("png", Sprite::StaticType(),
                              [](const AssetRequest& request) -> std::unique_ptr<Object>
                              {
                                  std::unique_ptr<Texture2D> texture = LoadPng(request.file, request.label);
                                  const Rect rect{0.0f, 0.0f, static_cast<float>(texture->Width()),
                                                  static_cast<float>(texture->Height())};
                                  return Create(std::move(texture), rect);
                              });
    Resources::RegisterLoader(
        "sprite.json", Sprite::StaticType(),
        [](const AssetRequest& request) -> std::unique_ptr<Object>
        {
            std::ifstream in(request.file);
            // With exceptions switched off, malformed text comes back as a discarded value, so it
            // is reported below as an AssetError with the asset's label.
            nlohmann::json values = nlohmann::json::parse(in, nullptr, false);
            if (values.is_discarded() || !values.is_object())
                throw AssetError(request.label + ": not a JSON object");
            // Reads a fixed-length number array. A missing key gives the fallback, but a present
            // key with the wrong length or a non-number throws, so callers may index the result up
            // to count.
            auto floats = [&](const char* key, size_t count, std::vector<float> fallback)
            {
                if (!values.contains(key))
                    return fallback;
                const auto& v = values[key];
                if (!v.is_array() || v.size() != count)
                    throw AssetError(request.label + ": \"" + key + "\" needs " + std::to_string(count) +
                                     " numbers");
                std::vector<float> out;
                for (const auto& n : v)
                {
                    if (!n.is_number())
                        throw AssetError(request.label + ": \"" + key + "\" needs numbers");
                    out.push_back(n.get<float>());
                }
                return out;
            };
            const float ppu = values.value("pixelsPerUnit", 100.0f);
            if (values.contains("shape"))
            {
                const std::string shape =
                    values["shape"].is_string() ? values["shape"].get<std::string>() : "";
                const std::vector<float> size = floats("size", 2, {64.0f, 64.0f});
                if (shape != "roundedRect" && shape != "circle")
                    throw AssetError(request.label + ": unknown shape \"" + shape +
                                     "\" (roundedRect or circle)");
                // A circle ignores any "radius" key and uses half the shorter side.
                const float radius =
                    shape == "circle" ? 0.5f * std::min(size[0], size[1]) : values.value("radius", 16.0f);
                auto sprite = RoundedRect(static_cast<int32_t>(size[0]), static_cast<int32_t>(size[1]),
                                          radius, values.value("outline", 0.0f));
                // An explicit border replaces the one RoundedRect worked out from the radius. The
                // empty fallback is not used, because the key is known to exist here.
                if (values.contains("border"))
                {
                    const std::vector<float> b = floats("border", 4, {});
                    sprite->m_border = Vec4(b[0], b[1], b[2], b[3]);
                }
                sprite->m_pixelsPerUnit = ppu;
                return sprite;
            }
            if (!values.contains("texture") || !values["texture"].is_string())
                throw AssetError(request.label +
                                 ": needs \"shape\" or \"texture\" (a .png path under Resources)");
            const std::string texturePath = values["texture"].get<std::string>();
            // Checked before the path is joined to the Resources folder, so a rejected path is not
            // opened.
            if (!Resources::IsSafePath(texturePath))
                throw AssetError(request.label + ": \"" + texturePath + "\" is not a path inside Resources");
            std::unique_ptr<Texture2D> texture =
                LoadPng(Resources::Folder() / texturePath, "Resources/" + texturePath);
            // The texture has to be loaded by now, since the default rectangle is its full size.
            const std::vector<float> rect = floats(
                "rect", 4,
                {0.0f, 0.0f, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())});
            const std::vector<float> border = floats("border", 4, {0.0f, 0.0f, 0.0f, 0.0f});
            return Create(std::move(texture), Rect{rect[0], rect[1], rect[2], rect[3]},
                          Vec4(border[0], border[1], border[2], border[3]), ppu);
        });
}
} // namespace Engine
