/*
 * Tracks pointer, selection and interactability flags for a control and shows the resulting state
 * on a graphic. Event handlers and setters change a flag or setting, then call
 * EvaluateAndTransition, which derives one state from all the flags and hands it to
 * DoStateTransition to tint the graphic or swap its sprite. Pointer and selection events fade the
 * tint, while changes of appearance, canvas groups or enabling apply it at once.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace Engine
{
void Selectable::SetInteractable(bool interactable)
{
    if (interactable == m_interactable)
        return;
    m_interactable = interactable;
    // Gives up the selection only if this object holds it, so another control's selection is left
    // alone. The flag is already false by now, so a state evaluated during the deselection is
    // Disabled.
    if (!interactable)
        if (EventSystem* events = EventSystem::Current();
            events && events->CurrentSelectedGameObject() == &GameObject())
            events->SetSelectedGameObject(nullptr);
    EvaluateAndTransition(false);
}

bool Selectable::IsInteractable() const
{
    return m_interactable && m_groupsAllowInteraction;
}

void Selectable::SetTransition(Transition transition)
{
    m_transition = transition;
    EvaluateAndTransition(true);
}

void Selectable::SetColors(const ColorBlock& colors)
{
    m_colors = colors;
    EvaluateAndTransition(true);
}

void Selectable::SetSpriteState(const SpriteState& state)
{
    m_spriteState = state;
    EvaluateAndTransition(true);
}

Graphic* Selectable::TargetGraphic() const
{
    if (Graphic* graphic = m_targetGraphic.Get())
        return graphic;
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic)
{
    m_targetGraphic = Ref<Graphic>(graphic);
    EvaluateAndTransition(true);
}

Image* Selectable::GetImage() const
{
    return dynamic_cast<Image*>(TargetGraphic());
}

Selectable::SelectionState Selectable::CurrentSelectionState() const
{
    // The order of the tests is the priority when several flags are set: a selected control under
    // the pointer shows Selected, not Highlighted, and a held one stays Pressed even after the
    // pointer leaves it.
    if (!IsInteractable())
        return SelectionState::Disabled;
    if (m_pointerDown)
        return SelectionState::Pressed;
    if (m_hasSelection)
        return SelectionState::Selected;
    if (m_pointerInside)
        return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::Select()
{
    if (EventSystem* events = EventSystem::Current(); events && IsActiveAndEnabled())
        events->SetSelectedGameObject(&GameObject());
}

void Selectable::OnPointerEnter(PointerEventData&)
{
    m_pointerInside = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&)
{
    m_pointerInside = false;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerDown(PointerEventData&)
{
    if (IsInteractable())
        Select();
    // Recorded even when not interactable; Disabled hides it, but a control unlocked while still
    // held then shows Pressed.
    m_pointerDown = true;
    EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData&)
{
    m_pointerDown = false;
    EvaluateAndTransition(false);
}

void Selectable::OnSelect(BaseEventData&)
{
    m_hasSelection = true;
    EvaluateAndTransition(false);
}

void Selectable::OnDeselect(BaseEventData&)
{
    m_hasSelection = false;
    EvaluateAndTransition(false);
}

void Selectable::OnCanvasGroupChanged()
{
    const bool allow = CanvasGroup::InteractableAt(GameObject());
    // Without a real change there is nothing to show, and going on would cut short a running fade.
    if (allow == m_groupsAllowInteraction)
        return;
    m_groupsAllowInteraction = allow;
    EvaluateAndTransition(true);
}

void Selectable::OnEnable()
{
    // Reads the groups afresh, so the first state shown doesn't depend on a flag kept from before.
    m_groupsAllowInteraction = CanvasGroup::InteractableAt(GameObject());
    EvaluateAndTransition(true);
}

void Selectable::OnDisable()
{
    // Clears the flags so that enabling again doesn't bring back an old hover or press, whose
    // ending events may never reach a disabled control.
    m_pointerInside = m_pointerDown = m_hasSelection = false;
    if (EventSystem* events = EventSystem::Current();
        events && events->CurrentSelectedGameObject() == &GameObject())
        events->SetSelectedGameObject(nullptr);
    // Goes straight to DoStateTransition, because EvaluateAndTransition does nothing unless the
    // object is active and enabled.
    DoStateTransition(SelectionState::Normal, true);
}

void Selectable::EvaluateAndTransition(bool instant)
{
    if (!IsActiveAndEnabled())
        return;
    DoStateTransition(CurrentSelectionState(), instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant)
{
    Graphic* graphic = TargetGraphic();
    if (!graphic)
        return;
    switch (m_transition)
    {
    case Transition::ColorTint:
    {
        // Indexed by the state's number, so the order must match SelectionState: Pressed is 2 and
        // picks the third colour. Reordering the enum means reordering this array and the sprite
        // array below.
        const Color colors[5] = {m_colors.m_normalColor, m_colors.m_highlightedColor, m_colors.m_pressedColor,
                                 m_colors.m_selectedColor, m_colors.m_disabledColor};
        const Color tint = colors[static_cast<int>(state)] * m_colors.m_colorMultiplier;
        graphic->CrossFadeColor(tint, instant ? 0.0f : m_colors.m_fadeDuration, true, true);
        break;
    }
    case Transition::SpriteSwap:
    {
        auto* image = dynamic_cast<Image*>(graphic);
        if (!image)
            break;
        // Remembers the image's own sprite once, before the first swap overwrites it. Reading it
        // again later could take a swapped sprite for the normal one.
        if (!m_normalSpriteKnown)
        {
            m_normalSprite = Ref<Sprite>(image->GetSprite());
            m_normalSpriteKnown = true;
        }
        Sprite* sprites[5] = {m_normalSprite.Get(), m_spriteState.m_highlightedSprite.Get(),
                              m_spriteState.m_pressedSprite.Get(), m_spriteState.m_selectedSprite.Get(),
                              m_spriteState.m_disabledSprite.Get()};
        Sprite* sprite = sprites[static_cast<int>(state)];
        // A state without a sprite falls back to the remembered one, so the sprite of the previous
        // state doesn't linger.
        image->SetSprite(sprite ? sprite : m_normalSprite.Get());
        break;
    }
    // Neither draws anything here; a subclass can override this method to show the state its own
    // way.
    case Transition::None:
    case Transition::Animation:
        break;
    }
}
} // namespace Engine
