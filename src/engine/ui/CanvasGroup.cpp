/*
 * Works out the combined effect of the canvas groups above an object and passes a group's changes
 * on to what depends on them. The static queries share one upward walk and compute afresh at each
 * call, so no result is stored that could go stale. State is stored before Changed runs, because
 * the canvas and selectables it notifies may query the groups again.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

#include <algorithm>

namespace Engine
{
namespace
{
// Walks the enabled groups from `object` up, stopping after one that ignores its parents; the
// visitor returns false to stop early.
template <class F> void ForEachGroup(const Engine::GameObject& object, F&& visit)
{
    for (const Engine::GameObject* o = &object; o; o = o->ParentObject())
        for (const auto& component : o->Components())
            if (auto* group = dynamic_cast<const CanvasGroup*>(component.get());
                group && group->IsActiveAndEnabled())
            {
                // A group that ignores its parents is still visited itself, then the return leaves
                // both loops.
                if (!visit(*group) || group->IgnoreParentGroups())
                    return;
            }
}
} // namespace

float CanvasGroup::AlphaAt(const Engine::GameObject& object)
{
    float alpha = 1.0f;
    // The comma makes the visitor return true, so the walk goes on: 0.5 under 0.5 gives 0.25.
    ForEachGroup(object, [&](const CanvasGroup& g) { return (alpha *= g.Alpha()), true; });
    return alpha;
}

bool CanvasGroup::InteractableAt(const Engine::GameObject& object)
{
    bool interactable = true;
    // The assigned value is also the visitor's result, so the first false ends the walk.
    ForEachGroup(object, [&](const CanvasGroup& g) { return (interactable = g.Interactable()); });
    return interactable;
}

bool CanvasGroup::BlocksRaycastsAt(const Engine::GameObject& object)
{
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return (blocks = g.BlocksRaycasts()); });
    return blocks;
}

void CanvasGroup::SetAlpha(float alpha)
{
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    // Compared after clamping, so asking for 1.5 at alpha 1 changes nothing.
    if (alpha == m_alpha)
        return;
    m_alpha = alpha;
    Changed(false);
}

void CanvasGroup::SetInteractable(bool interactable)
{
    if (interactable == m_interactable)
        return;
    m_interactable = interactable;
    Changed(true);
}

void CanvasGroup::SetBlocksRaycasts(bool blocks)
{
    m_blocksRaycasts = blocks;
}

void CanvasGroup::SetIgnoreParentGroups(bool ignore)
{
    if (ignore == m_ignoreParentGroups)
        return;
    m_ignoreParentGroups = ignore;
    Changed(true);
}

void CanvasGroup::OnEnable()
{
    Changed(true);
}
void CanvasGroup::OnDisable()
{
    Changed(true);
}
void CanvasGroup::OnTransformParentChanged()
{
    Changed(true);
}

void CanvasGroup::Changed(bool interaction) const
{
    if (auto* rect = dynamic_cast<RectTransform*>(&Transform()))
        if (Canvas* canvas = rect->Internal_DrawingCanvas())
            canvas->Internal_MarkMeshDirty();
    // Alpha changes pass false, since selectables need not react to fading.
    if (interaction && GameObject().ActiveInHierarchy())
        for (Selectable* selectable : GameObject().GetComponentsInChildren<Selectable>())
            selectable->OnCanvasGroupChanged();
}
} // namespace Engine
