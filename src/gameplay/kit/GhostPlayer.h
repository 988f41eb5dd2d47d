#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"
#include "gameplay/kit/GhostData.h"

#include <cstdint>
#include <optional>

namespace Engine
{
class Component;
}

namespace PXGameplay
{
class IGhostPlayerInterface;

// Replays a ghost through a controller: interpolated poses at the recorded rate (sped up by the
// controller's rubber banding when that is on), the recorded events, and a blend from where the
// object stood at reset during the first seconds.
class GhostPlayer : public Engine::Behaviour
{
    ENGINE_TYPE(PXGameplay::GhostPlayer, Engine::Behaviour)

public:
    static inline Engine::Event<> GhostReset;
    static void SendGhostResetEvent();

    // Takes the manager's next shuffled ghost.
    void StartPlayBack();
    void StartPlayback(std::optional<GhostData> ghostData);
    // The controller must be a component (so its end is seen): others throw Engine::InvalidOperationError.
    void RegisterAiController(IGhostPlayerInterface& ai);
    // Kept as the game has always had it: the top speed stays 1 whatever is asked.
    void SetSpeedModifier(float a) { m_topSpeedModifier = 1.0f; }

    bool HasData() const { return m_ghostData.has_value(); }
    float PlaybackTime() const { return m_time; }
    float RubberBandSpeedControl() const { return m_rubberBandSpeedControl; }
    void SetFixedUpdate(bool fixed) { m_fixedUpdate = fixed; }
    void SetLerpTime(float seconds) { m_lerpTime = seconds; }

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnGhostReset();
    void Step(float delta);
    IGhostPlayerInterface* Controller() const;

    Engine::Ref<Engine::Component> m_aiController;
    std::optional<GhostData> m_ghostData;
    Engine::Vec3 m_initialPos{0.0f};
    float m_rubberBandSpeedControl = 1.0f;
    float m_time = 0.0f;
    int32_t m_lastFrame = 0;
    float m_topSpeedModifier = 1.0f;
    float m_lerpTime = 3.0f;   // designer-set
    bool m_fixedUpdate = true; // designer-set
    bool m_doRubberBanding = false;
    ENGINE_FIELDS(m_lerpTime, m_fixedUpdate)
};
} // namespace PXGameplay
