/*
 * Builds the UI of one debug page from lists of element records. Config finds the scroll view and
 * the grid among the page's children, lets the virtual list operations fill the lists, then turns
 * the records into elements under the grid. The creators reach the grid through RequireGrid, which
 * throws when there is none, while the layout setters use the same cached references and do
 * nothing when these are empty. Creating elements or changing the layout therefore has to come
 * after GetGrid and GetScrollView.
 */
#include "debug_menu/PellixDebugPage.h"

#include "debug_menu/DebugMenuCreatorTool.h"
#include "debug_menu/PellixDebugElements.h"

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace PXDebug
{
// Meant to run once per page: nothing here empties the lists, so unless an override does, a second
// run would append to them again and create the earlier elements once more.
void PellixDebugPage::Config(const std::string& title)
{
    SetTitle(title);
    // Called for their side effect of caching m_scrollView and m_grid. They come before the list
    // operations because an override may create elements at once, and that needs the grid.
    GetScrollView();
    GetGrid();

    AddFunctionButtonsToList();
    AddFunctionTogglesToList();
    AddInputFieldsToList();
    AddTextStringsToList();

    // This order is the order of creation under the grid: buttons, toggles, input fields, text,
    // then text objects. Elements an override created during the list operations come before all
    // of these.
    AddButtonsToScreen();
    AddTogglesToScreen();
    AddInputFieldsToScreen();
    AddTextToScreen();
    AddTextGameObjectToScreen();

    GameObject().SetName(title);
    // Runs before the flag is set, so an override of CleanUp still sees IsInitialized() return
    // false on the first run.
    CleanUp();
    m_isInitialized = true;
}

void PellixDebugPage::AddTextStringsToList()
{
    const Engine::Color black = Engine::Color::Black();
    m_debugText.emplace_back(std::string("Version:") + APPLICATION_VERSION, black, 14,
                             Engine::TextAnchor::MiddleCenter);
    m_debugText.emplace_back(std::string("Editor Version: ") + APPLICATION_VERSION, black, 14,
                             Engine::TextAnchor::MiddleCenter);
}

Engine::GridLayoutGroup& PellixDebugPage::RequireGrid() const
{
    if (!m_grid)
        throw Engine::NullReferenceError("PellixDebugPage \"" + GameObject().Name() +
                                         "\": no \"Grid\"; elements cannot be created");
    return *m_grid;
}

Engine::RectTransform& PellixDebugPage::PageRect() const
{
    // The cast is unchecked, so a page must sit on an object whose transform is a RectTransform.
    return static_cast<Engine::RectTransform&>(Transform());
}

PellixDebugButton& PellixDebugPage::CreateButton(const PellixDebugMenu::DebugButtonConfig& config)
{
    PellixDebugButton& button = DebugMenuCreatorTool::CreateDebugButton(RequireGrid().Transform());
    button.Config(config);
    return button;
}

PellixDebugToggle& PellixDebugPage::CreateToggle(const PellixDebugMenu::DebugToggleConfig& config)
{
    PellixDebugToggle& toggle = DebugMenuCreatorTool::CreateDebugToggle(RequireGrid().Transform());
    toggle.Config(config);
    return toggle;
}

PellixDebugInputField&
PellixDebugPage::CreateInputFields(const PellixDebugMenu::DebugInputFieldConfig& config)
{
    PellixDebugInputField& field = DebugMenuCreatorTool::CreateDebugInputField(RequireGrid().Transform());
    field.Config(config);
    return field;
}

PellixDebugText& PellixDebugPage::CreateTextStrings(const PellixDebugMenu::DebugTextConfig& config)
{
    PellixDebugText& text = DebugMenuCreatorTool::CreateDebugText(RequireGrid().Transform());
    text.Config(config);
    return text;
}

PellixDebugGameObjectText&
PellixDebugPage::CreateTextGameObjectStrings(const PellixDebugMenu::DebugTextGameObjectConfig& config)
{
    PellixDebugGameObjectText& text =
        DebugMenuCreatorTool::CreateDebugGameObjectText(RequireGrid().Transform());
    text.Config(config);
    return text;
}

void PellixDebugPage::AddButtonsToScreen()
{
    for (const auto& config : m_debugButtons)
        CreateButton(config);
}

void PellixDebugPage::AddTogglesToScreen()
{
    // Toggles are the one kind of element the page keeps references to, for ToggleInstances().
    for (const auto& config : m_debugToggles)
        m_toggleInstances.emplace_back(&CreateToggle(config));
}

void PellixDebugPage::AddInputFieldsToScreen()
{
    for (const auto& config : m_inputFields)
        CreateInputFields(config);
}

void PellixDebugPage::AddTextToScreen()
{
    for (const auto& config : m_debugText)
        CreateTextStrings(config);
}

void PellixDebugPage::AddTextGameObjectToScreen()
{
    for (const auto& config : m_debugTextGameObject)
        CreateTextGameObjectStrings(config);
}

void PellixDebugPage::SetTitle(const std::string& title)
{
    // Looks at direct children only and does not stop at the first match, so each child with the
    // title's name gets the text. One without a Text component is passed over.
    for (int32_t i = 0; i < Transform().ChildCount(); ++i)
    {
        Engine::Transform& child = Transform().GetChild(i);
        if (child.GameObject().Name() != TITLE_NAME)
            continue;
        if (Engine::Text* text = child.GameObject().GetComponent<Engine::Text>())
            text->SetText(title);
    }
}

Engine::ScrollRect* PellixDebugPage::GetScrollView()
{
    m_scrollView = Engine::Ref<Engine::ScrollRect>(GetComponentInChildren<Engine::ScrollRect>(true));
    return m_scrollView.Get();
}

Engine::GridLayoutGroup* PellixDebugPage::GetGrid()
{
    m_grid = Engine::Ref<Engine::GridLayoutGroup>(GetComponentInChildren<Engine::GridLayoutGroup>(true));
    return m_grid.Get();
}

void PellixDebugPage::SetGridXPosition(float xPos)
{
    // Despite the name, this sets the width of the grid's cells and keeps their height: 300 on
    // cells of 200 x 40 gives 300 x 40.
    if (m_grid)
        m_grid->SetCellSize({xPos, m_grid->CellSize().y});
}

void PellixDebugPage::SetGridYPosition(float yPos)
{
    if (m_grid)
        m_grid->SetCellSize({m_grid->CellSize().x, yPos});
}

void PellixDebugPage::SetAutomaticallyGridXSize()
{
    // Takes the page's width at the moment of the call, so a later resize needs another call.
    if (m_grid)
        SetGridXPosition(PageRect().GetRect().width);
}

void PellixDebugPage::SetGridStartCornerType(Engine::GridLayoutGroup::Corner pType)
{
    if (m_grid)
        m_grid->SetStartCorner(pType);
}

void PellixDebugPage::SetGridChildAlignmentType(Engine::TextAnchor pType)
{
    if (m_grid)
        m_grid->SetChildAlignment(pType);
}

void PellixDebugPage::SetElasticScrollViewType(Engine::ScrollRect::MovementType pType)
{
    if (m_scrollView)
        m_scrollView->SetMovementType(pType);
}

void PellixDebugPage::SetElasticScrollView(float pNum)
{
    if (m_scrollView)
        m_scrollView->SetElasticity(pNum);
}
} // namespace PXDebug
