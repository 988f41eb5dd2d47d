#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/PersistentEvent.h"
#include "engine/math/Types.h"

// Recognises quick straight swipes of the primary pointer in the four screen directions; a slow,
// short or diagonal stroke raises nothing.
class SwipeDetector : public Engine::Behaviour
{
    ENGINE_TYPE(SwipeDetector, Engine::Behaviour)

public:
    Engine::PersistentEvent& OnSwipeUp() { return m_onSwipeUp; }
    Engine::PersistentEvent& OnSwipeDown() { return m_onSwipeDown; }
    Engine::PersistentEvent& OnSwipeLeft() { return m_onSwipeLeft; }
    Engine::PersistentEvent& OnSwipeRight() { return m_onSwipeRight; }

protected:
    void Update() override;

private:
    float m_maxAngleDiff = 45.0f;           // designer-set, degrees
    float m_minDist = 60.0f;                // designer-set, pixels
    float m_minSpeed = 1500.0f;             // designer-set, pixels per second
    Engine::PersistentEvent m_onSwipeUp;    // designer-set
    Engine::PersistentEvent m_onSwipeDown;  // designer-set
    Engine::PersistentEvent m_onSwipeLeft;  // designer-set
    Engine::PersistentEvent m_onSwipeRight; // designer-set
    Engine::Vec2 m_startPos{0.0f};
    float m_mouseDownTime = 0.0f;
    ENGINE_FIELDS(m_maxAngleDiff, m_minDist, m_minSpeed, m_onSwipeUp, m_onSwipeDown, m_onSwipeLeft,
                  m_onSwipeRight)
};
