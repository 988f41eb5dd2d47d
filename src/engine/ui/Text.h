#pragma once
#include "engine/core/Ref.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/TextGenerator.h"

#include <string>
#include <string_view>

namespace Engine
{
// A text in a rectangle: font by name ("Arial.ttf" is built in), size, style, alignment (0 upper-left
// ... 8 lower-right), line spacing, wrapping or overflow across, truncation or overflow down, best
// fit between a minimum and maximum size, and rich text. As a layout element its preferred width
// is the unwrapped width and its preferred height the height wrapped at its current width, both at
// its font size.
class Text : public Graphic, public ILayoutElement
{
    ENGINE_TYPE(Engine::Text, Engine::Graphic)

public:
    Text();

    const std::string& GetText() const { return m_text; }
    void SetText(std::string text);
    // SetText that copies into the label's own storage: a label refreshed every few frames (a rolling
    // counter, a timer) allocates nothing once its text has grown to size.
    void AssignText(std::string_view text);
    // None when the font's files are missing.
    Engine::Font* Font() const;
    // Uses a font object directly (one loaded from a file, say); its name becomes the font name.
    void SetFont(Engine::Font* font);
    const std::string& FontName() const { return m_font; }
    void SetFontName(std::string name);
    int32_t FontSize() const { return m_fontSize; }
    void SetFontSize(int32_t size);
    FontStyle GetFontStyle() const { return m_fontStyle; }
    void SetFontStyle(FontStyle style);
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);
    bool SupportRichText() const { return m_richText; }
    void SetSupportRichText(bool rich);
    TextAnchor Alignment() const { return m_alignment; }
    void SetAlignment(TextAnchor alignment);
    HorizontalWrapMode HorizontalOverflow() const { return m_horizontalOverflow; }
    void SetHorizontalOverflow(HorizontalWrapMode mode);
    VerticalWrapMode VerticalOverflow() const { return m_verticalOverflow; }
    void SetVerticalOverflow(VerticalWrapMode mode);
    bool ResizeTextForBestFit() const { return m_bestFit; }
    void SetResizeTextForBestFit(bool bestFit);
    int32_t ResizeTextMinSize() const { return m_minSize; }
    void SetResizeTextMinSize(int32_t size);
    int32_t ResizeTextMaxSize() const { return m_maxSize; }
    void SetResizeTextMaxSize(int32_t size);

    // The settings for laying out in a rectangle of this size.
    TextGenerationSettings GetGenerationSettings(Vec2 extents) const;
    // Laid out in the current rectangle (best fit resolved, lines, characters), glyphs not rasterised.
    const TextGenerator& CachedTextGenerator();
    // The size best fit chose (the font size without best fit).
    int32_t FontSizeUsed();

    const Texture2D* MainTexture() const override;

    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override {}
    float MinWidth() const override { return 0.0f; }
    float PreferredWidth() const override;
    float FlexibleWidth() const override { return -1.0f; }
    float MinHeight() const override { return 0.0f; }
    float PreferredHeight() const override;
    float FlexibleHeight() const override { return -1.0f; }
    int32_t LayoutPriority() const override { return 0; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
    bool GeometryStale() const override;
    void OnRectTransformDimensionsChange() override;
    bool OnPrewarm(int32_t step) override;
    size_t PrewarmQuads() const override;

private:
    void Changed(bool layout);
    void EnsureLayout(bool withGlyphs);

    std::string m_text;                                                 // designer-set
    std::string m_font = "Arial.ttf";                                   // designer-set
    int32_t m_fontSize = 14;                                            // designer-set
    FontStyle m_fontStyle = FontStyle::Normal;                          // designer-set
    float m_lineSpacing = 1.0f;                                         // designer-set
    bool m_richText = true;                                             // designer-set
    TextAnchor m_alignment = TextAnchor::UpperLeft;                     // designer-set
    bool m_alignByGeometry = false;                                     // designer-set (not used)
    HorizontalWrapMode m_horizontalOverflow = HorizontalWrapMode::Wrap; // designer-set
    VerticalWrapMode m_verticalOverflow = VerticalWrapMode::Truncate;   // designer-set
    bool m_bestFit = false;                                             // designer-set
    int32_t m_minSize = 10;                                             // designer-set
    int32_t m_maxSize = 40;                                             // designer-set

    mutable Ref<Engine::Font> m_fontRef;
    mutable std::string m_resolvedName;
    TextGenerator m_generator;
    Vec2 m_generatedFor{-1.0f};
    bool m_generated = false;
    bool m_glyphsBuilt = false;
    uint32_t m_atlasGeneration = 0;
    float m_glyphScale = 0.0f;
    mutable TextGenerator m_measure;
    mutable float m_preferredWidth = -1.0f;
    mutable float m_preferredHeight = -1.0f;
    mutable float m_preferredHeightFor = -1.0f;

public:
    ENGINE_FIELDS(m_text, m_font, m_fontSize, m_fontStyle, m_lineSpacing, m_richText, m_alignment,
                  m_alignByGeometry, m_horizontalOverflow, m_verticalOverflow, m_bestFit, m_minSize,
                  m_maxSize)
};
} // namespace Engine
