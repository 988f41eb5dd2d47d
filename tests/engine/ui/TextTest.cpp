/*
 * Checks text layout on two levels: the generator, which measures, wraps, truncates, shrinks and
 * places lines, and the Text component on top of it. Expected widths are added up from the font's
 * own advances, so the tests hold the generator to the font and not to fixed pixel values. Font
 * metrics are in em and are multiplied by the font size. A generator keeps the result of its
 * latest Populate call, so lines, quads and the size used must be read before the next one.
 */
#include "UITestKit.h"

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using Engine::Font;
using Engine::FontStyle;
using Engine::HorizontalWrapMode;
using Engine::TextAnchor;
using Engine::TextGenerationSettings;
using Engine::TextGenerator;
using Engine::Vec2;
using Engine::VerticalWrapMode;

// The default box is empty, which suits the tests that ask for preferred sizes. Tests of wrapping,
// fitting and alignment pass a real box.
TextGenerationSettings Settings(int size, Vec2 box = {0.0f, 0.0f})
{
    TextGenerationSettings s;
    s.font = &Font::Default();
    s.fontSize = size;
    s.generationExtents = box;
    return s;
}

// Adds one advance per byte, so it is meant for single-line ASCII text without tags. The result is
// in em for the given style.
float EmWidth(const std::string& text, FontStyle style = FontStyle::Normal)
{
    float width = 0.0f;
    for (char c : text)
        width += Font::Default().Advance(static_cast<unsigned char>(c), style);
    return width;
}

TEST(TextMeasuring, TheBuiltInFontHasItsMetrics)
{
    Font* byName = Font::GetBuiltin("Arial.ttf");
    ASSERT_NE(byName, nullptr);
    // The name leads to the very same object as the default font, not to an equal copy.
    EXPECT_EQ(byName, &Font::Default());
    // The built-in family's vertical metrics, in em (from its files).
    EXPECT_NEAR(byName->Ascent(), 0.905f, 0.001f);
    // The descent is given as a positive distance below the baseline. Ascent and descent make
    // 1.117 together, so the line height of 1.149 includes a small gap.
    EXPECT_NEAR(byName->Descent(), 0.212f, 0.001f);
    EXPECT_NEAR(byName->LineHeight(), 1.149f, 0.001f);
    EXPECT_NEAR(byName->Advance('M', FontStyle::Normal), 0.833f, 0.001f);
    EXPECT_GT(byName->Advance('M', FontStyle::Bold), 0.0f);
    EXPECT_EQ(Font::GetBuiltin("NoSuchFont.ttf"), nullptr);
}

TEST(TextMeasuring, PreferredSizesComeFromTheFontMetrics)
{
    TextGenerator generator;
    const TextGenerationSettings s = Settings(100);
    EXPECT_NEAR(generator.GetPreferredWidth("Hello", s), EmWidth("Hello") * 100.0f, 1e-3f);
    EXPECT_NEAR(generator.GetPreferredHeight("Hello", s), Font::Default().LineHeight() * 100.0f, 1e-3f);
    EXPECT_NEAR(generator.GetPreferredWidth("ab\nabcd", s), EmWidth("abcd") * 100.0f, 1e-3f) << "widest line";
    EXPECT_NEAR(generator.GetPreferredHeight("a\nb\nc", s), 3.0f * Font::Default().LineHeight() * 100.0f,
                1e-3f);
    // Empty text takes no height at all, not the height of one blank line.
    EXPECT_EQ(generator.GetPreferredHeight("", s), 0.0f);

    TextGenerationSettings spaced = s;
    // The factor applies from the second line on, so two lines take 1 + 2 = 3 line heights rather
    // than 4.
    spaced.lineSpacing = 2.0f;
    EXPECT_NEAR(generator.GetPreferredHeight("a\nb", spaced), 3.0f * Font::Default().LineHeight() * 100.0f,
                1e-3f)
        << "the first line's height, then the spaced pitch";

    // Bold measures with the bold face, through a setting or a tag.
    TextGenerationSettings bold = s;
    bold.fontStyle = FontStyle::Bold;
    EXPECT_NEAR(generator.GetPreferredWidth("Wide", bold), EmWidth("Wide", FontStyle::Bold) * 100.0f, 1e-3f);
    // The tags add no width of their own. The settings leave rich text at its default, so this
    // also depends on that default being on.
    EXPECT_NEAR(generator.GetPreferredWidth("<b>Wide</b>", s), EmWidth("Wide", FontStyle::Bold) * 100.0f,
                1e-3f);
}

