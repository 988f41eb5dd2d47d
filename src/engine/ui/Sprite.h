#pragma once
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "engine/render/Texture2D.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace Engine
{
// A picture for images: a texture, the part of it to show (pixels, origin bottom-left) and the
// border (left, bottom, right, top pixels) that sliced images keep unstretched. Sprites come from
// PNG files ("*.png": the whole picture, no border), from "*.sprite.json" files (a PNG with a part
// and a border, or a procedural shape such as a rounded rectangle), or from code.
class Sprite : public Object
{
    ENGINE_TYPE(Engine::Sprite, Engine::Object)

public:
    Sprite() = default;
    ~Sprite() override;

    // A sprite over a texture it owns.
    static std::unique_ptr<Sprite> Create(std::unique_ptr<Texture2D> texture, Rect rect,
                                          Vec4 border = Vec4{0.0f}, float pixelsPerUnit = 100.0f);
    // A sprite over a texture someone else keeps alive.
    static std::unique_ptr<Sprite> Create(Texture2D& texture, Rect rect, Vec4 border = Vec4{0.0f},
                                          float pixelsPerUnit = 100.0f);
    // A white rounded rectangle of this size with corners of this radius (pixels), antialiased, its
    // border the radius, so sliced images keep round corners at any size. radius = size/2 gives a circle.
    static std::unique_ptr<Sprite> RoundedRect(int32_t width, int32_t height, float radius,
                                               float outline = 0.0f);
    // Decodes a PNG file; throws AssetError naming the file when it cannot be read.
    static std::unique_ptr<Texture2D> LoadPng(const std::filesystem::path& file, std::string_view label);

    Texture2D* Texture() const;
    Rect TextureRect() const { return m_rect; }
    // Left, bottom, right, top, in pixels.
    Vec4 Border() const { return m_border; }
    float PixelsPerUnit() const { return m_pixelsPerUnit; }
    // The texture rectangle in uv units (0..1).
    Vec4 OuterUV() const;
    // The texture rectangle less the border, in uv units.
    Vec4 InnerUV() const;
    bool HasBorder() const { return m_border != Vec4{0.0f}; }

    // Adds the "png" and "sprite.json" asset loaders (done once by the engine's type registration).
    static void RegisterLoaders();

private:
    std::unique_ptr<Texture2D> m_ownedTexture;
    Ref<Texture2D> m_texture;
    Rect m_rect;
    Vec4 m_border{0.0f};
    float m_pixelsPerUnit = 100.0f;
};
} // namespace Engine
