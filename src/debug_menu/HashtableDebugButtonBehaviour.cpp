/*
 * Makes a button fold and unfold a set of objects, with a background panel stretched to reach the
 * last of them. Entries may carry this behaviour too, so rows nest, and a row can link to a top
 * row whose panel has to follow its changes. AddGameObjects collects the entries, SetupUI appends
 * the panel after them, and each click runs ShowObejcts. That flips the entries, takes the last
 * row as the reference for the panel's lower edge and then has the top row's panel updated as
 * well.
 */
#include "debug_menu/HashtableDebugButtonBehaviour.h"

#include "debug_menu/DebugMenuCreatorTool.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace PXDebug
{
namespace
{
Engine::RectTransform& RectOf(Engine::GameObject& object)
{
    // The cast is unchecked, so the object must have a RectTransform as its transform.
    return static_cast<Engine::RectTransform&>(object.Transform());
}
} // namespace

void HashtableDebugButtonBehaviour::Start()
{
    m_button = Engine::Ref<Engine::Button>(GetComponent<Engine::Button>());
    if (m_button)
        m_button->OnClick().AddListener([this] { ShowObejcts(); });
    SetupUI();
}

void HashtableDebugButtonBehaviour::OnEnable()
{
    if (m_setUp)
        StartCoroutine(UpdateOwnandTopPanels());
}

void HashtableDebugButtonBehaviour::SetupUI()
{
    // Runs once only; a second pass would add another outline, bar and panel.
    if (m_setUp)
        return;
    m_setUp = true;
    if (Engine::Image* image = GetComponent<Engine::Image>())
        image->SetColor({image->Color().r, image->Color().g, image->Color().b, 0.0f});
    if (Engine::Text* label = GetComponentInChildren<Engine::Text>(true))
        label->GameObject().AddComponent<Engine::Outline>().SetEffectDistance({0.3f, -0.3f});
    AddImages();
}

void HashtableDebugButtonBehaviour::AddImages()
{
    Engine::GameObject& bar = DebugMenuCreatorTool::CreateUIObject("imageText", Transform());
    bar.Transform().SetAsFirstSibling();
    Engine::Image& barImage = bar.AddComponent<Engine::Image>();
    barImage.SetRaycastTarget(false);
    barImage.SetColor(m_level > 0 ? m_childButtonColor : m_parentButtonColor);
    Engine::RectTransform& barRect = DebugMenuCreatorTool::AddRectTransform(bar);
    barRect.SetOffsetMax({0, 0});
    barRect.SetOffsetMin({LeftOffside(), 0});
    m_buttonTextBackgroundImage = Engine::Ref<Engine::Image>(&barImage);

    Engine::GameObject& panel = DebugMenuCreatorTool::CreateUIObject("imageBackground", Transform());
    // Being moved to the front after the bar, the panel ends up before it in sibling order, and
    // both come before the label.
    panel.Transform().SetAsFirstSibling();
    Engine::Image& panelImage = panel.AddComponent<Engine::Image>();
    panelImage.SetRaycastTarget(false);
    panelImage.SetColor(m_level == 0 ? Engine::Color{1, 1, 1, 0.8f} : ColorDepth());
    Engine::RectTransform& panelRect = DebugMenuCreatorTool::AddRectTransform(panel);
    panelRect.SetOffsetMax({0, -90.0f});
    panelRect.SetOffsetMin({LeftOffside2(), -TopOffisde()});
    panel.SetActive(false);
    m_imageBackground = Engine::Ref<Engine::Image>(&panelImage);
    m_gameObjectImageBackground = Engine::Ref<Engine::GameObject>(&panel);
    // The panel must be the last entry, because ShowObejcts takes the one before it as the last
    // row. Rows therefore have to be added before SetupUI runs.
    m_gameObjects.emplace_back(&panel);
}

Engine::Color HashtableDebugButtonBehaviour::ColorDepth() const
{
    // Deeper levels darken by a tenth up to level 4; past it the step is a twentieth of the level
    // itself, so level 5 is lighter than level 4 (0.75 against 0.6).
    const float level = static_cast<float>(m_level);
    // Level 1 gives 0.9 and level 3 gives 0.7, the same for all three channels.
    const float shade = m_level <= 4 ? 1.0f - 0.1f * level : 1.0f - 0.05f * level;
    return {shade, shade, shade, 1.0f};
}

HashtableDebugButtonBehaviour* HashtableDebugButtonBehaviour::TopRow() const
{
    return m_topObject ? m_topObject->GetComponent<HashtableDebugButtonBehaviour>() : nullptr;
}

void HashtableDebugButtonBehaviour::ShowObejcts()
{
    m_isActive = !m_isActive;
    for (const Engine::Ref<Engine::GameObject>& entry : m_gameObjects)
    {
        if (!entry)
            continue;
        entry->SetActive(m_isActive);
        if (!m_isActive)
            if (auto* row = entry->GetComponent<HashtableDebugButtonBehaviour>())
            {
                // Folding closes nested rows as well. The flag is forced to true first because
                // ShowObejcts flips it, so the nested row ends up closed whatever its state was.
                row->SetIsActive(true);
                row->ShowObejcts();
            }
    }
    if (m_gameObjects.size() > 1)
    {
        // With rows A, B, C and the panel, the size is 4 and index 2 is C. With the panel alone
        // there is no row to refer to, so the block is skipped.
        Engine::GameObject* last = m_gameObjects[m_gameObjects.size() - 2].Get();
        m_lastObject = m_referenceObject = Engine::Ref<Engine::GameObject>(last);
        if (auto* lastRow = last ? last->GetComponent<HashtableDebugButtonBehaviour>() : nullptr)
        {
            if (HasTopObject())
            {
                lastRow->SetAsLastObject(true);
                m_isTopObject = true;
            }
            if (m_isLastObject)
                UpdateLastObject(m_referenceObject.Get());
            UpdatePanelPosition();
        }
        else if (m_isLastObject)
            UpdateLastObject(m_referenceObject.Get());
    }
    HashtableDebugButtonBehaviour* top = TopRow();
    if (m_isTopObject || !top || top == this)
        return;
    if (!m_isActive)
    {
        // When the last row folds, the top row's reference goes back to its own last entry. This
        // must follow UpdateLastObject above, which has just pointed it at a row now hidden.
        if (m_isLastObject)
            top->SetToPreviousLastObject();
        top->UpdatePanelPosition();
    }
    else
        top->StartCoroutine(top->UpdateOwnandTopPanels());
}

Engine::Routine HashtableDebugButtonBehaviour::UpdateOwnandTopPanels()
{
    // The wait lets the frame finish before positions are read, as rows may have just been shown.
    co_await Engine::WaitForEndOfFrame{};
    UpdatePanelPosition();
    if (HashtableDebugButtonBehaviour* top = TopRow(); top && top != this)
        top->UpdatePanelPosition();
}

void HashtableDebugButtonBehaviour::AddGameObjects(Engine::GameObject* obj, Engine::GameObject* topObject)
{
    m_gameObjects.emplace_back(obj);
    // The first top object that is not null stays; later calls add entries but do not replace it.
    if (!m_topObject)
        m_topObject = Engine::Ref<Engine::GameObject>(topObject);
}

void HashtableDebugButtonBehaviour::UpdateLastObject(Engine::GameObject* gameObject)
{
    if (m_referenceObject)
        if (auto* reference = m_referenceObject->GetComponent<HashtableDebugButtonBehaviour>())
            reference->m_referenceObject = Engine::Ref<Engine::GameObject>(gameObject);
    // The top row's panel now reaches down to this row's last entry instead of stopping at the row
    // itself.
    if (HashtableDebugButtonBehaviour* top = TopRow())
        top->m_referenceObject = Engine::Ref<Engine::GameObject>(gameObject);
}

void HashtableDebugButtonBehaviour::SetToPreviousLastObject()
{
    if (m_topObject)
        m_referenceObject = m_lastObject;
}

void HashtableDebugButtonBehaviour::UpdatePosition()
{
    UpdatePanelPosition();
}

float HashtableDebugButtonBehaviour::LastObjectPosition() const
{
    if (!m_referenceObject)
        return 0.0f;
    // With this row at y -90 and the reference at -270, the result is 180, and UpdatePanelPosition
    // places the panel's lower offset at -180. Both positions must be measured from the same
    // origin.
    return RectOf(GameObject()).AnchoredPosition().y - RectOf(*m_referenceObject).AnchoredPosition().y;
}

void HashtableDebugButtonBehaviour::UpdatePanelPosition()
{
    // Until ShowObejcts has found a last row, the panel keeps the offset AddImages gave it.
    if (!m_referenceObject || !m_lastObject || !m_gameObjectImageBackground)
        return;
    RectOf(*m_gameObjectImageBackground).SetOffsetMin({LeftOffside2(), -LastObjectPosition()});
}
} // namespace PXDebug
