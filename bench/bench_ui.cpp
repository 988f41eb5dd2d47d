// UI costs: layout and mesh building of a canvas of 500 texts and 500 images when all are dirty, a
// frame's UI pass when nothing is, and measuring a 200-character text.
#include "engine/core/GameObject.h"
#include "engine/testing/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Sets the list's height as well as the number of rows, so images and texts each hold ROWS entries
// and are indexed by row number.
constexpr int ROWS = 500;

// A scrolling list: 500 rows, each an image with a text over it, stacked by a vertical layout.
struct ListCanvas
{
    // Declared first so that it exists before the constructor body creates objects and is
    // destroyed after the two vectors, whose raw pointers own nothing.
    Engine::Testing::World world{1.0 / 60.0, {720.0f, 1280.0f}};
    std::vector<Engine::Image*> images;
    std::vector<Engine::Text*> texts;

    // Builds Canvas, List, Row and Label as nested objects, with the image on the row and the text
    // on its child.
    ListCanvas()
    {
        using Engine::GameObject;
        GameObject& root = GameObject::Create("Canvas", nullptr, GameObject::TransformKind::Rect);
        root.AddComponent<Engine::CanvasScaler>();
        root.AddComponent<Engine::Canvas>();
        GameObject& list = GameObject::Create("List", &root.Transform(), GameObject::TransformKind::Rect);
        // The cast is unchecked: it holds because the object was created with TransformKind::Rect,
        // and the kind and the cast must change together.
        auto& listRect = static_cast<Engine::RectTransform&>(list.Transform());
        // Each row takes 56 units plus 4 of spacing, so 500 rows get 500 * 60 = 30000; the last
        // row needs no gap after it, which leaves 4 units over.
        listRect.SetSizeDelta({1000.0f, ROWS * 60.0f});
        auto& layout = list.AddComponent<Engine::VerticalLayoutGroup>();
        layout.SetSpacing(4.0f);
        layout.SetChildForceExpandHeight(false);
        layout.SetChildControlHeight(false); // rows keep their own height
        for (int i = 0; i < ROWS; ++i)
        {
            GameObject& row = GameObject::Create("Row", &list.Transform(), GameObject::TransformKind::Rect);
            static_cast<Engine::RectTransform&>(row.Transform()).SetSizeDelta({1000.0f, 56.0f});
            images.push_back(&row.AddComponent<Engine::Image>());
            GameObject& label =
                GameObject::Create("Label", &row.Transform(), GameObject::TransformKind::Rect);
            static_cast<Engine::RectTransform&>(label.Transform()).Stretch();
            auto& text = label.AddComponent<Engine::Text>();
            text.SetFontSize(36);
            text.SetAlignment(Engine::TextAnchor::MiddleLeft);
            text.SetText("Level " + std::to_string(i + 1) + " - best 12,345");
            texts.push_back(&text);
        }
        world.Step(2); // glyphs rasterised, everything built once
    }
};

// Only Layout() is timed: building the strings and calling the setters happen while the clock is
// paused.
void BM_LayoutAndMeshesAllDirty(benchmark::State& state)
{
    ListCanvas list;
    Engine::UISystem& ui = *Engine::UISystem::Current();
    int flip = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        // New texts and colours everywhere: every text lays out again, every row re-lays and every
        // graphic rebuilds its geometry.
        ++flip;
        // flip is already 1 on the first pass, so the texts change from the constructor's "12,345"
        // to "54,321"; starting on an even value would set the strings they already hold.
        for (int i = 0; i < ROWS; ++i)
        {
            // Both endings have the same length, so every pass lays out the same number of
            // characters.
            list.texts[static_cast<size_t>(i)]->SetText("Level " + std::to_string(i + 1) +
                                                        (flip % 2 ? " - best 54,321" : " - best 12,345"));
            list.images[static_cast<size_t>(i)]->SetColor(flip % 2 ? Engine::Color(0.9f, 0.9f, 1.0f)
                                                                   : Engine::Color::White());
        }
        state.ResumeTiming();
        ui.Layout();
    }
    // Read once after the loop, so it is the size of the first canvas mesh as last built, not a
    // sum over passes.
    state.counters["vertices"] = static_cast<double>(ui.CanvasMeshes()[0]->vertices.size());
}
BENCHMARK(BM_LayoutAndMeshesAllDirty)->Unit(benchmark::kMillisecond);

// Relies on the constructor's two steps having built everything; Layout() is called directly and
// nothing is changed between passes.
void BM_LayoutNothingDirty(benchmark::State& state)
{
    ListCanvas list;
    Engine::UISystem& ui = *Engine::UISystem::Current();
    for (auto _ : state)
        ui.Layout();
    state.counters["rebuilds"] = static_cast<double>(ui.MeshRebuildCount());
}
BENCHMARK(BM_LayoutNothingDirty)->Unit(benchmark::kMicrosecond);

// The string is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const std::string& TwoHundredCharacters()
{
    static const std::string text =
        "The saw bites into the ring and the chips fly: hold to cut, lift to stop, and mind the knots "
        "that wait under the bark. Every ring you clear adds to your score; <b>perfect</b> cuts count twice, "
        "always!!";
    return text;
}

// One pass covers a width and a height measurement, so the reported time is for the pair.
void BM_MeasureText(benchmark::State& state)
{
    Engine::TextGenerator generator;
    Engine::TextGenerationSettings settings;
    settings.font = &Engine::Font::Default();
    settings.fontSize = 40;
    settings.generationExtents = {900.0f, 600.0f};
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(generator.GetPreferredWidth(TwoHundredCharacters(), settings));
        benchmark::DoNotOptimize(generator.GetPreferredHeight(TwoHundredCharacters(), settings));
    }
    // size() counts the bold tags too, seven characters of markup.
    state.counters["characters"] = static_cast<double>(TwoHundredCharacters().size());
}
BENCHMARK(BM_MeasureText)->Unit(benchmark::kMicrosecond);

// The font size is left for Populate to choose between 5 and 100 within a 900 by 300 box, so
// FontSizeUsed() is read after it.
void BM_MeasureTextBestFit(benchmark::State& state)
{
    Engine::TextGenerator generator;
    Engine::TextGenerationSettings settings;
    settings.font = &Engine::Font::Default();
    settings.generationExtents = {900.0f, 300.0f};
    settings.resizeTextForBestFit = true;
    settings.resizeTextMinSize = 5;
    settings.resizeTextMaxSize = 100;
    for (auto _ : state)
    {
        generator.Populate(TwoHundredCharacters(), settings, false);
        benchmark::DoNotOptimize(generator.FontSizeUsed());
    }
}
BENCHMARK(BM_MeasureTextBestFit)->Unit(benchmark::kMicrosecond);
} // namespace

// Supplies main(), which runs the benchmarks that the BENCHMARK lines registered during static
// initialisation.
BENCHMARK_MAIN();
