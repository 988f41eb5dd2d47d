#pragma once
#include "engine/core/Behaviour.h"
#include "gameplay/kit/IGhostPlayerInterface.h"

#include <cstdint>

namespace PXGameplay
{
// The showcase's replayed leader: a translucent copy that takes the ghost's poses, bobs on its
// recorded hops, and is shown only while a replay runs.
class KitGhostCopy : public Engine::Behaviour, public IGhostPlayerInterface
{
    ENGINE_TYPE(PXGameplay::KitGhostCopy, Engine::Behaviour)

public:
    void SetRecordData(Engine::Vec3 position, Engine::Quat rotation) override;
    void TriggerEvent(int32_t recordedEvent) override;
    void Finish() override;
    bool IsMoving() override { return m_playing; }
    float RubberbandingValue() override { return 1.0f; }

    void BeginReplay();
    bool Playing() const { return m_playing; }
    int32_t EventsSeen() const { return m_eventsSeen; }

protected:
    void Awake() override;

private:
    void Show(bool shown);

    bool m_playing = false;
    int32_t m_eventsSeen = 0;
};
} // namespace PXGameplay
