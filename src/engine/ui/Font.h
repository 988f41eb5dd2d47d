#pragma once
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/math/Types.h"
#include "engine/render/Texture2D.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Engine
{
enum class FontStyle
{
    Normal,
    Bold,
    Italic,
    BoldAndItalic,
};

// A TrueType font family (regular, bold, italic, bold italic faces) read with stb_truetype. Metrics
// come from the font files alone, so measuring is the same on every machine and needs no GPU. Glyphs
// are rasterised on demand, per pixel size, into one atlas texture (white, coverage in alpha) that
// the renderer uploads; a full atlas doubles its side keeping its glyphs (one at the largest size is
// cleared), its generation grows, and text built against the old generation rebuilds itself.
class Font : public Object
{
    ENGINE_TYPE(Engine::Font, Engine::Object)

public:
    struct Glyph
    {
        Vec2 min{0.0f}; // quad corners relative to the pen on the baseline, raster pixels, y up
        Vec2 max{0.0f};
        Vec2 uvMin{0.0f};
        Vec2 uvMax{0.0f};
        bool empty = true; // a space: nothing to draw
    };

    Font();
    ~Font() override;

    // A font by name. "Arial.ttf" (also "Arial", "LiberationSans") is the built-in family, found
    // under the built-in font folder; another name is a TrueType file under assets/Resources/Fonts/
    // or the built-in folder. The same font for the same name; none (with one warning) when missing.
    static Font* GetBuiltin(std::string_view name);
    // The built-in family ("Arial.ttf"); throws InvalidOperationError when its files are missing.
    static Font& Default();
    // Where the built-in family's files are ($STUMPCUT_FONT_DIR, else the system's Liberation folder).
    static void SetBuiltinFontFolder(const std::filesystem::path& folder);
    static std::filesystem::path BuiltinFontFolder();
    // A family from files; missing style faces fall back to the regular one (italic then slants).
    // Throws AssetError when the regular face cannot be read.
    static std::unique_ptr<Font> FromFiles(const std::filesystem::path& regular,
                                           const std::filesystem::path& bold = {},
                                           const std::filesystem::path& italic = {},
                                           const std::filesystem::path& boldItalic = {});
    // Adds the "ttf" asset loader (done once by the engine's type registration).
    static void RegisterLoaders();
    // Every font's atlas is uploaded again by the next renderer (a graphics context ended).
    static void Internal_ForgetGpuCopies();

    // Metrics in em (multiply by the font size): distance from the baseline up to the top of the
    // line, down to its bottom, and the line height (both plus the line gap).
    float Ascent() const { return m_ascent; }
    float Descent() const { return m_descent; }
    float LineHeight() const { return m_ascent + m_descent + m_lineGap; }
    // The advance of a character in em.
    float Advance(uint32_t codepoint, FontStyle style) const;
    // The advances in em of characters 0 to 255 in a style, for lookups in a loop.
    const float* LatinAdvances(FontStyle style) const;
    bool HasCharacter(uint32_t codepoint) const;
    // Whether the style is drawn by slanting the regular face (the family has no such face).
    bool SlantsFor(FontStyle style) const;

    // The rasterised glyph, added to the atlas on first use. pixelSize is clamped to 1..256.
    const Glyph& GetGlyph(uint32_t codepoint, FontStyle style, int32_t pixelSize);
    Texture2D& Atlas() { return m_atlas; }
    const Texture2D& Atlas() const { return m_atlas; }
    uint32_t AtlasGeneration() const { return m_generation; }
    // How many times any font's atlas was cleared since start: a change means some built text is stale.
    static uint64_t Internal_AtlasClears();

private:
    struct Face;
    const Face& FaceFor(FontStyle style) const;
    bool Pack(int32_t width, int32_t height, int32_t& x, int32_t& y);
    void ClearAtlas(int32_t size);
    void GrowAtlas();

    std::array<std::unique_ptr<Face>, 4> m_faces;
    float m_ascent = 0.0f, m_descent = 0.0f, m_lineGap = 0.0f;
    Texture2D m_atlas;
    std::unordered_map<uint64_t, Glyph> m_glyphs;
    std::vector<unsigned char> m_bitmap; // one glyph's coverage on its way into the atlas
    int32_t m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
    uint32_t m_generation = 1;
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::FontStyle, "Normal", "Bold", "Italic", "BoldAndItalic")
