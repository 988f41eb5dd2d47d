// The whole play headless with the null renderer, driven by the scripted finger: the CPU cost of each
// frame (framework, game, physics, animation, UI), its median over the frames with pieces in the air,
// and the heap allocations of frames in which nothing is released or destroyed.
#include "Allocations.h"
#include "GameBench.h"
#include "game/Autoplay.h"
#include "game/Sliceable.h"
#include "game/Stump.h"

#include "engine/core/Application.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
int32_t PiecesReleased()
{
    int32_t released = 0;
    if (auto stump = Engine::Object::FindObjectOfType<Stump>())
        for (int32_t i = 0; i < stump->SliceCount(); ++i)
            if (Sliceable* slice = stump->GetSlice(i).Get())
                released += slice->ReleasedCount();
    return released;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main()
{
    Bench::RegisterGame();
    Engine::Testing::World world(1.0 / 60.0);
    const double bootMs = Bench::LoadBootScene();
    Autoplay autoplay;
    // STUMPCUT_TRACE_QUIET_ALLOCATIONS=1 writes the stack of every allocation in a quiet frame to stderr.
    const bool traceQuiet = std::getenv("STUMPCUT_TRACE_QUIET_ALLOCATIONS") != nullptr;

    std::vector<double> allFrames, piecesInAir;
    int64_t quietFrames = 0, quietAllocations = 0, maxQuiet = 0;
    int32_t releasedBefore = 0;
    int32_t lastRelease = -1000;
    for (int frame = 0; frame < 6000 && !autoplay.Done(); ++frame)
    {
        autoplay.BeforeFrame();
        const bool mayBeQuiet = frame - lastRelease > 210 && frame > 300;
        if (traceQuiet && mayBeQuiet)
        {
            std::fprintf(stderr, "frame %d\n", frame);
            Bench::SetAllocationTracing(true);
        }
        const int64_t allocationsBefore = Bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        Engine::Application::Step();
        Bench::SetAllocationTracing(false);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const int64_t allocations = Bench::AllocationCount() - allocationsBefore;

        const int32_t released = PiecesReleased();
        if (released != releasedBefore)
            lastRelease = frame;
        releasedBefore = released;
        allFrames.push_back(ms);
        // Pieces fly for 3 s after their release; frames in that window have pieces in the air.
        const bool inAir = frame - lastRelease < 180;
        if (inAir)
            piecesInAir.push_back(ms);
        // A quiet frame: no release within the last 3.5 s, so nothing is being destroyed either.
        if (frame - lastRelease > 210 && frame > 300)
        {
            ++quietFrames;
            quietAllocations += allocations;
            maxQuiet = std::max(maxQuiet, allocations);
        }
    }
    std::printf("frames: %zu, reveal reached: %s\n", allFrames.size(),
                autoplay.RevealReached() ? "yes" : "no");
    std::printf(
        "median frame CPU: %.3f ms (all frames), %.3f ms (frames with pieces in the air, %zu of them)\n",
        Median(allFrames), Median(piecesInAir), piecesInAir.size());
    // The boot scene loads whole before the first frame, laid out and with its physics world: start-up.
    std::printf("boot scene load (before frame 0, part of the start-up): %.3f ms\n", bootMs);
    std::printf("max frame CPU: %.3f ms\n", *std::max_element(allFrames.begin(), allFrames.end()));
    // The first frame lays out and draws the start screen for the first time: part of the start-up.
    if (allFrames.size() > 1)
    {
        const auto worst = std::max_element(allFrames.begin() + 1, allFrames.end());
        std::printf(
            "max frame CPU after the first: %.3f ms (frame %td); frames over 2 ms: %td\n", *worst,
            worst - allFrames.begin(),
            std::count_if(allFrames.begin() + 1, allFrames.end(), [](double ms) { return ms > 2.0; }));
    }
    std::printf("quiet frames: %lld, heap allocations in them: %lld (%.2f a frame, at most %lld in one)\n",
                static_cast<long long>(quietFrames), static_cast<long long>(quietAllocations),
                quietFrames ? static_cast<double>(quietAllocations) / static_cast<double>(quietFrames) : 0.0,
                static_cast<long long>(maxQuiet));
    std::printf("%s\n", autoplay.Report().Summary().c_str());
    return autoplay.RevealReached() ? 0 : 1;
}
