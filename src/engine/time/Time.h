#pragma once
#include <cstdint>

// Frame times of the running application, advanced by the frame loop. During FixedUpdate and the
// physics step, DeltaTime() is the fixed step.
namespace Engine::Time
{
float DeltaTime();
float UnscaledDeltaTime();
float TimeScale();
void SetTimeScale(float scale); // 0 stops scaled time; negative values are refused (std::invalid_argument)
// Seconds of scaled time since the start, as of this frame.
double Time();
double UnscaledTime();
// Seconds of real time since the start, read from the clock now (not frozen within a frame).
double RealtimeSinceStartup();
double TimeSinceLevelLoad();
float FixedDeltaTime();
void SetFixedDeltaTime(float seconds);
double FixedTime();
bool InFixedTimeStep();
int32_t FrameCount();
} // namespace Engine::Time

namespace Engine::Detail
{
struct TimeState
{
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    double levelLoadTime = 0.0;
    float fixedDeltaTime = 0.02f;
    double fixedTime = 0.0;
    bool inFixedStep = false;
    int32_t frameCount = 0;
};
TimeState& Times();
} // namespace Engine::Detail
