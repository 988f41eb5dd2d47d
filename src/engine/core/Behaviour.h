#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <vector>

namespace Engine
{
class Collider;
class Collider2D;

// A component with an enabled flag and the lifecycle hooks the frame loop calls.
class Behaviour : public Component
{
    ENGINE_TYPE(Engine::Behaviour, Engine::Component)

public:
    ~Behaviour() override;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy of a loaded scene, and awake.
    bool IsActiveAndEnabled() const { return m_live; }

    // Runs the routine's first step now; it then resumes from the frame loop until it ends, is
    // stopped, or this behaviour is disabled or destroyed (all silently).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Calls the method registered under this name on this behaviour; false when it has none.
    bool Invoke(std::string_view method, const MethodArgument& argument = {});

    // The engine's entry points. Only the engine calls them.
    void Internal_Awake();
    void Internal_Start();
    void Internal_FixedUpdate() { FixedUpdate(); }
    void Internal_Update() { Update(); }
    void Internal_LateUpdate() { LateUpdate(); }
    void Internal_OnApplicationPause(bool paused) { OnApplicationPause(paused); }
    void Internal_OnApplicationQuit() { OnApplicationQuit(); }
    void Internal_OnTriggerEnter(Collider& other) { OnTriggerEnter(other); }
    void Internal_OnTriggerExit(Collider& other) { OnTriggerExit(other); }
    void Internal_OnTriggerEnter2D(Collider2D& other) { OnTriggerEnter2D(other); }
    void Internal_OnTriggerExit2D(Collider2D& other) { OnTriggerExit2D(other); }
    void Internal_OnRectTransformDimensionsChange() { OnRectTransformDimensionsChange(); }
    void Internal_OnTransformChildrenChanged() { OnTransformChildrenChanged(); }
    void Internal_OnTransformParentChanged() { OnTransformParentChanged(); }
    void Internal_OnCanvasHierarchyChanged() { OnCanvasHierarchyChanged(); }
    // Brings the behaviour to the state its flags ask for: enabled and on a live active object means
    // awake and enabled; anything else means disabled.
    void Internal_Refresh();
    void Internal_Destroying();
    bool Internal_Awoken() const { return m_awoken; }
    bool Internal_Started() const { return m_started; }
    int32_t m_loopSlots[3] = {-1, -1, -1}; // indices in the frame loop's FixedUpdate/Update/LateUpdate lists
    int32_t m_liveSlot = -1;               // index in the application's list of live behaviours
    bool m_registered = false;
    bool m_inLoops = false;
    std::vector<uint32_t> m_routines; // routine slots owned by this behaviour

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Runs once when the behaviour is destroyed, whether or not it ever woke (after OnDestroy when it
    // did): undoes what other code set up on a behaviour whose object may never become active.
    virtual void OnTeardown() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnTriggerEnter2D(Collider2D& other) {}
    virtual void OnTriggerExit2D(Collider2D& other) {}
    virtual void OnRectTransformDimensionsChange() {}
    virtual void OnTransformChildrenChanged() {}
    virtual void OnTransformParentChanged() {}
    virtual void OnCanvasHierarchyChanged() {}

private:
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_live = false; // OnEnable ran and OnDisable has not
    bool m_inTransition = false;
    bool m_destroyed = false;
};
} // namespace Engine
