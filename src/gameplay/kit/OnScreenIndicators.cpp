/*
 * Places a UI indicator for each registered world object every LateUpdate. The static calls go
 * through s_currentInstance, which Awake sets, so targets can only be added once an instance is
 * awake. AddTarget makes the indicator and its record; LateUpdate then settles camera and canvas
 * size once and lets PlaceIndicator handle each target: test visibility, fire callbacks, hide or
 * convert the position to canvas units, then move, turn and scale. m_targets and m_targetData run
 * in parallel, so index i must mean the same target in both.
 */
#include "gameplay/kit/OnScreenIndicators.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
bool OffScreen(Engine::Vec3 viewport)
{
    // Behind the camera the projection mirrors the point onto the screen; it is still out of sight.
    return viewport.x < 0.0f || viewport.x > 1.0f || viewport.y < 0.0f || viewport.y > 1.0f ||
           viewport.z < 0.0f;
}

// A point behind the camera projects mirrored through the screen's centre. Turning it back and
// pushing it out to the screen's border makes its indicator point the way the camera would turn.
Engine::Vec3 UnmirrorBehindCamera(Engine::Vec3 screen, float width, float height)
{
    // Centre minus point mirrors the point through the centre. On a 1000 by 500 screen, (600, 250)
    // gives (-100, 0); toEdge is then 0.2, the vector is stretched to (-505, 0), and the result is
    // (-5, 250), just past the left border.
    Engine::Vec2 fromCentre{width * 0.5f - screen.x, height * 0.5f - screen.y};
    if (std::abs(fromCentre.x) < 1e-3f && std::abs(fromCentre.y) < 1e-3f)
        fromCentre = {0.0f, -1.0f}; // straight behind: below the screen
    // The axis that reaches its border first decides the stretch, which keeps the direction
    // unchanged. The check above makes sure this is not zero.
    const float toEdge =
        std::max(std::abs(fromCentre.x) / (width * 0.5f), std::abs(fromCentre.y) / (height * 0.5f));
    // Just past the border, so the clamp below puts the indicator on the edge it points through.
    const Engine::Vec2 onBorder = fromCentre * (1.01f / toEdge);
    return {width * 0.5f + onBorder.x, height * 0.5f + onBorder.y, screen.z};
}
} // namespace

void OnScreenIndicators::AddTarget(Engine::GameObject& target, Callback enterScreenCallback,
                                   Callback exitScreenCallback)
{
    OnScreenIndicators* instance = s_currentInstance.Get();
    if (!instance)
        return;
    // Thrown before either list is touched, so a failed call leaves them the same length.
    if (!instance->m_indicatorModel)
        throw Engine::NullReferenceError("OnScreenIndicators: m_indicatorModel is not set; target \"" +
                                         target.Name() + "\" gets no indicator");
    Engine::GameObject& indicator =
        Engine::Instantiate(*instance->m_indicatorModel, &instance->Transform(), false);
    TargetData data;
    data.indicator = &indicator;
    data.enterScreenCallback = std::move(enterScreenCallback);
    data.exitScreenCallback = std::move(exitScreenCallback);
    instance->m_targets.emplace_back(&target);
    instance->m_targetData.push_back(std::move(data));
}

void OnScreenIndicators::RemoveTarget(const Engine::GameObject& target)
{
    OnScreenIndicators* instance = s_currentInstance.Get();
    if (!instance)
        return;
    std::vector<Engine::Ref<Engine::GameObject>>& targets = instance->m_targets;
    const auto found =
        std::find_if(targets.begin(), targets.end(),
                     [&](const Engine::Ref<Engine::GameObject>& t) { return t.Get() == &target; });
    if (found == targets.end())
        return;
    const auto index = found - targets.begin();
    // The indicator has to be destroyed before the erase, because the record holds the reference
    // used to reach it.
    Engine::Object::Destroy(instance->m_targetData[static_cast<size_t>(index)].indicator.Get());
    targets.erase(found);
    instance->m_targetData.erase(instance->m_targetData.begin() + index);
}

