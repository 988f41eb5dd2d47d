#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace Engine
{
class Image;

// The tint colours of a selectable's states, multiplied by the multiplier, faded over the duration.
struct ColorBlock
{
    ENGINE_RECORD(ColorBlock)

public:
    Color m_normalColor = Color::White();
    Color m_highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color m_pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color m_selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color m_disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float m_colorMultiplier = 1.0f;
    float m_fadeDuration = 0.1f;

    ENGINE_FIELDS(m_normalColor, m_highlightedColor, m_pressedColor, m_selectedColor, m_disabledColor,
                  m_colorMultiplier, m_fadeDuration)
};

// The sprites of a selectable's states for the sprite-swap transition (none keeps the image's own).
struct SpriteState
{
    ENGINE_RECORD(SpriteState)

public:
    Ref<Sprite> m_highlightedSprite;
    Ref<Sprite> m_pressedSprite;
    Ref<Sprite> m_selectedSprite;
    Ref<Sprite> m_disabledSprite;

    ENGINE_FIELDS(m_highlightedSprite, m_pressedSprite, m_selectedSprite, m_disabledSprite)
};

// Base of the controls: an interactable flag (and canvas groups above that may lock it), states
// normal, highlighted (pointer over), pressed, selected and disabled, and a transition that shows
// the state on the target graphic (none, colour tint, or sprite swap). Without a target graphic set,
// the graphic on the same object is used.
class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler
{
    ENGINE_TYPE(Engine::Selectable, Engine::Behaviour)

public:
    enum class Transition
    {
        None,
        ColorTint,
        SpriteSwap,
        Animation
    };
    enum class SelectionState
    {
        Normal,
        Highlighted,
        Pressed,
        Selected,
        Disabled
    };

    bool Interactable() const { return m_interactable; }
    void SetInteractable(bool interactable);
    // Interactable, and every canvas group above lets it be.
    bool IsInteractable() const;
    Transition GetTransition() const { return m_transition; }
    void SetTransition(Transition transition);
    const ColorBlock& Colors() const { return m_colors; }
    void SetColors(const ColorBlock& colors);
    const SpriteState& GetSpriteState() const { return m_spriteState; }
    void SetSpriteState(const SpriteState& state);
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    // The target graphic when it is an image.
    Image* GetImage() const;
    SelectionState CurrentSelectionState() const;
    // Makes this the event system's selected object.
    void Select();

    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect(BaseEventData& data) override;
    void OnDeselect(BaseEventData& data) override;

    // A canvas group above changed its interactable flag.
    void OnCanvasGroupChanged();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformParentChanged() override { OnCanvasGroupChanged(); }
    bool IsPointerInside() const { return m_pointerInside; }
    bool IsPointerDown() const { return m_pointerDown; }
    bool HasSelection() const { return m_hasSelection; }
    // Shows the current state; instant skips the fade.
    void EvaluateAndTransition(bool instant);
    virtual void DoStateTransition(SelectionState state, bool instant);

private:
    bool m_interactable = true;                      // designer-set
    Transition m_transition = Transition::ColorTint; // designer-set
    ColorBlock m_colors;                             // designer-set
    SpriteState m_spriteState;                       // designer-set
    Ref<Graphic> m_targetGraphic;                    // designer-set

    bool m_pointerInside = false;
    bool m_pointerDown = false;
    bool m_hasSelection = false;
    bool m_groupsAllowInteraction = true;
    Ref<Sprite> m_normalSprite;
    bool m_normalSpriteKnown = false;

public:
    ENGINE_FIELDS(m_interactable, m_transition, m_colors, m_spriteState, m_targetGraphic)
};
} // namespace Engine

ENGINE_ENUM_NAMES(Engine::Selectable::Transition, "None", "ColorTint", "SpriteSwap", "Animation")
