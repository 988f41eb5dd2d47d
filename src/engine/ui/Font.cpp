/*
 * Loads TrueType faces through stb_truetype and rasterises their glyphs on demand into one square
 * RGBA atlas per font. Fonts asked for by name go through a process-wide registry, which owns them
 * and remembers each answer, while the resource loader hands its fonts to the caller; the
 * constructor lists both kinds so GPU handles can be reset together. Measures are kept in em and
 * scaled by the pixel size later. GetGlyph looks in the glyph table, then packs and draws what is
 * missing, growing or clearing the atlas when it is full. Both change texture coordinates and
 * raise the generation, after which text built earlier must be rebuilt.
 */
#include "engine/ui/Font.h"

#include "engine/assets/AssetError.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace Engine
{
namespace fs = std::filesystem;

namespace
{
// Atlas sides are in texels. Growth doubles the side, so an atlas goes from 1024 to 2048 in one
// step and is cleared from then on.
constexpr int32_t FIRST_ATLAS_SIZE = 1024;
constexpr int32_t LARGEST_ATLAS_SIZE = 2048;
constexpr int32_t LARGEST_PIXEL_SIZE = 256;
// Counts atlas growths as well as clears, summed over all fonts, so one number shows whether any
// font's coordinates have moved.
uint64_t s_atlasClears = 0;

struct Registry
{
    std::vector<Font*> all; // every live font, for GPU resets; declared first so it outlives the fonts
    std::unordered_map<std::string, std::unique_ptr<Font>> families; // by the regular face's file
    std::unordered_map<std::string, Font*> byName;                   // every name asked for (none: missing)
    fs::path builtinFolder;

    // At exit the graphics context is long gone: the atlases must not hand it their textures back.
    ~Registry()
    {
        for (Font* font : all)
            font->Atlas().m_gpuHandle = 0;
        families.clear();
    }
};

Registry& R()
{
    // Built on first use, so a font constructed during static initialisation still finds it.
    static Registry registry;
    return registry;
}

// A non-empty environment variable wins without a check that the folder exists. When neither
// candidate holds the regular face, the first is still returned, so later messages have a path to
// name.
fs::path DefaultBuiltinFolder()
{
    if (const char* env = std::getenv("STUMPCUT_FONT_DIR"); env && *env)
        return env;
    for (const char* candidate :
         {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/liberation"})
        if (fs::exists(fs::path(candidate) / "LiberationSans-Regular.ttf"))
            return candidate;
    return "/usr/share/fonts/truetype/liberation2";
}

std::vector<unsigned char> ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw AssetError("Font: cannot read \"" + file.string() + "\"");
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Exact, case-sensitive aliases of the one built-in family.
bool IsBuiltinName(std::string_view name)
{
    return name == "Arial.ttf" || name == "Arial" || name == "LiberationSans" ||
           name == "LiberationSans.ttf" || name == "LiberationSans-Regular.ttf";
}
} // namespace

struct Font::Face
{
    // The stb_truetype info points into these bytes instead of copying them, so they must stay in
    // place and unchanged for as long as the face is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float emScale = 0.0f; // em per font unit
    float latin[256]{};
    // Advances from codepoint 256 up, measured on first request; mutable because the const Advance
    // fills it.
    mutable std::unordered_map<uint32_t, float> others;
    bool italic = false;

    explicit Face(const fs::path& file, bool isItalic) : data(ReadBytes(file)), italic(isItalic)
    {
        const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
        if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset))
            throw AssetError("Font: \"" + file.string() + "\" is not a TrueType font");
        // Must be set before the loop below, since Measure multiplies by it. With 2048 units per
        // em it is 1/2048, so an advance of 1139 units becomes about 0.556 em.
        emScale = stbtt_ScaleForMappingEmToPixels(&info, 1.0f);
        for (uint32_t c = 0; c < 256; ++c)
            latin[c] = Measure(c);
    }

    // A codepoint the face lacks gets the advance of its missing-glyph box, glyph 0.
    float Measure(uint32_t codepoint) const
    {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(codepoint), &advance, &bearing);
        return static_cast<float>(advance) * emScale;
    }

    float Advance(uint32_t codepoint) const
    {
        if (codepoint < 256)
            return latin[codepoint];
        auto it = others.find(codepoint);
        if (it != others.end())
            return it->second;
        const float advance = Measure(codepoint);
        others.emplace(codepoint, advance);
        return advance;
    }
};

