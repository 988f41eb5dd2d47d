#pragma once
#include "engine/core/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/math/Types.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextAnchor.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Engine
{
enum class HorizontalWrapMode
{
    Wrap,
    Overflow,
};
enum class VerticalWrapMode
{
    Truncate,
    Overflow,
};

// Everything that decides how a text is laid out.
struct TextGenerationSettings
{
    Font* font = nullptr;
    int32_t fontSize = 14;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1.0f;
    bool richText = true;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int32_t resizeTextMinSize = 10;
    int32_t resizeTextMaxSize = 40;
    Color color = Color::White();
    Vec2 generationExtents{0.0f}; // the rectangle's size
    Vec2 pivot{0.5f};             // output is relative to this point of the rectangle
    float scaleFactor = 1.0f;     // raster pixels per unit: glyphs are rasterised at fontSize * scaleFactor
};

// The rich-text tags open at one point of a text: bold and italic depth, the colour stack.
struct RichTextState
{
    static constexpr int MAX_COLOR_DEPTH = 16;
    int bold = 0;
    int italic = 0;
    Color colors[MAX_COLOR_DEPTH];
    int colorDepth = 0;

    // Applies the tag written between '<' and '>': false when it is no tag the generator knows (an
    // unknown name, a closing tag with nothing open, a colour it cannot read), which then stays text.
    bool Apply(std::string_view tag);
    FontStyle Style(FontStyle base) const;
};

// Lays a text out: rich-text tags, line breaks at spaces (and inside words longer than a line),
// best fit, alignment, truncation; then, if asked, one quad per visible glyph. Sizes use the font's
// unrounded metrics, so the same text and settings measure the same everywhere; only the glyph
// pictures depend on the pixel size.
class TextGenerator
{
public:
    struct Character
    {
        uint32_t codepoint = 0;
        FontStyle style = FontStyle::Normal;
        bool hasColor = false;
        Color color;
        int32_t sourceIndex = 0; // byte offset in the text
        float advance = 0.0f;    // em
    };
    struct Line
    {
        int32_t firstCharacter = 0;
        int32_t characterCount = 0; // without the space or newline that ended it
        float width = 0.0f;
        float x = 0.0f;   // left edge after alignment
        float top = 0.0f; // top edge
        float baseline = 0.0f;
    };
    struct Quad
    {
        Vec2 min{0.0f}, max{0.0f};
        Vec2 uvMin{0.0f}, uvMax{0.0f};
        Color color;          // the settings' colour, or the rich-text colour with the settings' alpha
        bool fromTag = false; // the colour came from a <color> tag (color then holds the tag's own)
        float slant = 0.0f;   // x shift per unit of height above the baseline (slanted italic)
        float baseline = 0.0f;
    };

    // Lays out `text`; with glyphs also rasterises them into the font's atlas and fills Quads().
    // A settings without a font lays out nothing.
    void Populate(std::string_view text, const TextGenerationSettings& settings, bool withGlyphs = true);

    // The width of the longest line with no wrapping, at the settings' font size.
    float GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings);
    // The height of all lines wrapped at the settings' width (or not wrapped with overflow), at the
    // settings' font size.
    float GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings);

    // After Populate: the size used (best fit picks it), the visible lines, the parsed characters,
    // each character's line (-1 when truncated away) and left edge, and the quads.
    int32_t FontSizeUsed() const { return m_fontSizeUsed; }
    // Room for a text of this many characters, so a longer text set later lays out without growing.
    void Reserve(size_t characters);
    // The pixel size glyphs are rasterised at for a font size on a canvas of this scale factor.
    static int32_t GlyphPixelSize(float fontSize, float scaleFactor);
    const std::vector<Line>& Lines() const { return m_visibleLines; }
    const std::vector<Character>& Characters() const { return m_chars; }
    int32_t LineOf(int32_t character) const;
    float CharacterX(int32_t character) const;
    const std::vector<Quad>& Quads() const { return m_quads; }
    float LineHeight() const { return m_lineHeight; }
    // Width of the widest visible line and height of the visible lines.
    Vec2 Extents() const { return m_extents; }
    // Whether the text fits the rectangle at the size used (all lines shown, no word broken).
    bool Fits() const { return m_fits; }

    // Parses rich text (<b>, <i>, <color=#rrggbb[aa]> or a colour name, and their closing tags;
    // anything else stays as written) into characters with their style and colour.
    static void Parse(std::string_view text, bool richText, FontStyle baseStyle, const Font& font,
                      std::vector<Character>& out);
    // The characters Parse makes, without making them: visit(codepoint, first byte, byte after it,
    // style, tags open) for each, in order. Tabs read as spaces; carriage returns are skipped.
    template <class Visit>
    static void ScanCharacters(std::string_view text, bool richText, FontStyle baseStyle, Visit&& visit);
    static uint32_t Internal_DecodeUtf8(std::string_view text, size_t& i);

private:
    struct Breaks
    {
        float widest = 0.0f;
        bool brokeWord = false;
    };
    Breaks BreakLines(float size, float maxWidth, bool wrap, std::vector<Line>& lines) const;
    bool FitsAt(float size, const TextGenerationSettings& settings);
    void Prepare(std::string_view text, const TextGenerationSettings& settings);

    std::vector<Character> m_chars;
    std::vector<Line> m_lines;
    std::vector<Line> m_visibleLines;
    std::vector<int32_t> m_charLine;
    std::vector<float> m_charX;
    std::vector<Quad> m_quads;
    int32_t m_fontSizeUsed = 0;
    float m_lineHeight = 0.0f;
    Vec2 m_extents{0.0f};
    bool m_fits = true;
};

// A font's advances at one size (em times the size), looked up rather than computed: for measuring
// many strings character by character without laying them out. Latin-1 comes from the table; other
// characters from the font.
class GlyphWidthTable
{
public:
    GlyphWidthTable(const Font& font, float size);
    float Advance(uint32_t codepoint, FontStyle style) const
    {
        if (codepoint < LATIN_COUNT)
            return m_widths[static_cast<size_t>(style)][codepoint];
        return m_font->Advance(codepoint, style) * m_size;
    }
    const Font& GetFont() const { return *m_font; }
    float Size() const { return m_size; }

private:
    static constexpr uint32_t LATIN_COUNT = 256;
    const Font* m_font;
    float m_size;
    std::array<std::array<float, LATIN_COUNT>, 4> m_widths{};
};

template <class Visit>
void TextGenerator::ScanCharacters(std::string_view text, bool richText, FontStyle baseStyle, Visit&& visit)
{
    RichTextState state;
    FontStyle style = baseStyle; // changes only with a tag
    size_t i = 0;
    while (i < text.size())
    {
        if (richText && text[i] == '<')
        {
            const size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos && state.Apply(text.substr(i + 1, close - i - 1)))
            {
                style = state.Style(baseStyle);
                i = close + 1;
                continue;
            }
        }
        const size_t begin = i;
        uint32_t codepoint = static_cast<unsigned char>(text[i]);
        if (codepoint < 0x80)
            ++i;
        else
            codepoint = Internal_DecodeUtf8(text, i);
        if (codepoint == '\r')
            continue;
        if (codepoint == '\t')
            codepoint = ' ';
        visit(codepoint, begin, i, style, state);
    }
}
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::HorizontalWrapMode, "Wrap", "Overflow")
ENGINE_ENUM_NAMES(Engine::VerticalWrapMode, "Truncate", "Overflow")
