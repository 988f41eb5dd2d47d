#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Types.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Engine
{
class Camera;
}

// Keeps one indicator per registered world object on the UI: while the object is off screen its
// indicator sits at the nearest screen edge, inside a margin, pointing at it; on screen it is hidden
// or shown over it. Each target can report its first entry to the screen and its first exit after
// that. The most recently created instance serves the static interface.
class OnScreenIndicators : public Engine::Behaviour
{
    ENGINE_TYPE(OnScreenIndicators, Engine::Behaviour)

public:
    static constexpr int32_t MAX_ITERATIONS = 1000;
    static constexpr float SCALE_SPEED = 0.05f;
    static constexpr float MOVE_SPEED = 0.005f;
    static constexpr float DOUBLE_SCREEN_SIZE = 2.0f;

    using Callback = std::function<void()>;

    struct TargetData
    {
        Engine::Ref<Engine::GameObject> indicator;
        bool projectionCalculated = false;
        bool onceOnScreen = false;
        Engine::Vec3 projectedPosition{0.0f};
        bool onScreenNotified = false;
        bool outOfScreenNotified = false;
        Callback enterScreenCallback;
        Callback exitScreenCallback;
        // A new indicator has no earlier place to glide from, so its first placement is immediate.
        bool placed = false;
    };

    // Ignored when there is no instance.
    static void AddTarget(Engine::GameObject& target, Callback enterScreenCallback = {},
                          Callback exitScreenCallback = {});
    // A target that is not listed changes nothing.
    static void RemoveTarget(const Engine::GameObject& target);
    static void Show() { s_showing = true; }
    static void Hide() { s_showing = false; }
    static bool Showing() { return s_showing; }
    static Engine::Ref<OnScreenIndicators> CurrentInstance() { return s_currentInstance; }

    // The indicator of a listed target; none for any other object.
    Engine::GameObject* IndicatorOf(const Engine::GameObject& target) const;
    // How many indicators are switched on now.
    int32_t ShownIndicators() const;
    float MoveSpeedScaled() const { return m_moveSpeedScaled; }

    void SetIndicatorModel(Engine::Ref<Engine::GameObject> model) { m_indicatorModel = model; }
    void SetRotate(bool rotate) { m_rotate = rotate; }
    void SetForceShowOnScreen(bool force) { m_forceShowOnScreen = force; }
    void SetClearOnScreenExit(bool clear) { m_clearOnScreenExit = clear; }
    void SetProjectDirection(bool project, float step)
    {
        m_projectDirection = project;
        m_projectionStep = step;
    }
    void SetScaleWithDistance(bool scale, float minScale, float maxScale)
    {
        m_scaleWithDistance = scale;
        m_minScale = minScale;
        m_maxScale = maxScale;
    }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void PlaceIndicator(size_t i, const Engine::Camera& camera, Engine::Vec2 canvasSize);
    // Walks from the target along its forward direction until a point is on screen.
    void Project(const Engine::GameObject& target, TargetData& data, const Engine::Camera& camera) const;

    Engine::Ref<Engine::GameObject> m_indicatorModel; // designer-set
    bool m_rotate = false;                            // designer-set
    bool m_forceShowOnScreen = false;                 // designer-set
    bool m_clearOnScreenExit = false;                 // designer-set
    bool m_projectDirection = false;                  // designer-set
    bool m_scaleWithDistance = false;                 // designer-set
    float m_edgeBuffer = 50.0f;                       // designer-set, canvas units
    float m_projectionStep = 1.0f;                    // designer-set, world units
    float m_maxScale = 2.0f;                          // designer-set
    float m_minScale = 1.0f;                          // designer-set
    float m_moveSpeedScaled = 0.0f;
    bool m_wasOnScreen = false;
    static inline bool s_showing = true;
    static inline Engine::Ref<OnScreenIndicators> s_currentInstance;
    std::vector<TargetData> m_targetData;
    std::vector<Engine::Ref<Engine::GameObject>> m_targets;
    ENGINE_FIELDS(m_indicatorModel, m_rotate, m_forceShowOnScreen, m_clearOnScreenExit, m_projectDirection,
                  m_scaleWithDistance, m_edgeBuffer, m_projectionStep, m_maxScale, m_minScale)
};