TEST(TextMeasuring, WrapsAtSpacesAndInsideWordsLongerThanALine)
{
    TextGenerator generator;
    const float size = 40.0f;
    const float word = EmWidth("word") * size, space = EmWidth(" ") * size;
    // Room for two words and a bit: three words make two lines.
    TextGenerationSettings s = Settings(40, {word * 2 + space + 5.0f, 1000.0f});
    generator.Populate("word word word", s, false);
    ASSERT_EQ(generator.Lines().size(), 2u);
    // Two words of four letters and the space between them make 9. The space at which the line
    // breaks is left out.
    EXPECT_EQ(generator.Lines()[0].characterCount, 9);
    EXPECT_NEAR(generator.Lines()[0].width, word * 2 + space, 1e-3f) << "the breaking space does not count";
    EXPECT_TRUE(generator.Fits());

    // At 0.6 of its width the word needs two lines.
    s.generationExtents.x = word * 0.6f;
    generator.Populate("word", s, false);
    EXPECT_EQ(generator.Lines().size(), 2u) << "a word wider than the box breaks inside";
    // Both lines are within the height, so it is the break inside the word that counts as not
    // fitting.
    EXPECT_FALSE(generator.Fits());

    // With overflow the same narrow box no longer limits a line, and the three words stay on one.
    s.horizontalOverflow = HorizontalWrapMode::Overflow;
    generator.Populate("word word word", s, false);
    EXPECT_EQ(generator.Lines().size(), 1u);
}

TEST(TextMeasuring, TruncationDropsLinesThatDoNotFit)
{
    TextGenerator generator;
    const float line = Font::Default().LineHeight() * 20.0f;
    // Room for two and a half lines: a line that would be cut in half is dropped whole, so two
    // remain.
    TextGenerationSettings s = Settings(20, {1000.0f, line * 2.5f});
    generator.Populate("one\ntwo\nthree\nfour", s, false);
    EXPECT_EQ(generator.Lines().size(), 2u);
    EXPECT_FALSE(generator.Fits());
    // All four lines are kept although the box has not changed.
    s.verticalOverflow = VerticalWrapMode::Overflow;
    generator.Populate("one\ntwo\nthree\nfour", s, false);
    EXPECT_EQ(generator.Lines().size(), 4u);
}

TEST(TextMeasuring, BestFitShrinksIntoTheBoxAndNeverBelowTheMinimum)
{
    TextGenerator generator;
    const std::string text = "A long message that would never fit at its largest size";
    // The size of 14 plays no part once best fit is on; the result is looked for between the
    // minimum and the maximum below.
    TextGenerationSettings s = Settings(14, {300.0f, 100.0f});
    s.resizeTextForBestFit = true;
    s.resizeTextMinSize = 5;
    s.resizeTextMaxSize = 100;
    generator.Populate(text, s, false);
    const int used = generator.FontSizeUsed();
    EXPECT_LT(used, 100);
    EXPECT_GE(used, 5);
    EXPECT_TRUE(generator.Fits());
    EXPECT_LE(generator.Extents().y, 100.0f + 1e-3f);
    // One size larger does not fit: it is the largest that does.
    TextGenerationSettings larger = s;
    // Best fit is turned off so that exactly this size is laid out. The size found is below 100,
    // so one more is still inside the range that was searched.
    larger.resizeTextForBestFit = false;
    larger.fontSize = used + 1;
    generator.Populate(text, larger, false);
    EXPECT_FALSE(generator.Fits());

    // Even at size 5 a line is about 5.7 high, more than this box. The minimum is used all the
    // same instead of a smaller size or none.
    s.generationExtents = {20.0f, 5.0f};
    generator.Populate(text, s, false);
    EXPECT_EQ(generator.FontSizeUsed(), 5) << "too small a box still gets the minimum";

    s.generationExtents = {2000.0f, 2000.0f};
    generator.Populate("Hi", s, false);
    EXPECT_EQ(generator.FontSizeUsed(), 100) << "a short text takes the maximum";
}

TEST(TextMeasuring, RichTextTagsStyleAndColourWithoutShowing)
{
    std::vector<TextGenerator::Character> chars;
    TextGenerator::Parse("a<b>b</b><i>c</i><color=#ff000080>d</color><color=#00ff00>e</color><size=3>f", true,
                         FontStyle::Normal, Font::Default(), chars);
    // The visible characters are joined again so that the removed tags can be checked as one
    // string.
    std::string shown;
    for (const auto& c : chars)
        shown += static_cast<char>(c.codepoint);
    EXPECT_EQ(shown, "abcde<size=3>f") << "unknown tags stay as written";
    EXPECT_EQ(chars[0].style, FontStyle::Normal);
    EXPECT_EQ(chars[1].style, FontStyle::Bold);
    EXPECT_EQ(chars[2].style, FontStyle::Italic);
    ASSERT_TRUE(chars[3].hasColor);
    EXPECT_NEAR(chars[3].color.r, 1.0f, 1e-3f);
    // The last two hex digits are the alpha: 80 is 128 of 255. The next colour has six digits and
    // leaves it out.
    EXPECT_NEAR(chars[3].color.a, 128.0f / 255.0f, 1e-3f);
    EXPECT_NEAR(chars[4].color.g, 1.0f, 1e-3f);
    // Character 5 is the opening bracket of the unknown tag. It follows the closed colour tags, so
    // it must not inherit their colour.
    EXPECT_FALSE(chars[5].hasColor);

    // The same vector is passed again. Parse replaces its content, so the size is 3 + 1 + 4 = 8
    // without the earlier characters.
    TextGenerator::Parse("<b>x</b>", false, FontStyle::Normal, Font::Default(), chars);
    EXPECT_EQ(chars.size(), 8u) << "without rich text tags are plain characters";
}