Font::Font() : m_atlas(FIRST_ATLAS_SIZE, FIRST_ATLAS_SIZE)
{
    m_atlas.SetName("Font Atlas");
    R().all.push_back(this);
}

Font::~Font()
{
    auto& all = R().all;
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// Only the regular face is required, and a failure there throws AssetError to the caller. The
// other files may be empty, absent or unreadable, which leaves their slot null for FaceFor to fall
// back from. Slots are 0 regular, 1 bold, 2 italic, 3 bold italic.
std::unique_ptr<Font> Font::FromFiles(const fs::path& regular, const fs::path& bold, const fs::path& italic,
                                      const fs::path& boldItalic)
{
    auto font = std::make_unique<Font>();
    font->m_faces[0] = std::make_unique<Face>(regular, false);
    const fs::path* others[3] = {&bold, &italic, &boldItalic};
    for (int i = 0; i < 3; ++i)
        if (!others[i]->empty() && fs::exists(*others[i]))
        {
            try
            {
                // Index i fills slot i + 1: i = 0 is bold and upright, while i = 1 and i = 2 are
                // the two italic faces, hence the flag i >= 1.
                font->m_faces[static_cast<size_t>(i + 1)] = std::make_unique<Face>(*others[i], i >= 1);
            }
            catch (const AssetError& e)
            {
                Log::Warning(std::string(e.what()) + "; the regular face is used for that style");
            }
        }
    // Line metrics come from the regular face for all styles, so changing style does not shift the
    // lines. The file gives descent as negative below the baseline; it is stored positive, so -434
    // of 2048 units becomes about 0.21 em.
    const Face& face = *font->m_faces[0];
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &lineGap);
    font->m_ascent = static_cast<float>(ascent) * face.emScale;
    font->m_descent = static_cast<float>(-descent) * face.emScale;
    font->m_lineGap = static_cast<float>(lineGap) * face.emScale;
    font->SetName(regular.filename().string());
    return font;
}

// Names already looked up keep their cached result, so set this before the first GetBuiltin. An
// empty path makes the next BuiltinFontFolder call choose the default again.
void Font::SetBuiltinFontFolder(const fs::path& folder)
{
    R().builtinFolder = folder;
}

fs::path Font::BuiltinFontFolder()
{
    Registry& r = R();
    if (r.builtinFolder.empty())
        r.builtinFolder = DefaultBuiltinFolder();
    return r.builtinFolder;
}

// Returns a font the registry owns until exit, or null. Results are cached twice: by the name
// asked for, and by the regular file, so "Arial" and "Arial.ttf" share one font and one atlas.
Font* Font::GetBuiltin(std::string_view name)
{
    Registry& r = R();
    const std::string key(name);
    if (auto it = r.byName.find(key); it != r.byName.end())
        return it->second;
    const fs::path folder = BuiltinFontFolder();
    fs::path regular, bold, italic, boldItalic;
    if (IsBuiltinName(name))
    {
        regular = folder / "LiberationSans-Regular.ttf";
        bold = folder / "LiberationSans-Bold.ttf";
        italic = folder / "LiberationSans-Italic.ttf";
        boldItalic = folder / "LiberationSans-BoldItalic.ttf";
    }
    else
    {
        // A font in the project's Resources/Fonts comes before one of the same name in the
        // built-in folder. Either way only the regular path is set, so bold and italic fall back
        // to that face.
        if (Application::IsInitialised() &&
            fs::exists(Application::AssetFolder() / "Resources" / "Fonts" / key))
            regular = Application::AssetFolder() / "Resources" / "Fonts" / key;
        else
            regular = folder / key;
    }
    Font* found = nullptr;
    const std::string familyKey = regular.string();
    if (auto it = r.families.find(familyKey); it != r.families.end())
        found = it->second.get();
    else if (fs::exists(regular))
    {
        try
        {
            std::unique_ptr<Font> font = FromFiles(regular, bold, italic, boldItalic);
            found = font.get();
            r.families.emplace(familyKey, std::move(font));
        }
        catch (const AssetError& e)
        {
            Log::Warning(std::string(e.what()) + "; texts with the font \"" + key + "\" are not drawn");
        }
    }
    else
        Log::Warning("Font: \"" + key + "\" not found (looked for " + regular.string() +
                     "); texts with this font are not drawn");
    // Null is stored too, so a missing font is searched for and warned about once per name, and
    // stays missing for the rest of the run.
    r.byName.emplace(key, found);
    return found;
}

