#pragma once
#include "engine/math/Types.h"

#include <cstdint>

namespace PXGameplay
{
// The object a ghost is replayed through: it applies the poses, acts on the recorded events, and says
// when the replay may move and how fast (rubber banding).
class IGhostPlayerInterface
{
public:
    virtual ~IGhostPlayerInterface() = default;
    virtual void SetRecordData(Engine::Vec3 position, Engine::Quat rotation) = 0;
    virtual void TriggerEvent(int32_t recordedEvent) = 0;
    virtual void Finish() = 0;
    virtual bool IsMoving() = 0;
    virtual float RubberbandingValue() = 0;
};
} // namespace PXGameplay
