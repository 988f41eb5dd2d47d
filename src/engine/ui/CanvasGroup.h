#pragma once
#include "engine/core/Behaviour.h"

namespace Engine
{
class GameObject;

// Fades and locks a part of the UI: its alpha multiplies every graphic below it, and with
// interactable or blocks-raycasts off the selectables below stop reacting and touches pass through.
// Groups multiply down the hierarchy unless one ignores its parents.
class CanvasGroup : public Behaviour
{
    ENGINE_TYPE(Engine::CanvasGroup, Engine::Behaviour)

public:
    float Alpha() const { return m_alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);
    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks);
    bool IgnoreParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore);

    // The product of the enabled groups' alphas from this object up (stopping after a group that
    // ignores its parents); 1 with none.
    static float AlphaAt(const Engine::GameObject& object);
    // Whether every enabled group up from this object lets selectables react / lets touches hit.
    static bool InteractableAt(const Engine::GameObject& object);
    static bool BlocksRaycastsAt(const Engine::GameObject& object);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override;

private:
    void Changed(bool interaction) const;

    float m_alpha = 1.0f;              // designer-set
    bool m_interactable = true;        // designer-set
    bool m_blocksRaycasts = true;      // designer-set
    bool m_ignoreParentGroups = false; // designer-set

public:
    ENGINE_FIELDS(m_alpha, m_interactable, m_blocksRaycasts, m_ignoreParentGroups)
    ENGINE_FIELD_RANGES((m_alpha, 0, 1))
};
} // namespace Engine
