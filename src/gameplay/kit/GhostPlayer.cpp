/*
 * Advances a replay clock once per tick and turns it into a pose between two recorded frames,
 * which is handed to the registered controller. FixedUpdate and LateUpdate both lead to Step, and
 * m_fixedUpdate picks which of them drives it. Step does nothing until ghost data is loaded and a
 * live controller reports that it is moving. The static GhostReset event rewinds each subscribed
 * player together, while loading data leaves the clock alone.
 */
#include "gameplay/kit/GhostPlayer.h"

#include "engine/core/Component.h"
#include "engine/core/Errors.h"
#include "engine/math/Math.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "gameplay/kit/GhostManager.h"
#include "gameplay/kit/IGhostPlayerInterface.h"

#include <cmath>

namespace PXGameplay
{
void GhostPlayer::SendGhostResetEvent()
{
    GhostReset.Send();
}

void GhostPlayer::Awake()
{
    GhostReset.Add({this, &GhostPlayer::OnGhostReset});
}

void GhostPlayer::OnDestroy()
{
    GhostReset.Remove({this, &GhostPlayer::OnGhostReset});
}

void GhostPlayer::Start()
{
    OnGhostReset();
}

void GhostPlayer::OnGhostReset()
{
    m_time = 0.0f;
    m_lastFrame = 0;
    // The start blend in Step begins here, so the object must already stand at its starting place
    // when the reset is sent.
    m_initialPos = Transform().Position();
    m_doRubberBanding = GhostManager::RubberBandingOnPlay();
}

void GhostPlayer::StartPlayBack()
{
    m_ghostData = GhostManager::Instance()->LoadRandomGhostData();
}

void GhostPlayer::StartPlayback(std::optional<GhostData> ghostData)
{
    m_ghostData = std::move(ghostData);
}

void GhostPlayer::RegisterAiController(IGhostPlayerInterface& ai)
{
    auto* component = dynamic_cast<Engine::Component*>(&ai);
    if (!component)
        throw Engine::InvalidOperationError("GhostPlayer on \"" + GameObject().Name() +
                                            "\": the controller is not a component");
    m_aiController = component;
}

IGhostPlayerInterface* GhostPlayer::Controller() const
{
    // The cast is repeated on each call because only the component reference is stored; a null
    // reference casts to null, which Step treats as no controller.
    return dynamic_cast<IGhostPlayerInterface*>(m_aiController.Get());
}

void GhostPlayer::FixedUpdate()
{
    if (m_fixedUpdate)
        Step(Engine::Time::FixedDeltaTime());
}

void GhostPlayer::LateUpdate()
{
    if (!m_fixedUpdate)
        Step(Engine::Time::DeltaTime());
}

void GhostPlayer::Step(float delta)
{
    IGhostPlayerInterface* ai = Controller();
    if (!m_ghostData || !ai || !ai->IsMoving())
        return;
    const float speed = (m_doRubberBanding ? ai->RubberbandingValue() : 1.0f) * m_topSpeedModifier;
    m_rubberBandSpeedControl = speed;
    // A controller slowing below zero would run the replay backwards off its first frame.
    m_time = std::max(m_time + speed * delta, 0.0f);
    const std::vector<Frame>& frames = m_ghostData->m_frames;
    const float f = m_time * m_ghostData->m_frameRate;
    const int32_t last = static_cast<int32_t>(frames.size()) - 1;
    // The last frame only serves as an end point: with 10 frames, f = 8.9 blends frames 8 and 9,
    // and f = 9 finishes. An empty recording gives last = -1 and finishes at once, and the negated
    // test also catches a NaN, so the indexing below stays in range.
    if (!(f < static_cast<float>(last)))
    {
        ai->Finish();
        m_ghostData.reset();
        return;
    }
    const int32_t b = static_cast<int32_t>(f);
    const Frame& from = frames[static_cast<size_t>(b)];
    const Frame& to = frames[static_cast<size_t>(b + 1)];
    // Several steps can fall between the same two frames, and m_lastFrame keeps them from firing
    // the events again.
    if (b > m_lastFrame)
    {
        // Only frame b + 1 is looked at: events of frames a long step jumps over are not fired.
        int32_t mask = to.frameEvent;
        // Each set bit is one event number: a mask of 5 triggers 0 and then 2. The bound of 32
        // ends the loop for a negative mask, which never shifts down to zero.
        for (int32_t k = 0; k < 32 && mask != 0; ++k, mask >>= 1)
            if (mask & 1)
                ai->TriggerEvent(k);
        m_lastFrame = b;
    }
    const float within = f - static_cast<float>(b);
    Engine::Vec3 position = Engine::Math::Lerp(from.position, to.position, within);
    const Engine::Quat rotation = Engine::Math::Lerp(from.rotation, to.rotation, within);
    // Only the position is blended, and by replay time, so rubber banding shortens or stretches
    // it: at 1.5 of 3 seconds the object is halfway between its reset position and the recorded
    // one. A lerp time of zero never enters here, so it is never divided by.
    if (m_time < m_lerpTime)
        position = Engine::Math::Lerp(m_initialPos, position, m_time / m_lerpTime);
    ai->SetRecordData(position, rotation);
}
} // namespace PXGameplay