Engine::GameObject* OnScreenIndicators::IndicatorOf(const Engine::GameObject& target) const
{
    for (size_t i = 0; i < m_targets.size(); ++i)
        if (m_targets[i].Get() == &target)
            return m_targetData[i].indicator.Get();
    return nullptr;
}

int32_t OnScreenIndicators::ShownIndicators() const
{
    int32_t shown = 0;
    for (const TargetData& data : m_targetData)
        if (const Engine::GameObject* indicator = data.indicator.Get())
            shown += indicator->ActiveSelf() ? 1 : 0;
    return shown;
}

void OnScreenIndicators::Awake()
{
    const Engine::Vec2 screen{static_cast<float>(Engine::Screen::Width()),
                              static_cast<float>(Engine::Screen::Height())};
    // The largest glide per LateUpdate, taken from the screen diagonal: 1920 by 1080 has a
    // diagonal of about 2203, which gives about 11 units.
    m_moveSpeedScaled = Engine::Math::Magnitude(screen) * MOVE_SPEED;
    s_currentInstance = this;
}

void OnScreenIndicators::OnDestroy()
{
    // With several instances, a newer one may already have taken over, and destroying an older one
    // must not clear it.
    if (s_currentInstance.Get() == this)
        s_currentInstance.Reset();
}

void OnScreenIndicators::LateUpdate()
{
    if (m_targets.empty())
        return;
    // While hidden, PlaceIndicator is not run at all, so enter and exit callbacks wait as well
    // until Show is called.
    if (!s_showing)
    {
        for (TargetData& data : m_targetData)
            if (Engine::GameObject* indicator = data.indicator.Get())
                indicator->SetActive(false);
        return;
    }
    const Engine::Ref<Engine::Camera> camera = Engine::Camera::Main();
    if (!camera)
        return; // nothing in the world is seen, so nothing is off screen either
    const Engine::Canvas* canvas = GetComponentInParent<Engine::Canvas>();
    // Without a canvas above it, the pixel size stands in, which makes the pixel-to-canvas scaling
    // in PlaceIndicator a factor of one.
    const Engine::Vec2 canvasSize = canvas ? canvas->GetRectTransform().GetRect().Size()
                                           : Engine::Vec2{static_cast<float>(Engine::Screen::Width()),
                                                          static_cast<float>(Engine::Screen::Height())};
    for (size_t i = 0; i < m_targets.size(); ++i)
        PlaceIndicator(i, *camera, canvasSize);
}

void OnScreenIndicators::Project(const Engine::GameObject& target, TargetData& data,
                                 const Engine::Camera& camera) const
{
    const Engine::Vec3 forward = target.Transform().Forward();
    Engine::Vec3 point = target.Transform().Position();
    // If no point comes into view, the last one tried is still stored but projectionCalculated
    // stays false, so the walk is repeated on the next frame. With a step of 1 that is up to 1000
    // camera projections per frame for such a target.
    for (int32_t step = 0; step < MAX_ITERATIONS; ++step)
    {
        point += forward * m_projectionStep;
        if (!OffScreen(camera.WorldToViewportPoint(point)))
        {
            data.projectionCalculated = true;
            break;
        }
    }
    data.projectedPosition = point;
}

