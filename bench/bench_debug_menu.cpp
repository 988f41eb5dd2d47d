// The log viewer's hot paths: a line logged with the "Logger" page open (wrapping and the window
// included), a line logged with the menu closed, showing a window, and a search over the lines.
#include "debug_menu/DebugLogger.h"
#include "debug_menu/DebugLoggerDebugPage.h"
#include "debug_menu/DebugMenuCreatorTool.h"
#include "debug_menu/PellixDebugMenu.h"
#include "engine/core/Log.h"
#include "engine/testing/World.h"
#include "framework/FrameworkTypes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{
// Sets up a world with the debug menu for the benchmarks below, which time logging, wrapping,
// showing a window and searching. Each of them builds its own Viewer outside the timed loop. The
// logging runs send lines through Engine::Log and step the world between batches, while the others
// call the page, its logger or a line store directly. Console output is off for the Viewer's
// lifetime, so terminal speed doesn't enter the figures.
struct Viewer
{
    Viewer()
    {
        PXCore::RegisterFrameworkTypes();
        Engine::Log::SetConsoleEnabled(false);
        world = std::make_unique<Engine::Testing::World>();
        menu = &PXDebug::DebugMenuCreatorTool::CreateDebugMenu();
        world->Step(4);
        // The page is picked by position, so a change in the order of the pages must be matched
        // here; a page of another type would give null. The frames stepped above come before this
        // lookup.
        page = dynamic_cast<PXDebug::DebugLoggerDebugPage*>(menu->Pages()[3].Get());
    }
    ~Viewer() { Engine::Log::SetConsoleEnabled(true); }

    // Held by pointer so that the constructor can register the types first; a plain member would
    // be built before the constructor's body runs.
    std::unique_ptr<Engine::Testing::World> world;
    PXDebug::PellixDebugMenu* menu = nullptr;
    PXDebug::DebugLoggerDebugPage* page = nullptr;
};

std::string Message(int64_t i)
{
    // The number makes each line different and gives the search below something rare to find.
    return "SAVE_DATA :: bucket " + std::to_string(i) +
           " written to disk, compressed True, Save() took 0.2 ms";
}

// 100,000 lines a run, 100 a frame, so the cap's trimming and the frames' refreshes are in the figure.
constexpr int LINES_PER_FRAME = 100;

void LogWithViewerOpen(benchmark::State& state)
{
    Viewer viewer;
    viewer.menu->OpenPage("Logger");
    viewer.world->Step(1);
    // Runs on across iterations, so the three of them log 300,000 different lines, 0 to 299,999.
    int64_t i = 0;
    for (auto _ : state)
        for (int n = 0; n < 100000; ++n)
        {
            Engine::Log::Info(Message(i++));
            // True at n = 99, 199 and so on up to 99,999: 1,000 timed frames an iteration, the
            // last one right after the last line.
            if (n % LINES_PER_FRAME == LINES_PER_FRAME - 1)
                viewer.world->Step(1);
        }
    state.SetItemsProcessed(state.iterations() * 100000);
    state.counters["lines kept"] = static_cast<double>(
        viewer.page->Logger()->GetLoggerText(*viewer.page->LoggerText())->LoggerLines().size());
}
BENCHMARK(LogWithViewerOpen)->Unit(benchmark::kMillisecond)->Iterations(3);

void LogWithMenuClosed(benchmark::State& state)
{
    // The page is never opened here, so the gap to the run above is the price of having it on
    // show.
    Viewer viewer;
    int64_t i = 0;
    for (auto _ : state)
        for (int n = 0; n < 100000; ++n)
        {
            Engine::Log::Info(Message(i++));
            if (n % LINES_PER_FRAME == LINES_PER_FRAME - 1)
                viewer.world->Step(1);
        }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(LogWithMenuClosed)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same lines and frames with no debug menu at all, to set the two above against.
void LogWithoutMenu(benchmark::State& state)
{
    // There is no Viewer to register the types and switch the console off and on again, so this
    // function does both itself.
    PXCore::RegisterFrameworkTypes();
    Engine::Log::SetConsoleEnabled(false);
    Engine::Testing::World world;
    int64_t i = 0;
    for (auto _ : state)
        for (int n = 0; n < 100000; ++n)
        {
            Engine::Log::Info(Message(i++));
            if (n % LINES_PER_FRAME == LINES_PER_FRAME - 1)
                world.Step(1);
        }
    state.SetItemsProcessed(state.iterations() * 100000);
    Engine::Log::SetConsoleEnabled(true);
}
BENCHMARK(LogWithoutMenu)->Unit(benchmark::kMillisecond)->Iterations(3);

// Wrapping and styling alone: one display's share of a line.
void WrapAndStyle(benchmark::State& state)
{
    Viewer viewer;
    // A separate store built from the page's text; lines go straight into it, past the log and the
    // page.
    PXDebug::DebugLoggerText lines(*viewer.page->LoggerText());
    int64_t i = 0;
    for (auto _ : state)
        lines.AddString("[00:01] <b><color=#fafafa>Log</color></b> " + Message(i++));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(WrapAndStyle);

void ShowWindow(benchmark::State& state)
{
    Viewer viewer;
    viewer.menu->OpenPage("Logger");
    for (int n = 0; n < 50000; ++n)
        Engine::Log::Info(Message(n));
    Engine::Text& text = *viewer.page->LoggerText();
    // Flipped before each call, so the window jumps to the other end every time and the figure is
    // the mean of both directions.
    bool top = false;
    for (auto _ : state)
    {
        if ((top = !top))
            viewer.page->Logger()->DisplayFirstLogs(text);
        else
            viewer.page->Logger()->DisplayLastLogs(text);
    }
}
BENCHMARK(ShowWindow)->Unit(benchmark::kMicrosecond);

void SearchFiftyThousandLines(benchmark::State& state)
{
    Viewer viewer;
    viewer.menu->OpenPage("Logger");
    for (int n = 0; n < 50000; ++n)
        Engine::Log::Info(Message(n));
    bool word = false;
    // The terms alternate, so no search repeats the one before it. Letter case aside, the first
    // fits 4999 and 49990 to 49999, 11 of the 50,000 messages, and the second fits all of them;
    // the figure averages the two.
    for (auto _ : state)
        viewer.page->SetSearch((word = !word) ? "BUCKET 4999" : "compressed true");
}
BENCHMARK(SearchFiftyThousandLines)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
