/*
 * Each frame the current system polls the fingers, raycasts for the object under each one and
 * turns what changed into handler calls. What a gesture must remember lives in that finger's
 * PointerEventData: the press fills it, moves and drags read and alter it, and the release clears
 * the pressed and dragged targets. The order of calls is part of the contract: enter comes before
 * down, up before click or drop, and drop before end drag. Handlers run in the middle of these
 * steps and see the data as it stands then.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cstdint>

namespace Engine
{
namespace
{
constexpr float DOUBLE_CLICK_TIME = 0.3f;

// In order of enabling, with the current system last.
std::vector<Ref<EventSystem>>& Systems()
{
    static std::vector<Ref<EventSystem>> systems;
    return systems;
}

// The nearest object that is, or is above, both a and b; two siblings give their parent, and an
// object and its own child give the object. Null when either is null or they share no ancestor.
Engine::GameObject* CommonRoot(Engine::GameObject* a, Engine::GameObject* b)
{
    for (Engine::GameObject* x = a; x; x = x->ParentObject())
        for (Engine::GameObject* y = b; y; y = y->ParentObject())
            if (x == y)
                return x;
    return nullptr;
}
} // namespace

EventSystem* EventSystem::Current()
{
    auto& systems = Systems();
    // Trims dead entries from the end only; those further down go when they surface or when a
    // system is enabled or disabled.
    while (!systems.empty() && !systems.back())
        systems.pop_back();
    return systems.empty() ? nullptr : systems.back().Get();
}

void EventSystem::OnEnable()
{
    // Set at each enable because OnDisable resets the pointer data, ids included.
    for (int32_t i = 0; i < InputState::MAX_FINGERS; ++i)
        m_pointers[static_cast<size_t>(i)].pointerId = i;
    // A version no rebuild count will reach, so the first look at each finger is not skipped as
    // unchanged.
    m_lookedAt.fill(UINT64_MAX);
    // Removing the old entry before appending keeps the list free of duplicates and makes a
    // re-enabled system the latest.
    std::erase_if(Systems(), [this](const Ref<EventSystem>& s) { return !s || s.Get() == this; });
    Systems().emplace_back(this);
}

void EventSystem::OnDisable()
{
    // Leaves the list first, so exit handlers called below no longer find this system as current.
    std::erase_if(Systems(), [this](const Ref<EventSystem>& s) { return !s || s.Get() == this; });
    for (PointerEventData& data : m_pointers)
    {
        // Must come before the reset, which wipes the list of hovered objects that still need
        // their exit.
        HandlePointerExitAndEnter(data, nullptr);
        data = PointerEventData{};
    }
    m_selected = {};
}

const PointerEventData& EventSystem::PointerData(int32_t pointerId) const
{
    // Negative ids mean the mouse, slot 0; an id past the last finger makes at() throw.
    return m_pointers.at(static_cast<size_t>(pointerId < 0 ? 0 : pointerId));
}

void EventSystem::RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) const
{
    out.clear();
    if (UISystem* ui = UISystem::Current())
        ui->RaycastAll(screenPoint, out);
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const
{
    const int32_t finger = pointerId < 0 ? 0 : pointerId;
    if (finger >= InputState::MAX_FINGERS)
        return false;
    // Casts at the input's present position, not the stored pointer position, so the answer does
    // not depend on Update having run this frame. The hit list is a reused buffer shared with
    // ProcessPointer.
    RaycastAll(Input::State().FingerPosition(finger), m_hits);
    return !m_hits.empty();
}

void EventSystem::SetSelectedGameObject(Engine::GameObject* selected)
{
    // A handler that selects something else while a selection changes would recurse.
    if (m_selecting || selected == m_selected.Get())
        return;
    m_selecting = true;
    BaseEventData data;
    Engine::GameObject* old = m_selected.Get();
    // The old object is still the selected one while its handler runs; the new one is in place
    // before OnSelect.
    ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    m_selected = Ref<Engine::GameObject>(selected);
    ExecuteEvents::Execute<ISelectHandler>(selected, [&](ISelectHandler& h) { h.OnSelect(data); });
    m_selecting = false;
}

void EventSystem::Update()
{
    if (Current() != this)
        return;
    for (int32_t finger = 0; finger < InputState::MAX_FINGERS; ++finger)
        ProcessPointer(finger);
    // Read after the pointers, so an object selected by this frame's press gets its first update
    // in the same frame.
    if (Engine::GameObject* selected = m_selected.Get())
    {
        BaseEventData data;
        ExecuteEvents::Execute<IUpdateSelectedHandler>(selected, [&](IUpdateSelectedHandler& h)
                                                       { h.OnUpdateSelected(data); });
    }
}

void EventSystem::ProcessPointer(int32_t finger)
{
    const InputState& input = Input::State();
    PointerEventData& data = m_pointers[static_cast<size_t>(finger)];
    const bool down = input.ButtonDown(finger);
    const bool up = input.ButtonUp(finger);
    const bool held = input.ButtonHeld(finger);
    // Finger 0 is also the hovering mouse; other fingers only matter while they touch.
    if (finger != 0 && !down && !up && !held && !data.pressed)
        return;
    const Vec2 position = input.FingerPosition(finger);
    data.delta = position - data.position;
    data.position = position;
    data.scrollDelta = finger == 0 ? input.ScrollDelta() : Vec2(0.0f);
    data.used = false;
    // A resting mouse over a UI that has not changed since the last look is over the same thing.
    UISystem* ui = UISystem::Current();
    // The rebuild count stands in for a UI version: if it has not moved, neither have the targets
    // under a resting mouse.
    const uint64_t uiVersion = ui ? ui->MeshRebuildCount() : 0;
    if (!down && !up && !data.IsPointerMoving() && !data.IsScrolling() && !data.pressed &&
        m_lookedAt[static_cast<size_t>(finger)] == uiVersion)
        return;
    m_lookedAt[static_cast<size_t>(finger)] = uiVersion;
    RaycastAll(position, m_hits);
    // Hits come top-most first. With no hits the object is null, which the steps below treat as
    // being over nothing.
    data.pointerCurrentRaycast = m_hits.empty() ? RaycastResult{} : m_hits.front();
    Engine::GameObject* over = data.pointerCurrentRaycast.gameObject.Get();

    // Both branches can run in one frame, so a tap that starts and ends between two frames still
    // gets its press and release. Move and drag are skipped on the release frame.
    if (down)
        ProcessPress(data, over);
    if (up)
        ProcessRelease(data, over);
    else
    {
        ProcessMove(data, over);
        ProcessDrag(data);
    }
    if (data.IsScrolling() && finger == 0)
    {
        Engine::GameObject* target = ExecuteEvents::GetEventHandler<IScrollHandler>(over);
        ExecuteEvents::Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(data); });
    }
}

void EventSystem::DeselectIfSelectionChanged(Engine::GameObject* over)
{
    // Resolves to the selectable above the touched object, so pressing the label inside a selected
    // button keeps the button selected. Selecting a new object is left to its own handlers.
    Engine::GameObject* handler = ExecuteEvents::GetEventHandler<ISelectHandler>(over);
    if (handler != m_selected.Get())
        SetSelectedGameObject(nullptr);
}

void EventSystem::ProcessPress(PointerEventData& data, Engine::GameObject* over)
{
    data.pressed = true;
    data.eligibleForClick = true;
    // A new touch may land far from the last one; that jump is not movement.
    data.delta = Vec2(0.0f);
    data.dragging = false;
    data.useDragThreshold = true;
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;
    DeselectIfSelectionChanged(over);
    if (data.pointerEnter.Get() != over)
        HandlePointerExitAndEnter(data, over);

    // The object with a down handler takes the press. Without one, the click handler takes it, so
    // an object that handles only clicks can still be clicked at release.
    Engine::GameObject* pressed = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    if (!pressed)
        pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    const float now = static_cast<float>(Time::UnscaledTime());
    // Each press is measured from the previous one on the same object: presses at 0.0, 0.2 and 0.4
    // seconds count 1, 2, 3, and one at 0.8 starts again at 1.
    if (pressed && pressed == data.lastPress.Get())
        data.clickCount = now - data.clickTime < DOUBLE_CLICK_TIME ? data.clickCount + 1 : 1;
    else
        data.clickCount = 1;
    data.clickTime = now;
    data.pointerPress = Ref<Engine::GameObject>(pressed);
    data.rawPointerPress = Ref<Engine::GameObject>(over);
    // Kept past the release, unlike pointerPress, so the next press can be compared with it.
    data.lastPress = Ref<Engine::GameObject>(pressed);
    // Looked up separately from the press, so a button inside a scroll view can take the press
    // while the scroll view takes the drag.
    Engine::GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
    data.pointerDrag = Ref<Engine::GameObject>(drag);
    ExecuteEvents::Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h)
                                                            { h.OnInitializePotentialDrag(data); });
}

void EventSystem::ProcessRelease(PointerEventData& data, Engine::GameObject* over)
{
    Engine::GameObject* pressed = data.pointerPress.Get();
    // Goes to the object that took the press, wherever the finger is now.
    ExecuteEvents::Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    Engine::GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
    // A click needs the release to resolve to the object that was pressed; a drop is considered
    // only when there is no click.
    if (pressed && pressed == clickHandler && data.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h)
                                                     { h.OnPointerClick(data); });
    else if (data.pointerDrag && data.dragging)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(over, [&](IDropHandler& h) { h.OnDrop(data); });
    data.eligibleForClick = false;
    data.pointerPress = {};
    data.rawPointerPress = {};
    // The dragging flag and drag target are cleared after this call, so OnEndDrag can still read
    // them.
    if (data.pointerDrag && data.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(data.pointerDrag.Get(),
                                                [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    data.dragging = false;
    data.pointerDrag = {};
    data.pressed = false;
    // A finger that lifts has left whatever it was over; the mouse still hovers.
    if (data.pointerId != 0 || Input::State().TouchCount() > 0)
        HandlePointerExitAndEnter(data, nullptr);
    else
        HandlePointerExitAndEnter(data, over);
}

void EventSystem::ProcessMove(PointerEventData& data, Engine::GameObject* over)
{
    HandlePointerExitAndEnter(data, over);
}

void EventSystem::ProcessDrag(PointerEventData& data)
{
    Engine::GameObject* drag = data.pointerDrag.Get();
    if (!data.pressed || !drag || !data.IsPointerMoving())
        return;
    if (!data.dragging)
    {
        const Vec2 moved = data.position - data.pressPosition;
        const float threshold = static_cast<float>(m_pixelDragThreshold);
        // Compares squares to avoid a root. With the default threshold of 10, a move of (6, 8)
        // gives 100 and starts the drag, while (6, 7) gives 85 and does not.
        if (!data.useDragThreshold || moved.x * moved.x + moved.y * moved.y >= threshold * threshold)
        {
            ExecuteEvents::Execute<IBeginDragHandler>(drag,
                                                      [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            // Set after OnBeginDrag, and the code below then sends the first OnDrag in the same
            // frame.
            data.dragging = true;
        }
    }
    if (!data.dragging)
        return;
    // Once a drag begins, the press no longer counts as a click on what was pressed.
    if (Engine::GameObject* pressed = data.pointerPress.Get(); pressed && pressed != drag)
    {
        // The pressed object gets its up event now, because clearing pointerPress means the
        // release will not send it one.
        ExecuteEvents::Execute<IPointerUpHandler>(pressed,
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        data.eligibleForClick = false;
        data.pointerPress = {};
        data.rawPointerPress = {};
    }
    // Read again from the data, since the handlers above may have changed it.
    ExecuteEvents::Execute<IDragHandler>(data.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandlePointerExitAndEnter(PointerEventData& data, Engine::GameObject* newEnter)
{
    Engine::GameObject* oldEnter = data.pointerEnter.Get();
    // With nothing on one side there is no shared ancestor to keep, so what is still listed as
    // hovered gets its exit. This also covers an old target that no longer exists.
    if (!newEnter || !oldEnter)
    {
        for (const Ref<Engine::GameObject>& hovered : data.hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(hovered.Get(), [&](IPointerExitHandler& h)
                                                        { h.OnPointerExit(data); });
        data.hovered.clear();
        if (!newEnter)
        {
            data.pointerEnter = {};
            return;
        }
    }
    if (oldEnter == newEnter && oldEnter)
        return;
    // Objects from the common root up stay hovered and get neither event. Moving from panel/A/x to
    // panel/B exits x and A, then enters B, and panel hears nothing.
    Engine::GameObject* root = CommonRoot(oldEnter, newEnter);
    if (oldEnter)
    {
        for (Engine::GameObject* o = oldEnter; o && o != root; o = o->ParentObject())
        {
            ExecuteEvents::Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h)
                                                        { h.OnPointerExit(data); });
            std::erase_if(data.hovered, [o](const Ref<Engine::GameObject>& h) { return !h || h.Get() == o; });
        }
    }
    data.pointerEnter = Ref<Engine::GameObject>(newEnter);
    for (Engine::GameObject* o = newEnter; o && o != root; o = o->ParentObject())
    {
        ExecuteEvents::Execute<IPointerEnterHandler>(o, [&](IPointerEnterHandler& h)
                                                     { h.OnPointerEnter(data); });
        data.hovered.emplace_back(o);
    }
}
} // namespace Engine