TEST(TextMeasuring, AlignmentPlacesLinesInTheBox)
{
    struct Case
    {
        TextAnchor alignment;
        float x;   // expected left edge of the line, in the box's space (origin at the centre)
        float top; // expected top of the line
    };
    const float size = 20.0f;
    const float width = EmWidth("Hi") * size, line = Font::Default().LineHeight() * size;
    // The box is 200 x 100 around the origin, so its edges are at -100 and 100 across and at 50
    // and -50 in height. For the lower alignment the line's bottom rests on -50 and its top is one
    // line height above.
    const Case cases[] = {
        {TextAnchor::UpperLeft, -100.0f, 50.0f},
        {TextAnchor::MiddleCenter, -width / 2, line / 2},
        {TextAnchor::LowerRight, 100.0f - width, -50.0f + line},
    };
    TextGenerator generator;
    for (const Case& c : cases)
    {
        TextGenerationSettings s = Settings(20, {200.0f, 100.0f});
        s.alignment = c.alignment;
        generator.Populate("Hi", s, false);
        ASSERT_EQ(generator.Lines().size(), 1u);
        EXPECT_NEAR(generator.Lines()[0].x, c.x, 1e-3f) << static_cast<int>(c.alignment);
        EXPECT_NEAR(generator.Lines()[0].top, c.top, 1e-3f) << static_cast<int>(c.alignment);
    }
}

TEST(TextMeasuring, GlyphQuadsLieWithinTheMeasuredLine)
{
    TextGenerator generator;
    TextGenerationSettings s = Settings(50, {1000.0f, 200.0f});
    s.scaleFactor = 0.58f;
    // The last argument asks for glyph quads; tests that only read lines pass false.
    generator.Populate("Hold to cut", s, true);
    ASSERT_EQ(generator.Quads().size(), 9u) << "two spaces draw nothing";
    const auto& line = generator.Lines()[0];
    // A glyph may reach slightly past its advance or the line's edges, so three units of slack are
    // allowed on each side.
    for (const auto& q : generator.Quads())
    {
        EXPECT_GE(q.min.x, line.x - 3.0f);
        EXPECT_LE(q.max.x, line.x + line.width + 3.0f);
        EXPECT_LE(q.max.y, line.top + 3.0f);
        // Heights grow upwards, so the bottom of the line is its top minus the line height.
        EXPECT_GE(q.min.y, line.top - generator.LineHeight() - 3.0f);
        // An empty or flipped range would mean that the quad has no proper place in the glyph
        // texture.
        EXPECT_LT(q.uvMin.x, q.uvMax.x);
        EXPECT_LT(q.uvMin.y, q.uvMax.y);
    }
}

class TextComponent : public UITestKit::UIWorld
{
};

TEST_F(TextComponent, PreferredSizesFollowTheTextAndItsWidth)
{
    auto& rect = Rect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {200.0f, 50.0f});
    auto& text = rect.GameObject().AddComponent<Engine::Text>();
    text.SetFontSize(30);
    text.SetText("one two three four five six");
    const float line = Font::Default().LineHeight() * 30.0f;
    // The preferred width is that of the text on one line and ignores the box, which is 200 wide
    // here.
    EXPECT_NEAR(text.PreferredWidth(), EmWidth("one two three four five six") * 30.0f, 1e-3f);
    const float wrapped = text.PreferredHeight();
    // The limit lies halfway between one line and two, so rounding cannot decide the result.
    EXPECT_GT(wrapped, line * 1.5f) << "wrapped at 200 units";
    // Nothing but the rectangle changes and no frame is run, so the preferred height must take the
    // current width into account when it is asked for.
    rect.SetSizeDelta({2000.0f, 50.0f});
    EXPECT_NEAR(text.PreferredHeight(), line, 1e-3f) << "one line once the box is wide";
    text.SetText("short");
    EXPECT_NEAR(text.PreferredWidth(), EmWidth("short") * 30.0f, 1e-3f);
}

TEST_F(TextComponent, BestFitSizeIsUsedForTheGlyphs)
{
    auto& rect = Rect("Label", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {150.0f, 60.0f});
    auto& text = rect.GameObject().AddComponent<Engine::Text>();
    text.SetResizeTextForBestFit(true);
    text.SetResizeTextMinSize(5);
    text.SetResizeTextMaxSize(100);
    text.SetText("Best fit");
    // The size used is read after a frame, once the component has generated its text for the box.
    Step();
    const int used = text.FontSizeUsed();
    // At size 100 one line would be about 115 high, well over the 60 of the box, so the maximum
    // cannot be the answer.
    EXPECT_LT(used, 100);
    EXPECT_GT(used, 5);
    EXPECT_LE(text.CachedTextGenerator().Extents().x, 150.0f + 1e-3f);
    // Four times as wide and as high. The text is the same, so a larger size can come only from
    // the component noticing its new rectangle.
    rect.SetSizeDelta({600.0f, 240.0f});
    Step();
    EXPECT_GT(text.FontSizeUsed(), used) << "a bigger box takes a bigger size";
}
} // namespace