Font& Font::Default()
{
    Font* font = GetBuiltin("Arial.ttf");
    if (!font)
        throw InvalidOperationError("Font: the built-in font is missing from " +
                                    BuiltinFontFolder().string() +
                                    " (install fonts-liberation2 or set STUMPCUT_FONT_DIR)");
    return *font;
}

void Font::RegisterLoaders()
{
    Resources::RegisterLoader("ttf", Font::StaticType(),
                              [](const AssetRequest& request) -> std::unique_ptr<Object>
                              { return FromFiles(request.file); });
}

// Drops the handles without releasing them. Pixels, glyph table and generation are untouched, so
// existing text keeps valid coordinates.
void Font::Internal_ForgetGpuCopies()
{
    for (Font* font : R().all)
    {
        font->m_atlas.m_gpuHandle = 0;
        font->m_atlas.m_gpuVersion = 0;
    }
}

// Bold italic tries its own face, then bold, then italic, then regular. The last step relies on
// slot 0, which FromFiles fills before it returns a font.
const Font::Face& Font::FaceFor(FontStyle style) const
{
    switch (style)
    {
    case FontStyle::Bold:
        if (m_faces[1])
            return *m_faces[1];
        break;
    case FontStyle::Italic:
        if (m_faces[2])
            return *m_faces[2];
        break;
    case FontStyle::BoldAndItalic:
        if (m_faces[3])
            return *m_faces[3];
        if (m_faces[1])
            return *m_faces[1];
        if (m_faces[2])
            return *m_faces[2];
        break;
    case FontStyle::Normal:
        break;
    }
    return *m_faces[0];
}

// True when an italic style ends up with an upright face: bold italic falling back to bold needs a
// slant, but falling back to the italic face does not.
bool Font::SlantsFor(FontStyle style) const
{
    const bool italic = style == FontStyle::Italic || style == FontStyle::BoldAndItalic;
    return italic && !FaceFor(style).italic;
}

float Font::Advance(uint32_t codepoint, FontStyle style) const
{
    return FaceFor(style).Advance(codepoint);
}

// Points to 256 advances in em, indexed by codepoint and owned by the face, so it is valid only
// while the font lives.
const float* Font::LatinAdvances(FontStyle style) const
{
    return FaceFor(style).latin;
}

// Asks the regular face only; glyph index 0 means the character is missing.
bool Font::HasCharacter(uint32_t codepoint) const
{
    return stbtt_FindGlyphIndex(&m_faces[0]->info, static_cast<int>(codepoint)) != 0;
}

void Font::ClearAtlas(int32_t size)
{
    m_atlas.Resize(size, size);
    m_glyphs.clear();
    m_shelfX = m_shelfY = m_shelfHeight = 0;
    ++m_generation;
    ++s_atlasClears;
}

void Font::GrowAtlas()
{
    const int32_t old = m_atlas.Width();
    const int32_t size = old * 2;
    // A copy, because Resize changes the buffer these pixels live in.
    const std::vector<uint8_t> previous = m_atlas.Pixels();
    m_atlas.Resize(size, size);
    std::vector<uint8_t>& pixels = m_atlas.MutablePixels();
    const size_t oldRow = static_cast<size_t>(old) * 4, newRow = static_cast<size_t>(size) * 4;
    // Copied row by row since the stride doubles. Each glyph keeps its texel position, so the
    // shelf position stays valid and packing carries on in the added space.
    for (size_t row = 0; row < static_cast<size_t>(old); ++row)
        std::copy_n(previous.begin() + static_cast<std::ptrdiff_t>(row * oldRow), oldRow,
                    pixels.begin() + static_cast<std::ptrdiff_t>(row * newRow));
    for (auto& entry : m_glyphs)
    {
        // Same texel, twice the side: texel 512 was at 0.5 of 1024 and is at 0.25 of 2048.
        entry.second.uvMin *= 0.5f;
        entry.second.uvMax *= 0.5f;
    }
    // The glyphs stay, but text built before holds their old coordinates.
    ++m_generation;
    ++s_atlasClears;
}

uint64_t Font::Internal_AtlasClears()
{
    return s_atlasClears;
}

