// Levels headless with the null renderer. First the scripted finger plays twelve levels in a row (level
// changes included) and the worst frame of the whole run is printed. Then, from where it ends, each level
// in turn is made the next one and the game loads its stage (the clearing, the level's stump, the forest)
// over a fresh game scene, unloading the previous stage first: each change's worst frame and frame
// count, and the worst frame of all of them.
#include "GameBench.h"
#include "game/Autoplay.h"
#include "game/GameManager.h"
#include "gameplay/levels/SceneHandler.h"
#include "gameplay/progress/GameProgressManager.h"

#include "engine/core/Application.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/World.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace
{
constexpr int32_t LEVELS = 12;
constexpr int32_t ROUNDS = 3;       // every level's change is timed this many times; the worst is kept
constexpr int32_t MAX_FRAMES = 600; // a change that takes longer has failed

double StepMs()
{
    const auto start = std::chrono::steady_clock::now();
    Engine::Application::Step();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int main()
{
    Bench::RegisterGame();
    Engine::Testing::World world(1.0 / 60.0);
    Bench::LoadBootScene();
    {
        Autoplay autoplay(LEVELS);
        // The first frame starts the game (the start screen, the game scene and the first stage).
        autoplay.BeforeFrame();
        const double firstFrame = StepMs();
        double worstPlay = 0.0;
        int64_t frames = 1, worstFrame = 0;
        while (!autoplay.Done())
        {
            autoplay.BeforeFrame();
            const double ms = StepMs();
            if (ms > worstPlay)
            {
                worstPlay = ms;
                worstFrame = frames;
            }
            ++frames;
        }
        std::printf(
            "%d levels played in %lld frames, every reveal reached: %s; first frame %.3f ms, worst frame "
            "after it %.3f ms (frame %lld)\n",
            LEVELS, static_cast<long long>(frames), autoplay.RevealReached() ? "yes" : "no", firstFrame,
            worstPlay, static_cast<long long>(worstFrame));
        if (!autoplay.RevealReached())
            return 1;
    }

    double worst = 0.0;
    for (int32_t level = 0; level < LEVELS; ++level)
    {
        double levelWorst = 0.0;
        int32_t frames = 0;
        std::string stump;
        for (int32_t round = 0; round < ROUNDS; ++round)
        {
            // Another level first, so this level's stage is loaded afresh every round.
            PXGameplay::GameProgressManager::Instance()->OverrideLevel(round % 2 == 0 ? level
                                                                                      : LEVELS + level);
            GameManager::Instance()->LoadGameScene(GameManager::GameSceneUse::Backdrop);
            frames = 0;
            do
            {
                levelWorst = std::max(levelWorst, StepMs());
                ++frames;
            } while (!GameManager::Instance()->StageReady() && frames < MAX_FRAMES);
            for (int i = 0; i < 3; ++i) // the frames after: the first updates of the new objects
                levelWorst = std::max(levelWorst, StepMs());
            if (frames >= MAX_FRAMES)
            {
                std::printf("level %d: the stage did not load within %d frames\n", level, MAX_FRAMES);
                return 1;
            }
            const auto& names = PXGameplay::SceneHandler::Instance()->GetLoadedSceneNames(
                GameManager::Instance()->StageLevel());
            stump = names.size() > 1 ? names[1] : "?";
        }
        std::printf("level %2d (%s): worst frame %.3f ms, stage ready after %d frames\n", level,
                    stump.c_str(), levelWorst, frames);
        worst = std::max(worst, levelWorst);
    }
    std::printf("worst frame of a level change (stage of three scenes loaded, previous unloaded, fresh game "
                "scene): %.3f ms\n",
                worst);
    return 0;
}