void OnScreenIndicators::PlaceIndicator(size_t i, const Engine::Camera& camera, Engine::Vec2 canvasSize)
{
    TargetData& data = m_targetData[i];
    Engine::GameObject* indicator = data.indicator.Get();
    if (!indicator)
        return;
    const Engine::GameObject* target = m_targets[i].Get();
    if (!target)
    {
        indicator->SetActive(false); // its object is gone: nothing to point at
        return;
    }
    Engine::Vec3 p = target->Transform().Position();
    const Engine::Vec3 viewport = camera.WorldToViewportPoint(p);
    if (OffScreen(viewport))
    {
        if (m_projectDirection)
        {
            // A found point is kept for as long as the target stays off screen, even if it moves
            // or turns; coming back on screen clears the flag and forces a new walk.
            if (!data.projectionCalculated)
                Project(*target, data, camera);
            p = data.projectedPosition;
        }
        // A target that starts off screen has not left it, so an exit needs an earlier entry.
        // Neither flag is ever cleared, which limits each callback to one call per target.
        if (data.onScreenNotified && !data.outOfScreenNotified)
        {
            data.outOfScreenNotified = true;
            if (data.exitScreenCallback)
                data.exitScreenCallback();
        }
        // Once the target has been seen, its indicator stays off whenever the target is off
        // screen; before the first sighting it still guides the player there.
        if (m_clearOnScreenExit && data.onceOnScreen)
        {
            indicator->SetActive(false);
            return;
        }
    }
    else
    {
        data.projectionCalculated = false;
        m_wasOnScreen = true;
        if (!data.onScreenNotified)
        {
            data.onScreenNotified = true;
            if (data.enterScreenCallback)
                data.enterScreenCallback();
        }
        data.onceOnScreen = true;
        // Either option keeps the indicator over a visible target. With both off, it serves only
        // targets that are out of view.
        if (!m_forceShowOnScreen && !m_clearOnScreenExit)
        {
            indicator->SetActive(false);
            return;
        }
    }

    const float width = static_cast<float>(Engine::Screen::Width());
    const float height = static_cast<float>(Engine::Screen::Height());
    Engine::Vec3 s = camera.WorldToScreenPoint(p);
    if (s.z < 0.0f)
        s = UnmirrorBehindCamera(s, width, height);
    // Offset from the centre as a share of the screen, so 0.5 is a border. It is taken before
    // clamping and keeps growing for targets farther out.
    const Engine::Vec2 n{(s.x - width * 0.5f) / width, (s.y - height * 0.5f) / height};
    // Pixels become canvas units, are held inside the margin and are then measured from the
    // centre. With a 2000 pixel screen, a 1000 unit canvas and a margin of 50, s.x = 1990 becomes
    // 995, is clamped to 950 and ends as 450.
    const float x =
        Engine::Math::Clamp(s.x * canvasSize.x / width, m_edgeBuffer, canvasSize.x - m_edgeBuffer) -
        canvasSize.x * 0.5f;
    const float y =
        Engine::Math::Clamp(s.y * canvasSize.y / height, m_edgeBuffer, canvasSize.y - m_edgeBuffer) -
        canvasSize.y * 0.5f;

    Engine::Transform& place = indicator->Transform();
    // A snap jumps straight to the goal and scale, while later placements approach them in limited
    // steps.
    const bool snap = m_wasOnScreen || !data.placed;
    const Engine::Vec3 goal{x, y, 0.0f};
    place.SetLocalPosition(snap ? goal
                                : Engine::Math::MoveTowards(place.LocalPosition(), goal, m_moveSpeedScaled));
    if (m_rotate)
    {
        // Measured from local up to the goal rather than to the gliding position, so the indicator
        // already points the final way while it is still moving. A goal straight to the right is a
        // quarter turn clockwise.
        const float angle = Engine::Math::SignedAngle({0.0f, 1.0f, 0.0f}, goal, {0.0f, 0.0f, 1.0f});
        place.SetLocalRotation(Engine::Math::AngleAxis(angle, {0.0f, 0.0f, 1.0f}));
    }
    if (m_scaleWithDistance)
    {
        // With scales from 1 to 2, an offset of 0.5 gives c = 1 and scale 2, 0.75 gives 1.5 and
        // 1.5, and 1 gives 2 and 1. The indicator is therefore largest for targets in or near view
        // and shrinks to the minimum farther out.
        const float c =
            Engine::Math::Clamp((m_maxScale - m_minScale) * DOUBLE_SCREEN_SIZE * Engine::Math::Magnitude(n),
                                m_minScale, m_maxScale);
        const Engine::Vec3 scale{m_maxScale - c + m_minScale};
        place.SetLocalScale(snap ? scale : Engine::Math::MoveTowards(place.LocalScale(), scale, SCALE_SPEED));
    }
    data.placed = true;
    indicator->SetActive(true);
    m_wasOnScreen = false;
}