// Fills shelves from left to right. At size 1024 with m_shelfX at 1000, a width of 30 would reach
// 1030, so a new shelf starts above the tallest item of the current one. On failure x and y are
// not written, though the shelf may already have moved on.
bool Font::Pack(int32_t width, int32_t height, int32_t& x, int32_t& y)
{
    const int32_t size = m_atlas.Width();
    if (width > size || height > size)
        return false;
    if (m_shelfX + width > size)
    {
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    if (m_shelfY + height > size)
        return false;
    x = m_shelfX;
    y = m_shelfY;
    m_shelfX += width;
    m_shelfHeight = std::max(m_shelfHeight, height);
    return true;
}

// Do not hold the returned reference across another call: that call may clear the table or rescale
// the coordinates.
const Font::Glyph& Font::GetGlyph(uint32_t codepoint, FontStyle style, int32_t pixelSize)
{
    // Clamped before the key is built, so a request for 300 shares the entry for 256, and zero or
    // less becomes 1. The key holds the codepoint in bits 0 to 31, the style from bit 32 and the
    // size from bit 40.
    pixelSize = std::clamp(pixelSize, 1, LARGEST_PIXEL_SIZE);
    const uint64_t key = static_cast<uint64_t>(codepoint) | (static_cast<uint64_t>(style) << 32) |
                         (static_cast<uint64_t>(pixelSize) << 40);
    if (auto it = m_glyphs.find(key); it != m_glyphs.end())
        return it->second;

    const Face& face = FaceFor(style);
    const int index = stbtt_FindGlyphIndex(&face.info, static_cast<int>(codepoint));
    const float scale = face.emScale * static_cast<float>(pixelSize);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&face.info, index, scale, scale, &x0, &y0, &x1, &y1);
    const int32_t w = x1 - x0, h = y1 - y0;
    Glyph glyph;
    // Glyphs without an outline, such as the space, are cached with default fields and take no
    // atlas room.
    if (w <= 0 || h <= 0)
        return m_glyphs.emplace(key, glyph).first->second;

    // One transparent texel around the glyph (its quad covers it too, so filtering never reaches a
    // neighbour) and one more between glyphs.
    int32_t ax = 0, ay = 0;
    // For a bitmap 10 wide, 13 texels are reserved: 12 for the quad with its border and 1 as the
    // gap.
    if (!Pack(w + 3, h + 3, ax, ay))
    {
        // A full atlas grows keeping its glyphs (rasterising them all again would stall the frame);
        // one at the largest size starts over.
        if (m_atlas.Width() < LARGEST_ATLAS_SIZE)
            GrowAtlas();
        else
            ClearAtlas(LARGEST_ATLAS_SIZE);
        // A glyph that still does not fit is cached undrawn, so it is not tried again until the
        // atlas is cleared.
        if (!Pack(w + 3, h + 3, ax, ay))
            return m_glyphs.emplace(key, glyph).first->second;
    }
    std::vector<unsigned char>& bitmap = m_bitmap;
    bitmap.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    stbtt_MakeGlyphBitmap(&face.info, bitmap.data(), w, h, w, scale, scale, index);
    // Read after packing, which may have doubled the side.
    const int32_t size = m_atlas.Width();
    std::vector<uint8_t>& pixels = m_atlas.MutablePixels();
    for (int32_t row = 0; row < h; ++row)
    {
        // Bitmap rows run top to bottom, texture rows bottom to top.
        const int32_t ty = ay + 1 + (h - 1 - row);
        uint8_t* out =
            &pixels[(static_cast<size_t>(ty) * static_cast<size_t>(size) + static_cast<size_t>(ax + 1)) * 4];
        const unsigned char* in = &bitmap[static_cast<size_t>(row) * static_cast<size_t>(w)];
        for (int32_t col = 0; col < w; ++col, out += 4)
        {
            // White with the coverage in alpha, so multiplying by a text colour tints the glyph
            // and leaves its soft edges.
            out[0] = out[1] = out[2] = 255;
            out[3] = in[col];
        }
    }
    const float inv = 1.0f / static_cast<float>(size);
    glyph.empty = false;
    // Pixels relative to the pen position on the baseline, with y flipped to point up and one
    // texel of border added. A box with y0 = -12 and y1 = 3 gives -4 to 13, which is 17 high and
    // matches the h + 2 texels the coordinates below span.
    glyph.min = Vec2(static_cast<float>(x0 - 1), static_cast<float>(-y1 - 1));
    glyph.max = Vec2(static_cast<float>(x1 + 1), static_cast<float>(-y0 + 1));
    glyph.uvMin = Vec2(static_cast<float>(ax) * inv, static_cast<float>(ay) * inv);
    glyph.uvMax = Vec2(static_cast<float>(ax + w + 2) * inv, static_cast<float>(ay + h + 2) * inv);
    return m_glyphs.emplace(key, glyph).first->second;
}
} // namespace Engine
