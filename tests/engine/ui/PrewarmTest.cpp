/*
 * Checks that work queued behind scene loads is spread over frame ends, that a hidden label
 * prewarmed through that queue needs no new glyphs when shown, and that a full glyph atlas grows
 * without losing its pictures. The fixture sets the load budget to zero, so one queued step runs
 * at a frame end and a count of frames is a count of steps. The atlas test needs no engine world
 * and fills a font of its own, apart from the default font the labels use.
 */
#include "UITestKit.h"

#include "engine/core/Errors.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Font.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
using Engine::Font;
using Engine::SceneManager;

// gtest builds a new fixture for each test, so the budget of 1.0 set late in one test does not
// carry into another.
class Prewarm : public UITestKit::UIWorld
{
protected:
    Prewarm() { SceneManager::SetAsyncLoadBudget(0.0); } // one step a frame end

    // Frame ends until the queued load work is done; how many it took.
    int StepUntilWorkDone()
    {
        int frames = 0;
        // The cap ends the loop when a job keeps asking for more; the count then comes back as
        // 1000.
        while (SceneManager::HasLoadWork() && frames < 1000)
            Step(), ++frames;
        return frames;
    }
};

TEST_F(Prewarm, AHiddenLabelIsBuiltAGlyphAStepAndShowsWithoutRasterising)
{
    Engine::RectTransform& rect = Rect("Counter", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {900.0f, 200.0f});
    auto& text = rect.GameObject().AddComponent<Engine::Text>();
    text.SetFontSize(83); // a size no other test rasterises
    text.SetText("Best 7");
    rect.GameObject().AddComponent<Engine::Outline>();
    // Hidden before the first Step, so that ordinary frames do not build the label ahead of the
    // prewarm.
    rect.GameObject().SetActive(false);
    // A graphic destroyed before its turn is passed over.
    Engine::RectTransform& doomed = Rect("Doomed", &rect);
    doomed.GameObject().AddComponent<Engine::Text>().SetText("gone");
    Step();

    Engine::UISystem::Prewarm(rect.GameObject());
    Engine::Object::DestroyImmediate(&doomed.GameObject());
    // Six characters, then the ten digits a number may show, then the geometry: never all in one frame.
    EXPECT_GT(StepUntilWorkDone(), 10);
    EXPECT_EQ(text.Internal_Geometry().VertexCount(), 5 * 5 * 4) << "five glyphs (no space), outlined";

    const uint32_t atlas = Font::Default().Atlas().Version();
    // The addresses are kept to be compared, not read through: equal ones later mean the buffers
    // were not reallocated, though the vertices grow from 100 to 160.
    const Engine::UIVertex* vertices = text.Internal_Geometry().Vertices().data();
    const uint32_t* indices = text.Internal_Geometry().Indices().data();
    rect.GameObject().SetActive(true);
    Step();
    // None of 9, 0, 1 and 2 is in "Best 7", so their glyphs must come from the ten digits
    // prewarmed with it.
    text.SetText("Best 9012");
    Step();
    EXPECT_EQ(Font::Default().Atlas().Version(), atlas) << "shown and counted on: no glyph was new";
    EXPECT_EQ(text.Internal_Geometry().VertexCount(), 8 * 5 * 4);
    EXPECT_EQ(text.Internal_Geometry().Vertices().data(), vertices) << "the longer text had its room";
    EXPECT_EQ(text.Internal_Geometry().Indices().data(), indices);

    text.SetText("Best Q");
    Step();
    EXPECT_NE(Font::Default().Atlas().Version(), atlas) << "a letter it never showed is rasterised then";
}

TEST_F(Prewarm, LoadWorkRunsInOrderAfterTheLoadsAndDropsAFailingJob)
{
    std::vector<std::string> ran;
    int steps = 0;
    // A job returns true while it has more to do. Here steps reaches 1, 2 and 3, giving true,
    // true, false, so the job runs three times.
    SceneManager::QueueLoadWork([&] { return ran.push_back("first"), ++steps < 3; });
    SceneManager::QueueLoadWork([&]() -> bool { throw std::runtime_error("broken"); });
    SceneManager::QueueLoadWork([&] { return ran.push_back("last"), false; });
    Step();
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    EXPECT_EQ(StepUntilWorkDone(), 4) << "two more steps of the first job, the failing one, the last";
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "first", "first", "last"}));
    EXPECT_THROW(SceneManager::QueueLoadWork({}), Engine::ArgumentError);

    // Without a budget limit every step runs at the first frame end.
    SceneManager::SetAsyncLoadBudget(1.0);
    // The first job left 3 here; counting on from it would end the next job after 47 calls instead
    // of 50.
    steps = 0;
    SceneManager::QueueLoadWork([&] { return ++steps < 50; });
    Step();
    EXPECT_EQ(steps, 50);
    EXPECT_FALSE(SceneManager::HasLoadWork());
}

TEST(FontAtlas, AFullAtlasGrowsKeepingItsGlyphs)
{
    std::unique_ptr<Font> font = Font::FromFiles(Font::BuiltinFontFolder() / "LiberationSans-Regular.ttf");
    // Held by value, so the coordinates from before the growth remain for the comparison below.
    const Font::Glyph first = font->GetGlyph('A', Engine::FontStyle::Normal, 200);
    const int32_t size = font->Atlas().Width();
    // The glyph's picture: its coverage summed over its rectangle of the atlas.
    auto coverage = [&](const Font::Glyph& glyph)
    {
        const Engine::Texture2D& atlas = font->Atlas();
        const auto side = static_cast<float>(atlas.Width());
        uint64_t sum = 0;
        // One side scales both axes, which relies on a square atlas. A pixel has four values and
        // the last is summed: at width 512, pixel (3, 2) reads index (2 * 512 + 3) * 4 + 3 = 4111.
        for (auto y = static_cast<size_t>(glyph.uvMin.y * side);
             y < static_cast<size_t>(glyph.uvMax.y * side); ++y)
            for (auto x = static_cast<size_t>(glyph.uvMin.x * side);
                 x < static_cast<size_t>(glyph.uvMax.x * side); ++x)
                sum += atlas.Pixels()[(y * static_cast<size_t>(atlas.Width()) + x) * 4 + 3];
        return sum;
    };
    const uint64_t picture = coverage(first);
    // An empty picture would make the final comparison pass whatever the growth did.
    ASSERT_GT(picture, 0u);
    const uint32_t generation = font->AtlasGeneration();
    for (uint32_t c = 'B'; font->AtlasGeneration() == generation && c < 0x250; ++c)
        font->GetGlyph(c, Engine::FontStyle::Normal, 200);
    ASSERT_NE(font->AtlasGeneration(), generation) << "the atlas never filled";
    EXPECT_EQ(font->Atlas().Width(), 2 * size);
    const Font::Glyph& kept = font->GetGlyph('A', Engine::FontStyle::Normal, 200);
    // The glyph keeps its pixels while the side doubles, so its coordinates halve: pixel 128 is
    // 0.25 of 512 but 0.125 of 1024.
    EXPECT_FLOAT_EQ(kept.uvMin.x, first.uvMin.x * 0.5f);
    EXPECT_FLOAT_EQ(kept.uvMax.y, first.uvMax.y * 0.5f);
    EXPECT_EQ(kept.min, first.min);
    EXPECT_EQ(coverage(kept), picture) << "the glyph's picture stayed where its coordinates point";
}
} // namespace
