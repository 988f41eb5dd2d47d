/*
 * Holds the state of one button row: its level, its tints, a reference to its top object and a
 * list of rows below it. HashtableDebugPageBase adds the component, sets level and colours, and
 * only then links the row to its parent through the parent's AddGameObjects and its own
 * SetTopObject. The offsets are worked out from the level and the list size on every call, so they
 * follow changes without a refresh.
 */
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <vector>

namespace PXDebug
{
// One expandable row of the table inspector: tapping it shows or hides its direct children (hiding
// collapses the whole subtree), and a tinted panel behind it reaches down to its last visible
// descendant.
class HashtableDebugButtonBehaviour : public Engine::Behaviour
{
    ENGINE_TYPE(PXDebug::HashtableDebugButtonBehaviour, Engine::Behaviour)

public:
    static constexpr float INDENT = 30.0f;
    static constexpr float ROW_STEP = 100.0f;

    void SetAsLastObject(bool value) { m_isLastObject = value; }
    void SetIsActive(bool value) { m_isActive = value; }
    void SetLevel(int32_t level) { m_level = level; }
    void SetTopObject(Engine::GameObject* top) { m_topObject = Engine::Ref<Engine::GameObject>(top); }
    void SetParentButtonColor(Engine::Color colour) { m_parentButtonColor = colour; }
    void SetChildButtonColor(Engine::Color colour) { m_childButtonColor = colour; }
    // True only when the stored top object is this row's own object; a row given another row, or
    // none yet, answers false.
    bool HasTopObject() const { return m_topObject.Get() == &GameObject(); }

    void ShowObejcts();
    void AddGameObjects(Engine::GameObject* obj, Engine::GameObject* topObject);
    void UpdateLastObject(Engine::GameObject* gameObject);
    void UpdatePanelPosition();
    void SetToPreviousLastObject();
    void UpdatePosition();
    float LastObjectPosition() const;
    void SetLastObject(Engine::GameObject* newObject)
    {
        m_lastObject = Engine::Ref<Engine::GameObject>(newObject);
    }
    void SetupUI();
    void AddImages();
    Engine::Color ColorDepth() const;
    float LeftOffside() const { return INDENT * static_cast<float>(m_level); }
    // One step deeper than LeftOffside: level 2 gives 60 there and 90 here.
    // HashtableDebugPageBase::ReturnSpace uses the same formula with its own 30, so change both
    // together.
    float LeftOffside2() const { return static_cast<float>(m_level + 1) * INDENT; }
    // Counts the entries of this row's own list, not their descendants: three entries give 300.
    float TopOffisde() const { return ROW_STEP * static_cast<float>(m_gameObjects.size()); }

    bool IsActive() const { return m_isActive; }
    int32_t Level() const { return m_level; }
    const std::vector<Engine::Ref<Engine::GameObject>>& Children() const { return m_gameObjects; }
    Engine::GameObject* TopObject() const { return m_topObject.Get(); }
    Engine::GameObject* ReferenceObject() const { return m_referenceObject.Get(); }
    Engine::GameObject* Panel() const { return m_gameObjectImageBackground.Get(); }
    Engine::Image* LabelBar() const { return m_buttonTextBackgroundImage.Get(); }

protected:
    void Start() override;
    void OnEnable() override;

private:
    Engine::Routine UpdateOwnandTopPanels();
    HashtableDebugButtonBehaviour* TopRow() const;

    std::vector<Engine::Ref<Engine::GameObject>> m_gameObjects;
    Engine::Ref<Engine::GameObject> m_topObject;
    Engine::Ref<Engine::GameObject> m_lastObject;
    Engine::Ref<Engine::GameObject> m_referenceObject;
    Engine::Ref<Engine::Button> m_button;
    Engine::Ref<Engine::Image> m_imageBackground;
    Engine::Ref<Engine::GameObject> m_gameObjectImageBackground;
    Engine::Ref<Engine::Image> m_buttonTextBackgroundImage;
    Engine::Color m_parentButtonColor{0.5f, 0.5f, 0.5f, 0.8f};
    Engine::Color m_childButtonColor{0.1f, 0.7f, 0.0f, 0.5f};
    bool m_isLastObject = false;
    bool m_isTopObject = false;
    bool m_isActive = false;
    // The page gives 0 to top rows and adds one for each nesting step.
    int32_t m_level = 0;
    bool m_setUp = false;
};
} // namespace PXDebug
