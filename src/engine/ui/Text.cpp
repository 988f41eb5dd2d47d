/*
 * Keeps a label's text settings and turns them into laid-out, coloured quads, doing the work late
 * and caching it. Setters store a value and call Changed, which drops the caches and marks the
 * graphic dirty. EnsureLayout then refills the shared generator when a mesh build or a query needs
 * it, first without glyphs if only the layout is asked for. Preferred sizes are measured in a
 * second generator, so asking for them leaves the drawn layout alone.
 */
#include "engine/ui/Text.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine
{
namespace
{
constexpr size_t PREWARM_CHARACTERS = 32;
} // namespace

Text::Text() : Graphic(Engine::Color(0.19607843f, 0.19607843f, 0.19607843f, 1.0f)) {}

// The -1 values mean "not measured", so the next size query measures again. With layout false only
// the vertices are marked dirty.
void Text::Changed(bool layout)
{
    m_generated = false;
    m_glyphsBuilt = false;
    m_preferredWidth = -1.0f;
    m_preferredHeightFor = -1.0f;
    if (layout)
        SetAllDirty();
    else
        SetVerticesDirty();
}

void Text::SetText(std::string text)
{
    if (text == m_text)
        return;
    m_text = std::move(text);
    Changed(true);
}

void Text::AssignText(std::string_view text)
{
    if (text == m_text)
        return;
    m_text.assign(text);
    Changed(true);
}

// Looks the font up again when the name differs from the one last resolved or the reference is
// empty, so a failed lookup is retried on the next call.
Engine::Font* Text::Font() const
{
    if (m_resolvedName != m_font || !m_fontRef)
    {
        m_resolvedName = m_font;
        m_fontRef = Ref<Engine::Font>(Engine::Font::GetBuiltin(m_font));
    }
    return m_fontRef.Get();
}

void Text::SetFont(Engine::Font* font)
{
    m_fontRef = Ref<Engine::Font>(font);
    m_font = font ? font->Name() : std::string();
    // Marks the name as resolved, so Font() keeps this object instead of looking its name up among
    // the built-in fonts.
    m_resolvedName = m_font;
    Changed(true);
}

void Text::SetFontName(std::string name)
{
    if (name == m_font)
        return;
    // The reference stays as it is; the mismatch with m_resolvedName makes Font() replace it on
    // next use.
    m_font = std::move(name);
    Changed(true);
}

void Text::SetFontSize(int32_t size)
{
    if (size == m_fontSize)
        return;
    m_fontSize = size;
    Changed(true);
}

void Text::SetFontStyle(FontStyle style)
{
    m_fontStyle = style, Changed(true);
}
void Text::SetLineSpacing(float spacing)
{
    m_lineSpacing = spacing, Changed(true);
}
void Text::SetSupportRichText(bool rich)
{
    m_richText = rich, Changed(true);
}
void Text::SetAlignment(TextAnchor alignment)
{
    // Alignment leaves the preferred sizes as they are, so new vertices are enough.
    m_alignment = alignment, Changed(false);
}
void Text::SetHorizontalOverflow(HorizontalWrapMode mode)
{
    m_horizontalOverflow = mode, Changed(true);
}
void Text::SetVerticalOverflow(VerticalWrapMode mode)
{
    m_verticalOverflow = mode, Changed(true);
}
void Text::SetResizeTextForBestFit(bool bestFit)
{
    m_bestFit = bestFit, Changed(true);
}
void Text::SetResizeTextMinSize(int32_t size)
{
    m_minSize = size, Changed(true);
}
void Text::SetResizeTextMaxSize(int32_t size)
{
    m_maxSize = size, Changed(true);
}

TextGenerationSettings Text::GetGenerationSettings(Vec2 extents) const
{
    TextGenerationSettings s;
    s.font = Font();
    s.fontSize = m_fontSize;
    s.fontStyle = m_fontStyle;
    s.lineSpacing = m_lineSpacing;
    s.richText = m_richText;
    s.alignment = m_alignment;
    s.horizontalOverflow = m_horizontalOverflow;
    s.verticalOverflow = m_verticalOverflow;
    s.resizeTextForBestFit = m_bestFit;
    s.resizeTextMinSize = m_minSize;
    s.resizeTextMaxSize = m_maxSize;
    s.color = Color();
    s.generationExtents = extents;
    if (auto* rect = dynamic_cast<const RectTransform*>(&Transform()))
        s.pivot = rect->Pivot();
    s.scaleFactor = CanvasScaleFactor();
    return s;
}

void Text::EnsureLayout(bool withGlyphs)
{
    const auto* rect = dynamic_cast<const RectTransform*>(&Transform());
    const Vec2 extents = rect ? rect->GetRect().Size() : Vec2(0.0f);
    // A layout with glyphs also serves a layout-only request, but not the reverse. The canvas
    // scale is not compared here; OnPopulateMesh clears m_glyphsBuilt when it changes.
    if (m_generated && extents == m_generatedFor && (!withGlyphs || m_glyphsBuilt))
        return;
    m_generator.Populate(m_text, GetGenerationSettings(extents), withGlyphs);
    m_generated = true;
    m_generatedFor = extents;
    m_glyphsBuilt = withGlyphs;
    if (Engine::Font* font = Font(); font && withGlyphs)
        m_atlasGeneration = font->AtlasGeneration();
}

const TextGenerator& Text::CachedTextGenerator()
{
    EnsureLayout(false);
    return m_generator;
}

int32_t Text::FontSizeUsed()
{
    return CachedTextGenerator().FontSizeUsed();
}

const Texture2D* Text::MainTexture() const
{
    Engine::Font* font = Font();
    return font ? &font->Atlas() : nullptr;
}

bool Text::GeometryStale() const
{
    Engine::Font* font = Font();
    return font && m_glyphsBuilt && font->AtlasGeneration() != m_atlasGeneration;
}

void Text::OnRectTransformDimensionsChange()
{
    // The preferred sizes survive: the width ignores the rectangle, and the height is cached with
    // the width it was measured for.
    m_generated = false;
    m_glyphsBuilt = false;
    Graphic::OnRectTransformDimensionsChange();
}

void Text::OnPopulateMesh(VertexHelper& vh)
{
    // The scale or the atlas may have changed since the last build: glyph pictures are per pixel size.
    if (GeometryStale() || m_glyphScale != CanvasScaleFactor())
        m_glyphsBuilt = false;
    m_glyphScale = CanvasScaleFactor();
    EnsureLayout(true);
    for (const TextGenerator::Quad& q : m_generator.Quads())
    {
        // Slant shifts each corner by its distance from the baseline. With slant 0.2, baseline 10,
        // min.y 5 and max.y 20, the lower corners move by -1 and the upper ones by 2. The uvs
        // below must keep this corner order.
        const Vec2 corners[4] = {
            {q.min.x + q.slant * (q.min.y - q.baseline), q.min.y},
            {q.min.x + q.slant * (q.max.y - q.baseline), q.max.y},
            {q.max.x + q.slant * (q.max.y - q.baseline), q.max.y},
            {q.max.x + q.slant * (q.min.y - q.baseline), q.min.y},
        };
        const Vec2 uvs[4] = {q.uvMin, {q.uvMin.x, q.uvMax.y}, q.uvMax, {q.uvMax.x, q.uvMin.y}};
        const Engine::Color& base = Color();
        // A tag's colour replaces the label's but is still faded by its alpha: 0.5 and 0.5 give
        // 0.25.
        const Engine::Color color =
            q.fromTag ? Engine::Color(q.color.r, q.color.g, q.color.b, q.color.a * base.a) : base;
        vh.AddQuad(corners, color, uvs);
    }
}

float Text::PreferredWidth() const
{
    if (m_preferredWidth < 0.0f)
    {
        TextGenerationSettings s = GetGenerationSettings(Vec2(0.0f));
        s.resizeTextForBestFit = false;
        // Without wrapping, the zero extents passed above don't break the lines.
        s.horizontalOverflow = HorizontalWrapMode::Overflow;
        m_preferredWidth = m_measure.GetPreferredWidth(m_text, s);
    }
    return m_preferredWidth;
}

float Text::PreferredHeight() const
{
    const auto* rect = dynamic_cast<const RectTransform*>(&Transform());
    const float width = rect ? rect->GetRect().width : 0.0f;
    // Measured once per width: going from 200 to 120 measures again, a change of height alone does
    // not.
    if (m_preferredHeightFor != width)
    {
        TextGenerationSettings s = GetGenerationSettings(Vec2(width, 0.0f));
        s.resizeTextForBestFit = false;
        s.verticalOverflow = VerticalWrapMode::Overflow;
        m_preferredHeight = m_measure.GetPreferredHeight(m_text, s);
        m_preferredHeightFor = width;
    }
    return m_preferredHeight;
}

// A label's text is often set longer in play than its designed one (a reward line, a count).
size_t Text::PrewarmQuads() const
{
    // Counted in bytes: 10 bytes reserve 32 quads, 20 bytes reserve 40.
    return std::max<size_t>(2 * m_text.size(), PREWARM_CHARACTERS);
}

// A glyph a step: the text's own characters at the size it uses now, then, for a label that shows a
// number (a counter, a score), all ten digits, which change in play.
bool Text::OnPrewarm(int32_t step)
{
    Engine::Font* font = Font();
    if (!font || step < 0)
        return false;
    const TextGenerator& layout = CachedTextGenerator();
    const int32_t pixelSize =
        TextGenerator::GlyphPixelSize(static_cast<float>(layout.FontSizeUsed()), CanvasScaleFactor());
    const auto& characters = layout.Characters();
    const auto index = static_cast<size_t>(step);
    if (index < characters.size())
    {
        font->GetGlyph(characters[index].codepoint, characters[index].style, pixelSize);
        return true;
    }
    // With 4 laid-out characters, one of them a digit, steps 0 to 3 load those, steps 4 to 13 load
    // 0 to 9, and step 14 reserves the quads and ends. Without a digit in the text, step 4 ends
    // it.
    const size_t digit = index - characters.size();
    if (digit >= 10 ||
        std::none_of(m_text.begin(), m_text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    {
        m_generator.Reserve(PrewarmQuads());
        return false;
    }
    font->GetGlyph(static_cast<uint32_t>('0' + digit), m_fontStyle, pixelSize);
    return true;
}
} // namespace Engine
