/*
 * Turns a string into positioned lines and glyph quads, and measures text without placing it.
 * Parsing comes first and stores each character's advance in ems, so the same parsed characters
 * can be broken into lines at one size after another. Populate then picks the size, breaks lines,
 * drops those that do not fit, aligns the rest and builds the quads from the recorded positions.
 * The preferred-size methods share the parsed characters and the line buffer with Populate but
 * stop after line breaking.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine
{
namespace
{
// Slack for rounding in summed widths and heights, so text that exactly meets the box edge is not
// wrapped or dropped.
constexpr float FIT_TOLERANCE = 0.001f;
constexpr float SLANT = 0.2f; // horizontal shift per unit of height for slanted italic

// Decodes one UTF-8 character at text[i] and moves i past it; malformed bytes read as U+FFFD.
uint32_t DecodeUtf8(std::string_view text, size_t& i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80)
    {
        ++i;
        return c;
    }
    // The lead byte gives the sequence length. 0x80 to 0xBF can only continue a sequence, so it
    // gets length 0 and is rejected, as is a sequence that runs past the end of the text.
    int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
    if (length == 0 || i + static_cast<size_t>(length) > text.size())
    {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // Bytes C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9.
    uint32_t cp = c & (0x3F >> (length - 1));
    for (int k = 1; k < length; ++k)
    {
        const unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80)
        {
            // Only the lead byte is consumed, so the byte that broke the sequence is decoded again
            // on its own and a plain character there is not lost.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    i += static_cast<size_t>(length);
    return cp;
}

// The match is exact and case-sensitive. An unknown or empty name gives nullopt, which makes Apply
// refuse the tag.
std::optional<Color> NamedColor(std::string_view name)
{
    struct Named
    {
        const char* name;
        Color color;
    };
    static const Named names[] = {
        {"black", Color::Black()},
        {"white", Color::White()},
        {"red", Color(1, 0, 0)},
        {"green", Color(0, 0.5f, 0)},
        {"lime", Color(0, 1, 0)},
        {"blue", Color(0, 0, 1)},
        {"yellow", Color(1, 1, 0)},
        {"cyan", Color(0, 1, 1)},
        {"aqua", Color(0, 1, 1)},
        {"magenta", Color(1, 0, 1)},
        {"grey", Color(0.5f, 0.5f, 0.5f)},
        {"gray", Color(0.5f, 0.5f, 0.5f)},
        {"orange", Color(1, 0.647f, 0)},
        {"purple", Color(0.5f, 0, 0.5f)},
        {"brown", Color(0.647f, 0.165f, 0.165f)},
    };
    for (const Named& n : names)
        if (name == n.name)
            return n.color;
    return std::nullopt;
}

FontStyle StyleOf(bool bold, bool italic)
{
    return bold ? (italic ? FontStyle::BoldAndItalic : FontStyle::Bold)
                : (italic ? FontStyle::Italic : FontStyle::Normal);
}
} // namespace

// Bold and italic are independent counters rather than one stack, so in <b><b>x</b>y the y is
// still bold, and bold and italic tags may close in either order. A closing tag with nothing open
// fails its own test, falls through the others and returns false with the state untouched.
bool RichTextState::Apply(std::string_view tag)
{
    if (tag == "b")
        ++bold;
    else if (tag == "/b" && bold > 0)
        --bold;
    else if (tag == "i")
        ++italic;
    else if (tag == "/i" && italic > 0)
        --italic;
    else if (tag == "/color" && colorDepth > 0)
        --colorDepth;
    else if (tag.substr(0, 6) == "color=")
    {
        std::string_view value = tag.substr(6);
        // Quotes are removed only as a matching pair; the size test keeps a lone quote character
        // from counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        std::optional<Color> parsed;
        // The lengths include the '#': 7 for six hex digits, 9 with alpha. Other lengths fall to
        // the name lookup and fail there.
        if (!value.empty() && value.front() == '#' && (value.size() == 7 || value.size() == 9))
            parsed = Color::FromHex(value);
        else
            parsed = NamedColor(value);
        // The depth check keeps the push inside the fixed array, so a colour tag opened inside
        // sixteen others is refused.
        if (!parsed || colorDepth >= MAX_COLOR_DEPTH)
            return false;
        colors[colorDepth++] = *parsed;
    }
    else
        return false;
    return true;
}

// Tags can only add to the base style: a closing tag never takes away bold or italic that the
// settings asked for.
FontStyle RichTextState::Style(FontStyle base) const
{
    const bool baseBold = base == FontStyle::Bold || base == FontStyle::BoldAndItalic;
    const bool baseItalic = base == FontStyle::Italic || base == FontStyle::BoldAndItalic;
    return StyleOf(baseBold || bold > 0, baseItalic || italic > 0);
}

// Gives the ScanCharacters template in the header access to the decoder, which is local to this
// source file. The index must be below the text's size on entry.
uint32_t TextGenerator::Internal_DecodeUtf8(std::string_view text, size_t& i)
{
    return DecodeUtf8(text, i);
}

void TextGenerator::Parse(std::string_view text, bool richText, FontStyle baseStyle, const Font& font,
                          std::vector<Character>& out)
{
    out.clear();
    // The advance tables are fetched once per style, ahead of the scan, and indexed by the style's
    // numeric value, so FontStyle must keep the values 0 to 3.
    const float* latin[4];
    for (int style = 0; style < 4; ++style)
        latin[style] = font.LatinAdvances(static_cast<FontStyle>(style));
    ScanCharacters(text, richText, baseStyle,
                   [&](uint32_t codepoint, size_t begin, size_t, FontStyle style, const RichTextState& state)
                   {
                       // Filled in place: a copy of a half-written temporary stalls on every character.
                       Character& c = out.emplace_back();
                       c.sourceIndex = static_cast<int32_t>(begin);
                       c.codepoint = codepoint;
                       c.style = style;
                       if (state.colorDepth > 0)
                       {
                           c.hasColor = true;
                           c.color = state.colors[state.colorDepth - 1];
                       }
                       // Advances stay in ems and are multiplied by the size later. A newline
                       // stays in the list as a character with no width, because BreakLines needs
                       // it to end a line.
                       c.advance = codepoint == '\n' ? 0.0f
                                   : codepoint < 256 ? latin[static_cast<int>(style)][codepoint]
                                                     : font.Advance(codepoint, style);
                   });
}

// Keeps a pointer to the font, which must outlive the table. Newlines get zero width here too,
// matching Parse.
GlyphWidthTable::GlyphWidthTable(const Font& font, float size) : m_font(&font), m_size(size)
{
    for (size_t style = 0; style < m_widths.size(); ++style)
        for (uint32_t codepoint = 0; codepoint < LATIN_COUNT; ++codepoint)
            m_widths[style][codepoint] =
                codepoint == '\n' ? 0.0f : font.Advance(codepoint, static_cast<FontStyle>(style)) * size;
}

// Greedy line breaking in one pass. With 10-unit characters and a width of 50, "ab cdef" overflows
// at 'e': the line ends at the space with width 20, "cd" is carried over as 20, and the second
// line finishes at 40. Empty text gives no lines, while text ending in a newline gives an empty
// last line.
TextGenerator::Breaks TextGenerator::BreakLines(float size, float maxWidth, bool wrap,
                                                std::vector<Line>& lines) const
{
    lines.clear();
    Breaks result;
    // A box without width does not wrap (a text measured before its rectangle has a size).
    wrap = wrap && maxWidth > 0.0f;
    const int32_t n = static_cast<int32_t>(m_chars.size());
    if (n == 0)
        return result;
    const float limit = maxWidth + FIT_TOLERANCE;
    int32_t start = 0, lastSpace = -1;
    float width = 0.0f, widthAtSpace = 0.0f;
    auto endLine = [&](int32_t count, float lineWidth)
    {
        lines.push_back({start, count, lineWidth});
        result.widest = std::max(result.widest, lineWidth);
    };
    for (int32_t i = 0; i < n; ++i)
    {
        const Character& c = m_chars[static_cast<size_t>(i)];
        if (c.codepoint == '\n')
        {
            endLine(i - start, width);
            start = i + 1;
            width = 0.0f;
            lastSpace = -1;
            continue;
        }
        const float advance = c.advance * size;
        // Spaces never trigger a break, so they may hang past the edge. Requiring i > start leaves
        // at least one character on each wrapped line, even in a box narrower than a glyph.
        if (wrap && c.codepoint != ' ' && i > start && width + advance > limit)
        {
            if (lastSpace >= start)
            {
                endLine(lastSpace - start, widthAtSpace);
                start = lastSpace + 1;
                lastSpace = -1;
                width = 0.0f;
                // The characters after the space move to the new line, so their width is summed
                // again before the current character is tested once more.
                for (int32_t k = start; k < i; ++k)
                    width += m_chars[static_cast<size_t>(k)].advance * size;
            }
            if (i > start && width + advance > limit)
            {
                // A word longer than the line: break inside it.
                result.brokeWord = true;
                endLine(i - start, width);
                start = i;
                width = 0.0f;
            }
        }
        if (c.codepoint == ' ')
        {
            lastSpace = i;
            // Recorded before the space's own advance is added, so a line that breaks here does
            // not count that space in its width, which alignment relies on.
            widthAtSpace = width;
        }
        width += advance;
    }
    endLine(n - start, width);
    return result;
}

void TextGenerator::Prepare(std::string_view text, const TextGenerationSettings& settings)
{
    Parse(text, settings.richText, settings.fontStyle, *settings.font, m_chars);
}

// Tests one candidate size on the characters already parsed, so Prepare must run first. It
// overwrites m_lines as scratch. When wrapping, a broken word counts as not fitting; otherwise the
// widest line must fit the box.
bool TextGenerator::FitsAt(float size, const TextGenerationSettings& settings)
{
    const Vec2 box = settings.generationExtents;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    const Breaks breaks = BreakLines(size, box.x, wrap, m_lines);
    if (wrap ? breaks.brokeWord : breaks.widest > box.x + FIT_TOLERANCE)
        return false;
    const float lineHeight = settings.font->LineHeight() * size;
    // The first line takes its full height and lineSpacing scales only the step to each further
    // line: three lines of 20 at spacing 1.5 take 20 + 2 * 30 = 80.
    const float height = m_lines.empty() ? 0.0f
                                         : lineHeight + static_cast<float>(m_lines.size() - 1) * lineHeight *
                                                            settings.lineSpacing;
    return height <= box.y + FIT_TOLERANCE;
}

void TextGenerator::Populate(std::string_view text, const TextGenerationSettings& settings, bool withGlyphs)
{
    // Results are cleared before the font check, so a call without a font leaves no lines,
    // characters or quads from an earlier text.
    m_chars.clear();
    m_lines.clear();
    m_visibleLines.clear();
    m_charLine.clear();
    m_charX.clear();
    m_quads.clear();
    m_extents = Vec2(0.0f);
    m_fits = true;
    m_fontSizeUsed = settings.fontSize;
    if (!settings.font)
        return;
    Font& font = *settings.font;
    Prepare(text, settings);

    int32_t size = std::max(0, settings.fontSize);
    if (settings.resizeTextForBestFit)
    {
        // The largest whole size in min..max that fits; the minimum when none does.
        int32_t lo = std::max(0, settings.resizeTextMinSize);
        int32_t hi = std::max(lo, settings.resizeTextMaxSize);
        // The maximum is tried first, so text that fits there costs one layout. Otherwise a binary
        // search covers lo to hi - 1, relying on smaller sizes fitting whenever a larger one does.
        if (FitsAt(static_cast<float>(hi), settings))
            size = hi;
        else
        {
            size = lo;
            int32_t low = lo, high = hi - 1;
            while (low <= high)
            {
                const int32_t mid = low + (high - low) / 2;
                if (FitsAt(static_cast<float>(mid), settings))
                {
                    size = mid;
                    low = mid + 1;
                }
                else
                    high = mid - 1;
            }
        }
    }
    m_fontSizeUsed = size;
    const float fsize = static_cast<float>(size);
    const Vec2 box = settings.generationExtents;
    const bool wrap = settings.horizontalOverflow == HorizontalWrapMode::Wrap;
    // Lines are broken again at the chosen size, since the last size probed by the search may be a
    // different one.
    const Breaks breaks = BreakLines(fsize, box.x, wrap, m_lines);

    m_lineHeight = font.LineHeight() * fsize;
    const float pitch = m_lineHeight * settings.lineSpacing;
    size_t visible = m_lines.size();
    if (settings.verticalOverflow == VerticalWrapMode::Truncate)
    {
        visible = 0;
        // A line is kept only if its whole height fits. With a line height of 20, spacing 1 and a
        // box height of 50, two lines stay because a third would need 60.
        while (visible < m_lines.size() &&
               m_lineHeight + static_cast<float>(visible) * pitch <= box.y + FIT_TOLERANCE)
            ++visible;
    }
    // With vertical overflow all lines count as visible, so height cannot make this false.
    m_fits = visible == m_lines.size() && !(wrap && breaks.brokeWord) &&
             (wrap || breaks.widest <= box.x + FIT_TOLERANCE);

    const float blockHeight = visible == 0 ? 0.0f : m_lineHeight + static_cast<float>(visible - 1) * pitch;
    // Coordinates are relative to the pivot with y pointing up. A 100 by 60 box with a centred
    // pivot has minX -50 and maxY 30; a 40-high block in the middle row then starts at 30 - 10 =
    // 20.
    const float minX = -settings.pivot.x * box.x;
    const float maxY = (1.0f - settings.pivot.y) * box.y;
    const int column = static_cast<int>(settings.alignment) % 3;
    const int row = static_cast<int>(settings.alignment) / 3;
    const float top = row == 0   ? maxY
                      : row == 1 ? maxY - (box.y - blockHeight) * 0.5f
                                 : maxY - box.y + blockHeight;
    const float ascent = font.Ascent() * fsize;

    // Characters outside the visible lines keep -1 and 0. That includes newlines and the space a
    // line was broken at, since no line's count covers them.
    m_charLine.assign(m_chars.size(), -1);
    m_charX.assign(m_chars.size(), 0.0f);
    float widest = 0.0f;
    for (size_t l = 0; l < visible; ++l)
    {
        Line line = m_lines[l];
        const float lineTop = top - static_cast<float>(l) * pitch;
        line.top = lineTop;
        line.baseline = lineTop - ascent;
        line.x = column == 0   ? minX
                 : column == 1 ? minX + (box.x - line.width) * 0.5f
                               : minX + box.x - line.width;
        widest = std::max(widest, line.width);
        float pen = line.x;
        for (int32_t k = 0; k < line.characterCount; ++k)
        {
            const size_t index = static_cast<size_t>(line.firstCharacter + k);
            m_charLine[index] = static_cast<int32_t>(l);
            m_charX[index] = pen;
            pen += m_chars[index].advance * fsize;
        }
        m_visibleLines.push_back(line);
    }
    m_extents = Vec2(widest, blockHeight);
    if (!withGlyphs || size <= 0)
        return;

    const int32_t pixelSize = GlyphPixelSize(fsize, settings.scaleFactor);
    // Glyph bounds come in raster pixels and are scaled back to layout units. Size 14 at scale 1.1
    // rasterises at 15 pixels, so each pixel is 14/15 of a unit and the rounding does not change
    // the laid-out size.
    const float unitsPerPixel = fsize / static_cast<float>(pixelSize);
    const uint32_t generation = font.AtlasGeneration();
    // A second pass rebuilds the quads if the atlas changed during the first. Two passes are the
    // limit, so glyphs that keep overflowing the atlas cannot loop forever.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        m_quads.clear();
        for (const Line& line : m_visibleLines)
            for (int32_t k = 0; k < line.characterCount; ++k)
            {
                const size_t index = static_cast<size_t>(line.firstCharacter + k);
                const Character& c = m_chars[index];
                if (c.codepoint == ' ')
                    continue;
                const Font::Glyph& glyph = font.GetGlyph(c.codepoint, c.style, pixelSize);
                // Spaces and empty glyphs add no quad, so an index into the quads is not a
                // character index.
                if (glyph.empty)
                    continue;
                Quad q;
                q.min = Vec2(m_charX[index], line.baseline) + glyph.min * unitsPerPixel;
                q.max = Vec2(m_charX[index], line.baseline) + glyph.max * unitsPerPixel;
                q.uvMin = glyph.uvMin;
                q.uvMax = glyph.uvMax;
                q.baseline = line.baseline;
                q.slant = font.SlantsFor(c.style) ? SLANT : 0.0f;
                q.fromTag = c.hasColor;
                q.color = c.hasColor ? c.color : settings.color;
                m_quads.push_back(q);
            }
        // A full atlas was cleared while the glyphs went in: the first ones point at old places.
        if (font.AtlasGeneration() == generation)
            break;
    }
}

// Replaces m_chars and m_lines, while the visible lines, positions and quads still belong to the
// last Populate. Best fit is not applied.
float TextGenerator::GetPreferredWidth(std::string_view text, const TextGenerationSettings& settings)
{
    if (!settings.font)
        return 0.0f;
    Prepare(text, settings);
    return BreakLines(static_cast<float>(std::max(0, settings.fontSize)), 0.0f, false, m_lines).widest;
}

// Overwrites the same buffers as GetPreferredWidth. A box width of zero turns wrapping off, so
// only newlines then add lines.
float TextGenerator::GetPreferredHeight(std::string_view text, const TextGenerationSettings& settings)
{
    if (!settings.font)
        return 0.0f;
    Prepare(text, settings);
    const float size = static_cast<float>(std::max(0, settings.fontSize));
    BreakLines(size, settings.generationExtents.x, settings.horizontalOverflow == HorizontalWrapMode::Wrap,
               m_lines);
    if (m_lines.empty())
        return 0.0f;
    const float lineHeight = settings.font->LineHeight() * size;
    return lineHeight + static_cast<float>(m_lines.size() - 1) * lineHeight * settings.lineSpacing;
}

// Takes an index into Characters(), not a byte offset. Indexes out of range give -1, the same as
// characters on no visible line.
int32_t TextGenerator::LineOf(int32_t character) const
{
    if (character < 0 || character >= static_cast<int32_t>(m_charLine.size()))
        return -1;
    return m_charLine[static_cast<size_t>(character)];
}

// Zero is also a valid position, so use LineOf to tell whether the character was placed.
float TextGenerator::CharacterX(int32_t character) const
{
    if (character < 0 || character >= static_cast<int32_t>(m_charX.size()))
        return 0.0f;
    return m_charX[static_cast<size_t>(character)];
}
void TextGenerator::Reserve(size_t characters)
{
    m_chars.reserve(characters);
    m_charLine.reserve(characters);
    m_charX.reserve(characters);
    m_quads.reserve(characters);
}

// At least 1, because Populate divides by the result.
int32_t TextGenerator::GlyphPixelSize(float fontSize, float scaleFactor)
{
    return std::max(1, static_cast<int32_t>(std::lround(fontSize * scaleFactor)));
}
} // namespace Engine
