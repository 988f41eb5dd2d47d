#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Text;
}

// Shows "FPS: " and the mean frame rate of the last 30 frames (at most two decimals) in the text on
// its object, measured on the wall clock.
class FrameCounterWidget : public Engine::Behaviour
{
    ENGINE_TYPE(FrameCounterWidget, Engine::Behaviour)

public:
    static constexpr size_t MAX_SAMPLES = 30;

protected:
    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::Text> m_text;
    int64_t m_lastTime = 0;   // epoch milliseconds of the last sample
    std::vector<float> m_fps; // newest first
    int32_t m_framesSinceSample = 0;
};
