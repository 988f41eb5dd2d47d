#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/InputState.h"
#include "engine/ui/PointerEventData.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Engine
{
// Turns this frame's pointer input into UI events: enter and exit (the mouse while it hovers, a
// finger while it is down), down, up, click, the drag events and scroll, on the top-most touch
// target under each finger and the handlers up its hierarchy; and keeps the selected object (set
// when a selectable is pressed, cleared by a press elsewhere), which hears OnUpdateSelected each
// frame. It reads Engine::Input and leaves it untouched: a press the UI took still shows there, and
// the framework's input filter asks IsPointerOverGameObject to decide what gameplay sees.
//
// It is a behaviour so it runs in the Update phase, right after the input phase has fed the input
// state and before the game's LateUpdate; the UI system adds one (kept across scene loads) when
// canvases exist and no scene brought its own. The latest enabled one is current; others idle.
class EventSystem : public Behaviour
{
    ENGINE_TYPE(Engine::EventSystem, Engine::Behaviour)

public:
    static EventSystem* Current();

    Engine::GameObject* CurrentSelectedGameObject() const { return m_selected.Get(); }
    // Deselects the old object and selects the new one (none clears the selection).
    void SetSelectedGameObject(Engine::GameObject* selected);
    // Whether a touch target is under the pointer (finger; -1 means the mouse, finger 0) now.
    bool IsPointerOverGameObject(int32_t pointerId = -1) const;
    // Pixels a pressed pointer must move before a drag begins.
    int32_t PixelDragThreshold() const { return m_pixelDragThreshold; }
    void SetPixelDragThreshold(int32_t pixels) { m_pixelDragThreshold = pixels; }
    // The pointer's state (finger 0..9).
    const PointerEventData& PointerData(int32_t pointerId) const;
    void RaycastAll(Vec2 screenPoint, std::vector<RaycastResult>& out) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessPointer(int32_t finger);
    void ProcessPress(PointerEventData& data, Engine::GameObject* over);
    void ProcessRelease(PointerEventData& data, Engine::GameObject* over);
    void ProcessMove(PointerEventData& data, Engine::GameObject* over);
    void ProcessDrag(PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, Engine::GameObject* newEnter);
    void DeselectIfSelectionChanged(Engine::GameObject* over);

    int32_t m_pixelDragThreshold = 10; // designer-set
    std::array<PointerEventData, InputState::MAX_FINGERS> m_pointers;
    std::array<uint64_t, InputState::MAX_FINGERS> m_lookedAt{}; // UI version at each pointer's last raycast
    Ref<Engine::GameObject> m_selected;
    bool m_selecting = false;
    mutable std::vector<RaycastResult> m_hits;

public:
    ENGINE_FIELDS(m_pixelDragThreshold)
};
} // namespace Engine
